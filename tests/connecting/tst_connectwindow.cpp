// Connecting as the user does it, through the main window: a path typed into the port
// list and Connect against the scripted console on a pty, the recording that follows the
// link, the diagnosis of a failed open with a stand-in `id`, profiles through the File
// menu, the line-settings dialog, the serial error box and the saved session text.

#include "app/mainwindow.h"
#include "console/connectiondialog.h"
#include "console/serialmanager.h"
#include "console/terminalwidget.h"
#include "filesizelimit.h"
#include "programfiles.h"
#include "ptypair.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using kestrune::testkit::FileSizeLimit;
using kestrune::testkit::logsDir;
using kestrune::testkit::modeOf;
using kestrune::testkit::PtyPair;
using kestrune::testkit::readAll;
using kestrune::testkit::ScriptedSwitch;
using kestrune::testkit::writeAll;
using Kind = ScriptedPrompter::Kind;

namespace {

// Gives the names of the .log files in the logs folder, without the folder and sorted by name, so
// recordings of one port come in time order. A folder that does not exist gives an empty list. The
// cases share this folder, so they take the list before and after an action and compare.
QStringList recordings()
{
    return QDir(logsDir()).entryList({ QStringLiteral("*.log") }, QDir::Files, QDir::Name);
}

// Finds a descendant by type and object name. A name that matches nothing gives null, so the names
// used below must stay in step with the object names the window sets.
template<typename T>
T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

// Looks through the direct entries of each menu in the menu bar, not through submenus. The text is
// compared as it was set, with its ampersand and dots, and null comes back when no entry matches.
QAction *menuAction(QMainWindow &w, const QString &text)
{
    for (QAction *top : w.menuBar()->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

// Replaces the field's text as a user would, key by key, and does not press Return. The list keeps
// its entries and its selected index, which is the case of typed text that belongs to no entry.
void typePort(QMainWindow &w, const QString &path)
{
    auto *combo = child<QComboBox>(w, "portCombo");
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), path);
}

// The click is delivered at once, so the connect handler has run by the time this returns and
// callers can check the link in their next line.
void clickConnect(QMainWindow &w)
{
    QTest::mouseClick(child<QPushButton>(w, "connectButton"), Qt::LeftButton);
}

// Keeps the calls in order and picks by title, for cases where boxes with other titles may have
// been shown as well.
QList<ScriptedPrompter::Call> callsTitled(const ScriptedPrompter &p, const QString &title)
{
    QList<ScriptedPrompter::Call> out;
    for (const auto &c : p.calls())
        if (c.title == title)
            out.append(c);
    return out;
}

// Lines of a recording between its markers all carry the time stamp prefix.
const QRegularExpression kStampedLine(
    QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] "));
// The caret anchors this pattern to the very start of the text, and the captured length is used
// later to cut the marker off. The end pattern has no anchor so that it can be counted anywhere in
// a file.
const QRegularExpression kStartMarker(
    QStringLiteral("^\n=== Session Started: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d ===\n\n"));
const QRegularExpression kEndMarker(
    QStringLiteral("\n=== Session Ended: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d ===\n"));

// A stand-in `id` first on PATH for as long as it lives.
class FakeId
{
public:
    explicit FakeId(const QByteArray &script)
    {
        // The old PATH has to be read before it is changed, both to append it below and to put it
        // back at the end.
        saved = qgetenv("PATH");
        if (!script.isEmpty()) {
            const QString path = dir.filePath(QStringLiteral("id"));
            writeAll(path, "#!/bin/sh\n" + script);
            // The search along PATH takes only files that may be executed, so without the owner's
            // execute bit the real `id` would be found instead.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
        }
        // Without a script the folder is the whole PATH: there is no `id` at all.
        qputenv("PATH", script.isEmpty() ? QFile::encodeName(dir.path())
                                         : QFile::encodeName(dir.path()) + ':' + saved);
    }
    // The destructor's body runs before the members are destroyed, so PATH stops naming the folder
    // before QTemporaryDir deletes it.
    ~FakeId() { qputenv("PATH", saved); }

private:
    QTemporaryDir dir;
    QByteArray saved;
};

// Runs fn on the connection dialog once it is shown modally.
void onDialog(std::function<void(ConnectionDialog *)> fn)
{
    // A modal dialog keeps the click that opened it from returning, so nothing after the click can
    // work the dialog. The timer is therefore started before the click and fires in the dialog's
    // own event loop. It looks again every 10 ms until a ConnectionDialog is the active modal
    // window.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn] {
        if (auto *d = qobject_cast<ConnectionDialog *>(QApplication::activeModalWidget())) {
            // Stopped before fn runs, so that events handled inside fn cannot start it a second
            // time on the same dialog.
            timer->stop();
            fn(d);
            // The timer is still delivering its own signal here, so it may only be deleted later.
            timer->deleteLater();
        }
    });
    timer->start();
}

// Selects by exact text. A text that is not offered gives index -1, which clears the selection, so
// a wrong spelling shows up in the checks that follow.
void pick(ConnectionDialog *d, const char *combo, const QString &text)
{
    auto *c = d->findChild<QComboBox *>(QLatin1String(combo));
    c->setCurrentIndex(c->findText(text));
}

QString shown(ConnectionDialog *d, const char *combo)
{
    return d->findChild<QComboBox *>(QLatin1String(combo))->currentText();
}

