#pragma once
// The main window connected to the scripted switch console on a pty, for the OEM, backup and
// push tests: modal dialogs answered by a timer, the console's lines read off its transcript.

#include "app/mainwindow.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"
#include "panel/switchpanelwidget.h"
#include "modalhandler.h"
#include "programfiles.h"
#include "scriptedprompter.h"
#include "switchconsole.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace oembackup {

using kestrune::testkit::ModalHandler;
using kestrune::testkit::monotonicMs;
using kestrune::testkit::ownScenario;
using kestrune::testkit::ScriptedSwitch;
using kestrune::testkit::TranscriptEntry;

// One line the console received: its text without the line end, and the stamp of the chunk
// that ended it.
struct WireLine
{
    QByteArray text;
    double tMs = 0;
};

// The console's received stream cut into lines (CR, LF or CR LF end one).
inline QList<WireLine> receivedLines(const QList<TranscriptEntry> &log)
{
    QList<WireLine> lines;
    QByteArray current;
    bool lastCr = false;
    for (const TranscriptEntry &e : log) {
        if (!e.received)
            continue;
        for (const char c : e.bytes) {
            if (c == '\n' && lastCr) {
                lastCr = false;
                continue;
            }
            lastCr = c == '\r';
            if (c == '\r' || c == '\n') {
                lines.append({ current, e.tMs });
                current.clear();
            } else {
                current.append(c);
            }
        }
    }
    return lines;
}

// The stamps of `wanted` as a run of received lines, in order from `from` on (other lines may
// stand between them); empty when one is missing.
inline QList<double> stampsOf(const QList<WireLine> &lines, const QList<QByteArray> &wanted,
                              int from = 0)
{
    QList<double> stamps;
    int at = from;
    for (const QByteArray &w : wanted) {
        while (at < lines.size() && lines.at(at).text != w)
            ++at;
        if (at == lines.size())
            return {};
        stamps.append(lines.at(at++).tMs);
    }
    return stamps;
}

// What the console wrote between two moments.
inline QByteArray sentBetween(const QList<TranscriptEntry> &log, double fromMs, double toMs)
{
    QByteArray out;
    for (const TranscriptEntry &e : log)
        if (!e.received && e.tMs > fromMs && e.tMs <= toMs)
            out += e.bytes;
    return out;
}

// The console comes first: the window closes the port before the console and the pty stop.
struct WindowRig : kestrune::testkit::SwitchConsole
{
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> w;
    ModalHandler modal;

    template<typename T>
    T *child(const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    SerialManager *serial() const { return w->findChild<SerialManager *>(); }
    SessionEngine *engine() const { return w->findChild<SessionEngine *>(); }
    SwitchPanelWidget *panel() const { return w->findChild<SwitchPanelWidget *>(); }
    QString terminalText() const { return w->findChild<TerminalWidget *>()->toPlainText(); }
    QString status() const { return w->statusBar()->currentMessage(); }

    // The window alone, not connected.
    void startWindow()
    {
        w = std::make_unique<MainWindow>();
        w->show();
    }

    bool start(const QString &scenario, int paceBaud = -1)
    {
        if (!SwitchConsole::start(scenario, paceBaud))
            return false;
        startWindow();
        return connect(*serial());
    }

    // The window's Enter and "terminal length 0" answered: the console is at its prompt.
    bool waitForSession(const QByteArray &prompt, int timeoutMs = 15000)
    {
        if (!sw.waitForReceived("terminal length 0\r\n", timeoutMs))
            return false;
        if (!sw.waitForSent("terminal length 0\r\n" + prompt, timeoutMs))
            return false;
        QTest::qWait(100);
        return true;
    }

    void setEnablePassword(const QString &password)
    {
        child<QLineEdit>("enablePasswordEdit")->setText(password);
    }

    QAction *action(const QString &text) const
    {
        return kestrune::testkit::actionByText(*w, text);
    }

    void typeLine(const QString &line)
    {
        auto *input = child<QLineEdit>("commandInput");
        input->setText(line);
        QTest::keyClick(input, Qt::Key_Return);
    }

    // Boxes of one kind and title the prompter was asked for.
    QList<ScriptedPrompter::Call> boxes(ScriptedPrompter::Kind kind, const QString &title) const
    {
        QList<ScriptedPrompter::Call> out;
        for (const ScriptedPrompter::Call &c : prompter.calls())
            if (c.kind == kind && c.title == title)
                out.append(c);
        return out;
    }
};

} // namespace oembackup
