#pragma once
// The main window on one end of a pty with the scripted switch console on the other, for the
// enabling workflows: the runner's time scale, the status texts with their moments, the
// bytes the console received after a moment, and the places a secret must not reach.

#include "app/mainwindow.h"
#include "common/secretstore.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"
#include "console/timelinerunner.h"
#include "netconf/netconftab.h"
#include "panel/switchpanelwidget.h"
#include "programfiles.h"
#include "scriptedprompter.h"
#include "switchconsole.h"
#include "snmp/snmpmonitortab.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kestrune::testkit::actionByText;
using kestrune::testkit::monotonicMs;
using kestrune::testkit::PtyPair;
using kestrune::testkit::readAll;
using kestrune::testkit::recordings;
using kestrune::testkit::ScriptedSwitch;
using kestrune::testkit::TranscriptEntry;

namespace {

// The moments the needles reached the console, each searched after the one before, in the
// bytes received from `after` on; -1 for one not found (and for all after it).
inline QList<double> receivedInOrder(const QList<TranscriptEntry> &log, double after,
                                     const QList<QByteArray> &needles)
{
    QByteArray stream;
    QList<double> ends;   // time of each byte's chunk, by position
    for (const TranscriptEntry &e : log) {
        if (!e.received || e.tMs < after)
            continue;
        stream += e.bytes;
        for (qsizetype i = 0; i < e.bytes.size(); ++i)
            ends << e.tMs;
    }
    QList<double> times;
    qsizetype from = 0;
    for (const QByteArray &n : needles) {
        const qsizetype at = from < 0 ? -1 : stream.indexOf(n, from);
        times << (at < 0 ? -1.0 : ends.at(at + n.size() - 1));
        from = at < 0 ? -1 : at + n.size();
    }
    return times;
}

inline QByteArray receivedSince(const QList<TranscriptEntry> &log, double after)
{
    QByteArray stream;
    for (const TranscriptEntry &e : log)
        if (e.received && e.tMs >= after)
            stream += e.bytes;
    return stream;
}

struct StampedStatus
{
    double tMs;
    QString text;
};

// The console comes first: the window closes the port before the console and the pty stop.
struct EnablingRig : kestrune::testkit::SwitchConsole
{
    MemorySecretStore store;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> w;
    QList<StampedStatus> statuses;
    QStringList echoes;   // the program's own echo of the lines it sent

    EnablingRig() { SecretStore::setInstance(&store); }
    ~EnablingRig()
    {
        w.reset();
        SecretStore::setInstance(nullptr);
    }

    // The window, with its runner at this time scale; the console is started only for a
    // scenario.
    bool start(const QString &scenario, double scale = 1.0)
    {
        QSettings().clear();
        if (!scenario.isEmpty() && !SwitchConsole::start(scenario))
            return false;
        w = std::make_unique<MainWindow>();
        runner()->setTimeScale(scale);
        QObject::connect(w->statusBar(), &QStatusBar::messageChanged, [this](const QString &t) {
            if (!t.isEmpty())
                statuses.append({ monotonicMs(), t });
        });
        QObject::connect(child<SessionEngine>(), &SessionEngine::echoed,
                         [this](const QString &t) { echoes << t; });
        return true;
    }

    template<typename T>
    T *child(const char *name = nullptr) const
    {
        return name ? w->findChild<T *>(QLatin1String(name)) : w->findChild<T *>();
    }
    TimelineRunner *runner() const { return child<TimelineRunner>("timelineRunner"); }
    SerialManager *serial() const { return child<SerialManager>(); }
    SnmpMonitorTab *snmpTab() const { return child<SnmpMonitorTab>(); }
    NetconfTab *netconfTab() const { return child<NetconfTab>(); }
    QString terminalText() const { return child<TerminalWidget>()->toPlainText(); }

    void setCredentials(const QString &user, const QString &password, const QString &enable)
    {
        child<QLineEdit>("usernameEdit")->setText(user);
        child<QLineEdit>("passwordEdit")->setText(password);
        child<QLineEdit>("enablePasswordEdit")->setText(enable);
    }

    // A tab's offer to enable its protocol, as the window takes it: from a queued call.
    void offerSnmpSetup() { offer([this] { emit snmpTab()->snmpSetupRequested(); }); }
    void offerNetconfSetup() { offer([this] { emit netconfTab()->netconfSetupRequested(); }); }
    template<typename Emit>
    void offer(Emit emitIt)
    {
        emitIt();
        QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
    }

    // Connected, with the first prompt and "terminal length 0" behind.
    bool connectAndSettle(const QByteArray &prompt)
    {
        return connect(*serial()) && sw.waitForReceived("terminal length 0\r\n", 10000)
            && sw.waitForSent("terminal length 0\r\n" + prompt, 3000);
    }

    QList<ScriptedPrompter::Call> calls(ScriptedPrompter::Kind kind) const
    {
        QList<ScriptedPrompter::Call> out;
        for (const ScriptedPrompter::Call &c : prompter.calls())
            if (c.kind == kind)
                out << c;
        return out;
    }

    int statusCount(const QString &text) const
    {
        int n = 0;
        for (const StampedStatus &s : statuses)
            n += s.text == text;
        return n;
    }
    double statusAt(const QString &text) const
    {
        for (const StampedStatus &s : statuses)
            if (s.text == text)
                return s.tMs;
        return -1;
    }

    // The session text as "Save Session Log..." writes it.
    QByteArray savedSessionText(const QTemporaryDir &dir)
    {
        const QString path = dir.filePath(QStringLiteral("saved.log"));
        prompter.answerText(path);
        if (QAction *save = actionByText(*w, QStringLiteral("&Save Session Log...")))
            save->trigger();
        return readAll(path);
    }
};

} // namespace