// Pressing OK or Cancel ends the dialog's event loop, so it comes last in the functions passed to
// onDialog.
void press(ConnectionDialog *d, QDialogButtonBox::StandardButton which)
{
    d->findChild<QDialogButtonBox *>()->button(which)->click();
}

// Answers like the scripted prompter; while the first "Serial Error" box is "open" another
// error arrives, as from a failing adapter.
class ErrorBurstPrompter : public ScriptedPrompter
{
public:
    // The link belongs to the window and is set once the window exists. It must be set before the
    // first "Serial Error" box, because warning() uses it without a check.
    SerialManager *link = nullptr;
    bool burstDone = false;

    QMessageBox::StandardButton warning(QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (title == QLatin1String("Serial Error") && !burstDone) {
            // Set before the signal goes out, so a box opened for the second error would not send
            // a third one.
            burstDone = true;
            emit link->errorOccurred(QStringLiteral("second failure"));
            // Runs the event loop for a moment with the first box still unanswered. A box queued
            // for the second error would open now and be recorded as a call.
            QTest::qWait(20);
        }
        // The base class records the call only after the burst, so a box that did open in between
        // would stand first in the list.
        return ScriptedPrompter::warning(parent, title, text, buttons, defaultButton);
    }
};

} // namespace

// Each case builds a ScriptedPrompter and then a real MainWindow, drives the window with keys,
// clicks and menu entries, and reads the prompter's calls to learn which boxes and file dialogs
// came up. A pty pair takes the place of the cable: the window opens one end, and the scripted
// console, a second SerialManager or a plain QFile holds the other. The logs folder is shared by
// all cases, so they look for new files rather than expect an empty folder.
class ConnectWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void typedPathConnectsRecordsAndEndsOnHangUp()
    {
        // A folder left open by an older version is tightened when the window starts.
        QVERIFY(QDir().mkpath(logsDir()));
        QVERIFY(::chmod(QFile::encodeName(logsDir()).constData(), 0755) == 0);
        // Recordings left by earlier cases are noted now, so the new one can be found by
        // subtraction.
        const QStringList before = recordings();

        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        ScriptedSwitch sw;
        QVERIFY2(sw.start(pty.firstPath()), qPrintable(sw.errorString()));
        ScriptedPrompter prompter;

        // Held by pointer because the window has to be destroyed before the end of the case, to
        // see what closing does to a finished recording.
        auto window = std::make_unique<MainWindow>();
        MainWindow &w = *window;
        w.show();
        // Checked before anything connects, so it is the window's start that tightened the folder
        // and not the opening of a recording.
        QCOMPARE(modeOf(logsDir()), 0700);

        // The console already holds the first end, so the window gets the second.
        typePort(w, pty.secondPath());
        clickConnect(w);
        auto *serial = w.findChild<SerialManager *>();
        QVERIFY2(serial->isConnected(), qPrintable(serial->lastError()));

        // The first thing the console hears is one "\r\n", and it answers with its banner.
        QVERIFY(sw.waitForSent("Switch>"));
        const auto transcript = sw.transcript();
        QVERIFY(!transcript.isEmpty());
        // Received is meant from the console's side: these bytes came from the window, before the
        // console had sent anything.
        QVERIFY(transcript.first().received);
        QCOMPARE(transcript.first().bytes, QByteArray("\r\n"));

        QStringList fresh = recordings();
        for (const QString &old : before)
            fresh.removeAll(old);
        QCOMPARE(fresh.size(), 1);
        // The last part of the device path goes into the file name, so /dev/pts/7 gives
        // "ie3300_7_" and then the date and time.
        const QString number = pty.secondPath().section(QLatin1Char('/'), -1);
        QVERIFY2(QRegularExpression(QStringLiteral("^ie3300_%1_\\d{8}_\\d{6}\\.log$").arg(number))
                     .match(fresh.first())
                     .hasMatch(),
                 qPrintable(fresh.first()));
        const QString file = logsDir() + QLatin1Char('/') + fresh.first();
        QCOMPARE(modeOf(file), 0600);
        // The wait above only shows that the console has written its prompt. The bytes still have
        // to pass through the window's event loop into the file, so this retries. It also needs
        // the recorder to flush while the link is up.
        QTRY_VERIFY(readAll(file).contains("] Switch>\n"));

        const QString text = QString::fromUtf8(readAll(file));
        QVERIFY2(kStartMarker.match(text).hasMatch(), qPrintable(text));
        // Only the start marker is cut off. The link is still up, so no end marker is in the text
        // yet and every line left must carry a stamp.
        const QStringList lines = text.mid(kStartMarker.match(text).capturedLength())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Guards the loop below, which would pass on an empty list without having checked
        // anything.
        QVERIFY(lines.size() > 3);
        for (const QString &line : lines)
            QVERIFY2(kStampedLine.match(line).hasMatch(), qPrintable(line));
        QVERIFY(text.contains(QLatin1String("] *  Drovane S/N: DRVN-2412-00173")));

        // What the file holds when the red note appears.
        auto *terminal = w.findChild<TerminalWidget *>();
        // -1 stands for "note not seen yet". The handler counts the end markers in the file at the
        // first text change that shows the note and then leaves the number alone. A result of 1
        // means that the recording was closed before the user was told; 0 would mean that the
        // marker came later.
        int endMarkersAtNote = -1;
        QObject::connect(terminal, &QTextEdit::textChanged, terminal, [&] {
            if (endMarkersAtNote < 0
                && terminal->toPlainText().contains(QLatin1String("=== Disconnected ===")))
                endMarkersAtNote = int(QString::fromUtf8(readAll(file)).count(kEndMarker));
        });

        // From here the window has to notice the loss by itself, as with a pulled cable; nobody
        // presses Disconnect.
        pty.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!serial->isConnected(), 5000);
        QTRY_VERIFY(endMarkersAtNote >= 0);   // the note shows within a frame
        QCOMPARE(endMarkersAtNote, 1);
        const QString plain = terminal->toPlainText();
        QVERIFY(plain.indexOf(QLatin1String("=== Disconnected ===")) < plain.indexOf(QLatin1String("=== Error: ")));
        // The box opens later than the terminal note, so the count is waited for.
        QTRY_COMPARE(callsTitled(prompter, QStringLiteral("Serial Error")).size(), 1);
        QCOMPARE(child<QLabel>(w, "connectionStateLabel")->text(),
                 QStringLiteral(" \u25CF Disconnected "));

        window.reset();   // closing afterwards writes no second end marker
        QCOMPARE(QString::fromUtf8(readAll(file)).count(kEndMarker), 1);
        // The end marker must also be the last thing in the file: nothing received late may follow
        // it.
        QVERIFY(QString::fromUtf8(readAll(file)).endsWith(QLatin1String(" ===\n")));
    }

    // A link that socat made in the home folder is opened where it is, not under /dev.
    void typedPathOutsideDevConnectsAndCarriesData()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        ScriptedSwitch sw;
        QVERIFY2(sw.start(pty.firstPath()), qPrintable(sw.errorString()));
        const QString link = QDir::homePath() + QStringLiteral("/ttyV0");
        // QFile::link fails when the name is already there, so a link left by an interrupted run
        // is removed first.
        QFile::remove(link);
        QVERIFY(QFile::link(pty.secondPath(), link));
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();

        typePort(w, link);
        clickConnect(w);
        auto *serial = w.findChild<SerialManager *>();
        QVERIFY2(serial->isConnected(), qPrintable(serial->lastError()));
        // Outside /dev the port name stays the full path as typed. A device under /dev is
        // shortened, as the next case shows.
        QCOMPARE(serial->portName(), link);
        QVERIFY(sw.waitForSent("Switch>"));
        QTRY_VERIFY(w.findChild<TerminalWidget *>()->toPlainText().contains(QLatin1String("Switch>")));
        QVERIFY(prompter.calls().isEmpty());
        // The recording is named after the link the user typed, ttyV0, and not after the pty it
        // points to.
        QVERIFY(recordings().filter(QRegularExpression(QStringLiteral("^ie3300_ttyV0_"))).size() == 1);
        // The port is closed before the link it was opened through is taken away.
        serial->disconnect();
        QFile::remove(link);
    }

    void enterAddsTheTypedPathAsAnEntry()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        auto *combo = child<QComboBox>(w, "portCombo");
        // The number of ports depends on the machine, so the case counts from whatever is listed.
        const int listed = combo->count();

        // The two leading spaces must not get into the entry: its text and its data are both
        // compared with the bare path.
        typePort(w, QStringLiteral("  ") + pty.firstPath());
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), listed + 1);
        // A new entry goes to the end, so its index equals the old count, and it is selected
        // straight away.
        QCOMPARE(combo->currentIndex(), listed);
        QCOMPARE(combo->currentText(), pty.firstPath());
        QCOMPARE(combo->currentData().toString(), pty.firstPath());
        // Enter again on the same text adds nothing.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), listed + 1);

        clickConnect(w);
        auto *serial = w.findChild<SerialManager *>();
        QVERIFY2(serial->isConnected(), qPrintable(serial->lastError()));
        // For a device under /dev the link reports the name without the folder: /dev/pts/7 comes
        // back as pts/7.
        QCOMPARE(QStringLiteral("/dev/") + serial->portName(), pty.firstPath());
        QVERIFY(prompter.calls().isEmpty());
        QTest::mouseClick(child<QPushButton>(w, "disconnectButton"), Qt::LeftButton);
        QVERIFY(!serial->isConnected());
    }

    void noValidPortGivesConnectionError()
    {
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        auto *combo = child<QComboBox>(w, "portCombo");
        const QStringList before = recordings();

        typePort(w, QStringLiteral("   "));
        clickConnect(w);
        // Only a machine without serial ports has this entry, so the second click is tried there
        // and skipped elsewhere. The blank text above is tested on both.
        if (combo->itemText(0) == QLatin1String("No serial ports found")) {
            QCOMPARE(combo->count(), 1);
            QVERIFY(combo->itemData(0).toString().isEmpty());
            combo->setCurrentIndex(0);   // the untouched entry
            clickConnect(w);
        }
        // One or two clicks were made, depending on the machine. Each must have given the same
        // box, and the loop below checks them all.
        QVERIFY(prompter.calls().size() >= 1);
        for (const auto &c : prompter.calls()) {
            QCOMPARE(c.kind, Kind::Warning);
            QCOMPARE(c.title, QStringLiteral("Connection Error"));
            QCOMPARE(c.text, QStringLiteral("Please select a valid serial port."));
        }
        QVERIFY(!w.findChild<SerialManager *>()->isConnected());
        QCOMPARE(recordings(), before);
    }

    void failedOpenNamesTheDialoutGroup_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("hint");
        QTest::newRow("in dialout") << QByteArray("echo 'field adm dialout plugdev'\n") << false;
        QTest::newRow("only group") << QByteArray("printf dialout\n") << false;
        QTest::newRow("not in dialout") << QByteArray("echo 'field adm plugdev'\n") << true;
        QTest::newRow("similar names") << QByteArray("echo 'dialouts Dialout'\n") << true;
        // Empty output counts as not being in the group, and so do an `id` that is too slow and
        // one that is not there.
        QTest::newRow("silent") << QByteArray("exit 0\n") << true;
        // With exec the shell becomes the sleep itself, so there is a single process and no child
        // that could outlive the shell.
        QTest::newRow("too slow") << QByteArray("exec sleep 5\n") << true;
        QTest::newRow("no id at all") << QByteArray() << true;
    }

    void failedOpenNamesTheDialoutGroup()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, hint);

        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        // Held by another session: the second open fails, for root too.
        SerialManager holder;
        // The holder is a bare link without a window, so it makes no recording and shows no box
        // that would upset the counts below.
        holder.setPortName(pty.firstPath());
        QVERIFY(holder.connect());

        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        const QStringList before = recordings();
        {
            FakeId id(script);
            typePort(w, pty.firstPath());
            QElapsedTimer clock;
            clock.start();
            clickConnect(w);
            // The slow script sleeps five seconds. Three seconds leave room for a loaded machine
            // and still fail if the window waited for the script to end.
            QVERIFY2(clock.elapsed() < 3000, "the group check waits one second at most");
        }
        auto *serial = w.findChild<SerialManager *>();
        QVERIFY(!serial->isConnected());
        QVERIFY(holder.isConnected());

        // The link's own report comes first, then the diagnosis.
        const auto calls = prompter.calls();
        // Both boxes have been answered by the time the click returns, so the list is complete
        // without a wait.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).kind, Kind::Warning);
        QCOMPARE(calls.at(0).title, QStringLiteral("Serial Error"));
        // The note in the terminal and the first box carry the same message.
        QVERIFY(w.findChild<TerminalWidget *>()->toPlainText().contains(
            QStringLiteral("=== Error: ") + calls.at(0).text + QStringLiteral(" ===")));
        QCOMPARE(calls.at(1).kind, Kind::Critical);
        QCOMPARE(calls.at(1).title, QStringLiteral("Connection Failed"));
        QVERIFY(!serial->lastError().isEmpty());
        // The reason is read from the link after the failure, so lastError has to outlast both
        // boxes.
        const QString expected = QStringLiteral("Failed to open serial port: ") + serial->lastError();
        const QString hintText = QStringLiteral(
            "\n\nYour user is NOT in the 'dialout' group.\nRun the following command, then log "
            "out and back in:\n\n  sudo usermod -aG dialout $USER");
        // Never for root, whatever the groups.
        QCOMPARE(calls.at(1).text, hint && geteuid() != 0 ? expected + hintText : expected);
        QCOMPARE(recordings(), before);
    }

    void profileRoundTripThroughTheFileMenu()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("line4.ie3300"));
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        auto *combo = child<QComboBox>(w, "portCombo");
        auto *params = child<QLabel>(w, "serialParamsLabel");

        // Every setting is moved away from its default, set on the link itself. The saved file
        // therefore shows the link's present state, not what a dialog last showed.
        serial->setPortName(QStringLiteral("ttyUSB3"));
        serial->setBaudRate(57600);
        serial->setDataBits(QSerialPort::Data7);
        serial->setParity(QSerialPort::OddParity);
        serial->setStopBits(QSerialPort::TwoStop);
        serial->setFlowControl(QSerialPort::SoftwareControl);
        // The prompter answers while the menu entry is still being handled, so the answer has to
        // be queued before the trigger.
        prompter.answerText(path);
        menuAction(w, QStringLiteral("Save Profile &As..."))->trigger();

        const auto save = prompter.lastCall();
        QCOMPARE(save.kind, Kind::SaveFile);
        QCOMPARE(save.title, QStringLiteral("Save Connection Profile"));
        QCOMPARE(save.value, QDir::homePath() + QStringLiteral("/ie3300_profile.ie3300"));
        QCOMPARE(save.filter, QStringLiteral("Profile Files (*.ie3300);;All Files (*)"));
        // The numbers are QSerialPort's enum values: parity 3 is odd and flow control 2 is
        // software, the same coding the profile rules check on loading.
        QCOMPARE(readAll(path),
                 QByteArray("[Connection]\nbaudRate=57600\ndataBits=7\nflowControl=2\nparity=3\n"
                            "portName=ttyUSB3\nstopBits=2\n\n[Device]\nname=Cisco IE3300\nnotes=\n"));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Profile saved: ") + path);

        // Back to the defaults, with an entry for the profile's port in the list.
        serial->setBaudRate(9600);
        serial->setDataBits(QSerialPort::Data8);
        serial->setParity(QSerialPort::NoParity);
        serial->setStopBits(QSerialPort::OneStop);
        serial->setFlowControl(QSerialPort::NoFlowControl);
        // Loading selects the profile's port only if it is listed, so an entry is made for it by
        // typing the name and pressing Return.
        typePort(w, QStringLiteral("ttyUSB3"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // Moves the selection off that entry, so the check after loading shows that it was the
        // profile that moved it back.
        combo->setCurrentIndex(0);

        prompter.answerText(path);
        menuAction(w, QStringLiteral("&Load Profile..."))->trigger();
        const auto load = prompter.lastCall();
        QCOMPARE(load.kind, Kind::OpenFile);
        QCOMPARE(load.title, QStringLiteral("Load Connection Profile"));
        QCOMPARE(load.value, QDir::homePath());
        QCOMPARE(serial->portName(), QStringLiteral("ttyUSB3"));
        QCOMPARE(serial->baudRate(), 57600);
        QCOMPARE(serial->dataBits(), QSerialPort::Data7);
        QCOMPARE(serial->parity(), QSerialPort::OddParity);
        QCOMPARE(serial->stopBits(), QSerialPort::TwoStop);
        QCOMPARE(serial->flowControl(), QSerialPort::SoftwareControl);
        QCOMPARE(combo->currentData().toString(), QStringLiteral("ttyUSB3"));
        QCOMPARE(params->text(), QStringLiteral(" 57600 7O2 "));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Profile loaded: ") + path);
        // A profile the program wrote itself must load without a report of ignored values.
        QCOMPARE(prompter.count(Kind::Warning), 0);

        // A profile for a port that is not listed leaves the selection alone.
        combo->setCurrentIndex(0);
        QVERIFY(writeAll(path, "[Connection]\nportName=ttyKestrune9\n"));
        prompter.answerText(path);
        menuAction(w, QStringLiteral("&Load Profile..."))->trigger();
        QCOMPARE(combo->currentIndex(), 0);
        // The second profile holds only a port name. Keys that are missing do not keep the current
        // settings: they go to the defaults, so the label falls from 57600 7O2 to 9600 8N1.
        QCOMPARE(params->text(), QStringLiteral(" 9600 8N1 "));
    }

    void badProfilesAreReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.ie3300"));
        // Four of the five line values are bad. Stop bits 2 is valid and not the default, so it
        // shows that a good value gets through beside bad ones.
        QVERIFY(writeAll(path, "[Connection]\nportName=ttyUSB1\nbaudRate=-1\ndataBits=9\n"
                               "parity=1\nstopBits=2\nflowControl=fast\n"));
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        // The link starts away from the defaults, so the checks can tell "set to the default" from
        // "left as it was": 19200 must end as 9600.
        serial->setBaudRate(19200);
        serial->setDataBits(QSerialPort::Data7);
        serial->setParity(QSerialPort::EvenParity);
        serial->setFlowControl(QSerialPort::HardwareControl);

        prompter.answerText(path);
        menuAction(w, QStringLiteral("&Load Profile..."))->trigger();
        // All bad values share one box, however many there are.
        QCOMPARE(prompter.count(Kind::Warning), 1);
        const auto box = prompter.lastCall();
        QCOMPARE(box.title, QStringLiteral("Profile Values Ignored"));
        for (const char *line : { "Connection/baudRate = -1", "Connection/dataBits = 9",
                                  "Connection/parity = 1", "Connection/flowControl = fast" })
            QVERIFY2(box.text.contains(QLatin1String(line)), qPrintable(box.text));
        QVERIFY(!box.text.contains(QLatin1String("stopBits")));
        QCOMPARE(serial->baudRate(), 9600);
        QCOMPARE(serial->dataBits(), QSerialPort::Data8);
        QCOMPARE(serial->parity(), QSerialPort::NoParity);
        QCOMPARE(serial->stopBits(), QSerialPort::TwoStop);
        QCOMPARE(serial->flowControl(), QSerialPort::NoFlowControl);
        QCOMPARE(serial->portName(), QStringLiteral("ttyUSB1"));
        QCOMPARE(child<QLabel>(w, "serialParamsLabel")->text(), QStringLiteral(" 9600 8N2 "));

        // Missing or unreadable: the parameters stay as they are.
        prompter.clear();
        // A file that is missing is a failure and not a set of missing keys. If it were taken as
        // an empty profile, the two stop bits checked below would turn into one.
        prompter.answerText(dir.filePath(QStringLiteral("missing.ie3300")));
        menuAction(w, QStringLiteral("&Load Profile..."))->trigger();
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Load Error"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not load profile."));
        QCOMPARE(serial->stopBits(), QSerialPort::TwoStop);

        // A folder given as the target cannot be written as a profile, so the save has to fail and
        // say so.
        prompter.answerText(dir.path());
        menuAction(w, QStringLiteral("Save Profile &As..."))->trigger();
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save Error"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not save profile."));

        // A cancelled dialog does nothing.
        prompter.clear();
        prompter.answerCancel();
        menuAction(w, QStringLiteral("&Load Profile..."))->trigger();
        // The single call is the file dialog itself; no error box follows a cancel.
        QCOMPARE(prompter.calls().size(), 1);
    }

    void settingsDialogEditsTheLine()
    {
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        auto *settings = child<QPushButton>(w, "settingsButton");
        auto *params = child<QLabel>(w, "serialParamsLabel");

        // A rate the dialog does not offer shows its first entry; OK applies that.
        serial->setBaudRate(4800);
        QStringList labels;
        // Queued before the click, as onDialog needs. The captured locals stay valid because the
        // click returns only after the dialog has closed.
        onDialog([&](ConnectionDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Serial Port Settings"));
            QCOMPARE(d->objectName(), QStringLiteral("ConnectionDialog"));
            QCOMPARE(d->size(), QSize(400, 350));
            auto *form = d->findChild<QFormLayout *>();
            for (int row = 0; row < form->rowCount(); ++row)
                labels << qobject_cast<QLabel *>(
                              form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
            // 4800 is valid in a profile but is not among the dialog's rates, so pressing OK below
            // changes the link from 4800 to 9600 though the user never touched that box.
            QCOMPARE(shown(d, "baudRateCombo"), QStringLiteral("9600"));
            pick(d, "stopBitsCombo", QStringLiteral("1.5"));
            press(d, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(settings, Qt::LeftButton);
        // The labels were gathered while the dialog was open; here their order from top to bottom
        // is fixed too.
        QCOMPARE(labels, QStringList({ "Baud Rate:", "Data Bits:", "Parity:", "Stop Bits:",
                                       "Flow Control:" }));
        QCOMPARE(serial->baudRate(), 9600);
        QCOMPARE(serial->stopBits(), QSerialPort::OneAndHalfStop);
        QCOMPARE(params->text(), QStringLiteral(" 9600 8N1.5 "));

        // Cancel changes nothing and writes the same text again.
        onDialog([&](ConnectionDialog *d) {
            // The dialog opens with the link's present values, here the stop bits that the first
            // round applied.
            QCOMPARE(shown(d, "stopBitsCombo"), QStringLiteral("1.5"));
            pick(d, "baudRateCombo", QStringLiteral("115200"));
            pick(d, "parityCombo", QStringLiteral("Mark"));
            press(d, QDialogButtonBox::Cancel);
        });
        QTest::mouseClick(settings, Qt::LeftButton);
        // The rate and parity picked before Cancel must not have reached the link.
        QCOMPARE(serial->baudRate(), 9600);
        QCOMPARE(serial->parity(), QSerialPort::NoParity);
        QCOMPARE(params->text(), QStringLiteral(" 9600 8N1.5 "));

        // Every combo, then Reset to Defaults before OK.
        onDialog([&](ConnectionDialog *d) {
            pick(d, "baudRateCombo", QStringLiteral("115200"));
            pick(d, "dataBitsCombo", QStringLiteral("7"));
            pick(d, "parityCombo", QStringLiteral("Even"));
            pick(d, "stopBitsCombo", QStringLiteral("2"));
            pick(d, "flowControlCombo", QStringLiteral("Hardware (RTS/CTS)"));
            press(d, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(settings, Qt::LeftButton);
        QCOMPARE(serial->baudRate(), 115200);
        QCOMPARE(serial->dataBits(), QSerialPort::Data7);
        QCOMPARE(serial->parity(), QSerialPort::EvenParity);
        QCOMPARE(serial->flowControl(), QSerialPort::HardwareControl);
        QCOMPARE(params->text(), QStringLiteral(" 115200 7E2 "));

        onDialog([&](ConnectionDialog *d) {
            QCOMPARE(shown(d, "flowControlCombo"), QStringLiteral("Hardware (RTS/CTS)"));
            // Reset changes only what the boxes show. The link gets the defaults when OK is
            // pressed, the same way as values picked by hand.
            d->findChild<QPushButton *>(QStringLiteral("resetDefaultsButton"))->click();
            QCOMPARE(shown(d, "baudRateCombo"), QStringLiteral("9600"));
            QCOMPARE(serial->baudRate(), 115200);   // nothing applied yet
            press(d, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(settings, Qt::LeftButton);
        QCOMPARE(serial->flowControl(), QSerialPort::NoFlowControl);
        QCOMPARE(params->text(), QStringLiteral(" 9600 8N1 "));
        // The settings dialog is a real one and does not go through the prompter, so no call may
        // be recorded in the whole case.
        QVERIFY(prompter.calls().isEmpty());
    }

    void serialErrorsWhileTheBoxIsOpen()
    {
        ErrorBurstPrompter prompter;
        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        prompter.link = serial;

        // The signal is emitted directly, so the case needs no device and no open port.
        emit serial->errorOccurred(QStringLiteral("first failure"));
        // The box is not opened inside the signal, so its call is waited for. When it appears, the
        // prompter has already sent the second error.
        QTRY_COMPARE(prompter.calls().size(), 1);
        const QString plain = w.findChild<TerminalWidget *>()->toPlainText();
        QVERIFY(plain.contains(QLatin1String("=== Error: first failure ===")));
        // An error that arrives while a box is open is not lost: it is written to the terminal,
        // and only its box is left out.
        QVERIFY(plain.contains(QLatin1String("=== Error: second failure ===")));
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Serial Error"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("first failure"));

        // Once it is closed, the next error gets a box of its own.
        emit serial->errorOccurred(QStringLiteral("third failure"));
        // Two boxes for three errors: the first box answered for the burst, and closing it made
        // room for the third.
        QTRY_COMPARE(prompter.calls().size(), 2);
        QCOMPARE(prompter.lastCall().text, QStringLiteral("third failure"));
    }

    // The link reports from inside its port's and timers' handlers: the box opens once the
    // handler has returned, so the link's timer runs on while the box is open; the terminal
    // note comes at once.
    void serialErrorBoxOpensAfterTheHandler()
    {
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        auto *terminal = w.findChild<TerminalWidget *>();
        // The box stays open for half a second. At one tick every 20 ms that leaves room for about
        // 25 ticks, and the check at the end asks for only 5 so that a slow machine passes.
        prompter.holdOpen(500);
        // The case takes a recorded call as open for as long as its two times are equal, and as
        // closed once they differ.
        auto boxOpen = [&prompter] {
            return prompter.calls().size() == 1
                && prompter.lastCall().closedAtMs == prompter.lastCall().atMs;
        };
        int ticks = 0;
        int ticksWhileOpen = 0;
        bool noteAtOnce = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The error is raised from inside the timer's handler. Qt does not fire a timer again
            // while its handler is still running, so a box opened within this call would stop the
            // ticks and leave the open count at 0.
            if (++ticks == 1) {
                emit serial->errorOccurred(QStringLiteral("device failure"));
                // Read straight after the signal with no event loop in between, so the note must
                // have been written inside the call.
                noteAtOnce = terminal->toPlainText().contains(
                    QLatin1String("=== Error: device failure ==="));
            } else if (boxOpen()) {
                ++ticksWhileOpen;
            }
        });
        timer.start();
        // Waits until the box has been opened and closed again; stopping at its first sight would
        // cut the tick count short.
        QTRY_VERIFY_WITH_TIMEOUT(prompter.calls().size() == 1 && !boxOpen(), 5000);
        timer.stop();
        QVERIFY(noteAtOnce);
        QVERIFY2(ticksWhileOpen >= 5, qPrintable(QString::number(ticksWhileOpen)));
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Serial Error"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("device failure"));
    }

    void recordingByHandAndTheSavedText()
    {
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        QStatusBar *bar = w.statusBar();
        QAction *toggle = menuAction(w, QStringLiteral("&Toggle Session Recording"));
        QAction *save = menuAction(w, QStringLiteral("&Save Session Log..."));
        QVERIFY(toggle && save);

        // Before any connection: the proposed name has an empty port part; an existing file
        // is appended to.
        const QString manual = logsDir() + QStringLiteral("/manual.log");
        // The old content makes a truncated file visible: after recording, the text must still
        // begin with "old".
        QVERIFY(writeAll(manual, "old\n"));
        prompter.answerText(manual);
        toggle->trigger();
        const auto ask = prompter.lastCall();
        QCOMPARE(ask.title, QStringLiteral("Save Session Recording"));
        QCOMPARE(ask.filter, QStringLiteral("Log Files (*.log);;Text Files (*.txt);;All Files (*)"));
        // The double underscore is the empty port part. The folder is escaped because a dot or a
        // plus in its path would have a meaning in the pattern.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1/ie3300__\\d{8}_\\d{6}\\.log$")
                                        .arg(QRegularExpression::escape(logsDir())))
                     .match(ask.value)
                     .hasMatch(),
                 qPrintable(ask.value));
        QCOMPARE(bar->currentMessage(), QStringLiteral("Session recording started: ") + manual);
        // The second use of the same entry stops the recording and asks for no file.
        toggle->trigger();
        QCOMPARE(bar->currentMessage(), QStringLiteral("Session recording stopped"));
        const QString text = QString::fromUtf8(readAll(manual));
        QVERIFY(text.startsWith(QLatin1String("old\n")));
        // The first four characters, "old" and its line feed, are skipped. What is left must be a
        // start marker followed at once by an end marker, since nothing was received in between.
        QVERIFY2(QRegularExpression(kStartMarker.pattern() + kEndMarker.pattern() + "$")
                     .match(text.mid(4))
                     .hasMatch(),
                 qPrintable(text));

        // A new file is its owner's only.
        const QString fresh = logsDir() + QStringLiteral("/by-hand.log");
        prompter.answerText(fresh);
        toggle->trigger();
        QCOMPARE(modeOf(fresh), 0600);
        toggle->trigger();

        // A file that cannot be opened: a box, and the next toggle asks again.
        prompter.clear();
        // New folders and files cannot be made under /proc, not even by root, so this fails for
        // whoever runs the tests.
        prompter.answerText(QStringLiteral("/proc/kestrune/none.log"));
        toggle->trigger();
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Recording Error"));
        QCOMPARE(prompter.lastCall().text,
                 QStringLiteral("Could not open file for session recording."));
        prompter.answerCancel();
        toggle->trigger();
        // Being asked for a file again shows that the failed start left recording off. Had it
        // counted as running, this toggle would have stopped it without a question.
        QCOMPARE(prompter.lastCall().kind, Kind::SaveFile);

        // The saved text is the terminal's, notes included, in a file only its owner reads.
        auto *terminal = w.findChild<TerminalWidget *>();
        // One coloured note and one block of console bytes, so the saved text has to hold both
        // kinds. The carriage returns are gone from it: a line that came with CR LF ends in a
        // plain line feed.
        terminal->appendText(QStringLiteral("\n=== Connected to ttyUSB0 ===\n"), Qt::green);
        terminal->appendData("Switch>show clock\r\n*14:05:09.123 UTC Sat Jan 31 2026\r\nSwitch>");
        const QString saved = logsDir() + QStringLiteral("/saved.log");
        prompter.clear();
        prompter.answerText(saved);
        save->trigger();
        const auto saveAsk = prompter.lastCall();
        QCOMPARE(saveAsk.title, QStringLiteral("Save Session Log"));
        QVERIFY2(QRegularExpression(QStringLiteral("^%1/ie3300_session_\\d{8}_\\d{6}\\.log$")
                                        .arg(QRegularExpression::escape(logsDir())))
                     .match(saveAsk.value)
                     .hasMatch(),
                 qPrintable(saveAsk.value));
        // The file is the terminal's plain text in UTF-8, with no header and no time stamps added.
        QCOMPARE(readAll(saved), terminal->toPlainText().toUtf8());
        QVERIFY(readAll(saved).contains("=== Connected to ttyUSB0 ===\nSwitch>show clock\n"));
        QCOMPARE(modeOf(saved), 0600);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Session saved to ") + saved);

        prompter.answerText(QStringLiteral("/proc/kestrune/saved.log"));
        save->trigger();
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save Error"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not save session log."));
        // A full disk is no saved log.
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            // /dev/full can be opened, but writing to it fails with "no space left". A save that
            // checked only the opening would report success here.
            prompter.answerText(QStringLiteral("/dev/full"));
            save->trigger();
            QCOMPARE(prompter.lastCall().title, QStringLiteral("Save Error"));
            // The device must still be a device. A save that puts a finished file in the place of
            // its target could have replaced it when run as root.
            QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
        }
        // Nor is a file-size limit; the log saved before stays byte for byte.
        const QByteArray before = readAll(saved);
        // 200 more characters make the new text longer than the old file, whose size is the limit
        // below, so the save is bound to run into it.
        terminal->appendText(QString(200, QLatin1Char('x')), Qt::white);
        prompter.answerText(saved);
        {
            // The limit lives only in this block, so reading the file back and the later cases are
            // not affected by it.
            FileSizeLimit limit(before.size());
            QVERIFY(limit.isActive());
            save->trigger();
        }
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save Error"));
        // The name given was that of the good log. Writing straight into it would have left a
        // cut-off file, so the old content must be kept until the new one is complete.
        QCOMPARE(readAll(saved), before);
        QCOMPARE(modeOf(saved), 0600);
    }

    void aCharacterSplitAcrossReadsIsRecordedWhole()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        ScriptedPrompter prompter;
        MainWindow w;
        auto *serial = w.findChild<SerialManager *>();
        typePort(w, pty.firstPath());
        clickConnect(w);
        QVERIFY(serial->isConnected());
        QStringList files = recordings();
        // The case plays the console itself here, to decide which bytes arrive together.
        // Unbuffered is needed for that: each write must leave at once and not be joined with the
        // next.
        QFile far(pty.secondPath());
        QVERIFY(far.open(QIODevice::ReadWrite | QIODevice::Unbuffered));

        QString file;
        // The pty's number may have been used by an earlier case. The names are sorted and end in
        // the time, so the last match is the newest.
        for (const QString &f : files)
            if (f.startsWith(QStringLiteral("ie3300_") + pty.firstPath().section('/', -1) + '_'))
                file = logsDir() + QLatin1Char('/') + f;
        QVERIFY(!file.isEmpty());

        // The letter é is the two bytes C3 A9 in UTF-8, and only the first is sent. The recorder
        // must write "Caf" and hold the C3 back, neither dropping it nor writing a replacement
        // character.
        QVERIFY(far.write("Caf\xc3") == 4);
        // Waiting for the first line before sending more makes sure that the two halves come in
        // separate reads.
        QTRY_VERIFY(readAll(file).contains("] Caf\n"));
        QVERIFY(far.write("\xa9 ok\n") == 5);
        // The held byte joins the A9, so the whole letter opens the next line, with that line's
        // own stamp.
        QTRY_VERIFY(readAll(file).contains("] \xc3\xa9 ok\n"));

        // A byte left over when the link goes does not spoil the next connection.
        QVERIFY(far.write("x\xc3") == 2);
        QTRY_VERIFY(readAll(file).contains("] x\n"));
        // The lone C3 is still held when the link closes. If it were carried over, it would meet
        // the "n" of "next", which cannot follow it, and become a replacement character.
        serial->disconnect();
        clickConnect(w);
        QVERIFY(serial->isConnected());
        QVERIFY(far.write("next\n") == 5);
        QTRY_VERIFY([&] {
            // The second connection's file name is not known here, so every recording is searched.
            for (const QString &f : recordings())
                if (readAll(logsDir() + QLatin1Char('/') + f).contains("] next\n"))
                    return true;
            return false;
        }());
        // Decoding the files turns a stray byte into U+FFFD too, so this finds both a replacement
        // character the recorder wrote and half a letter written raw.
        for (const QString &f : recordings())
            QVERIFY2(!QString::fromUtf8(readAll(logsDir() + QLatin1Char('/') + f))
                          .contains(QChar(0xFFFD)),
                     qPrintable(f));
    }

    // Kept last: it puts a plain file where the logs folder was.
    void unusableLogFolderStillConnects()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        ScriptedSwitch sw;
        QVERIFY2(sw.start(pty.secondPath()), qPrintable(sw.errorString()));
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();

        // The window has started with a good folder; only then is it swapped, so the failure comes
        // when the recording is opened. Renaming keeps the earlier recordings.
        const QString away = logsDir() + QStringLiteral(".away");
        QVERIFY(QDir().rename(logsDir(), away));
        QVERIFY(writeAll(logsDir(), "not a folder"));
        typePort(w, pty.firstPath());
        clickConnect(w);
        auto *serial = w.findChild<SerialManager *>();
        QVERIFY(serial->isConnected());
        // One box about the recording and none about the connection: the log is given up and the
        // link stays.
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Recording Error"));
        // The opening line end still goes out, so the session begins as it does with a recording.
        QVERIFY(sw.waitForReceived("\r\n"));
        serial->disconnect();
        // With no recording open, disconnecting has nothing to finish and must not complain a
        // second time.
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(readAll(logsDir()), QByteArray("not a folder"));

        // The plain file has to go first, because the rename back does not replace something that
        // is already there.
        QVERIFY(QFile::remove(logsDir()));
        QVERIFY(QDir().rename(away, logsDir()));
    }
};

KESTRUNE_TEST_MAIN(ConnectWindowTest)
#include "tst_connectwindow.moc"
