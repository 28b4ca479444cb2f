// File > Backup Running Config... against the scripted console: the file holds every byte the
// console sent while the capture ran, communities in the clear and readable by the owner
// only; a switch whose prompt holds "end", one that stops mid-way, a second backup straight
// after the first, a folder that is not there, a cancelled file dialog, and everything else
// that would type kept off the console while a capture runs.

#include "windowrig.h"

#include "configmgmt/configbackupdialog.h"
#include "console/configcapture.h"
#include "console/timelinerunner.h"
#include "editors/vlaneditordialog.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <QDir>
#include <QJsonObject>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

using namespace oembackup;
using kestrune::testkit::readAll;

namespace {

// Drives the main window's running-config backup against a scripted switch and compares the saved
// file with what the console sent. A test starts a window rig, waits for the prompt, and calls
// startBackup, which queues the file dialog's answer, triggers the menu entry and returns an
// offset into the console's sent bytes. It then waits for a status message or a box, cuts the file
// into header and body with split, and holds the body against the sent bytes from that offset. The
// offset has to be taken before the trigger, or the echo of the capture's first command could be
// left out of the comparison.
const QString kBackupAction = QStringLiteral("&Backup Running Config...");
// At ten bits on the wire per byte this is 960 bytes a second, so a capture of 12000 bytes takes
// 12.5 s. That is slow enough to outlast the silence wait and to let a test step in mid-way.
constexpr int kLineRate = 9600;

// The file's "!" header lines (three, or four with the incomplete mark) and what follows.
struct BackupFile
{
    QList<QByteArray> header;
    QByteArray body;
};

// Cuts off the given number of lines and leaves the rest untouched, CR bytes included. With 3
// header lines, "! a\n! b\n!\nx\r\n" gives three header entries and the body "x\r\n". The count
// must match the kind of file: reading an incomplete file with 3 would leave its mark in the body.
BackupFile split(const QByteArray &file, int headerLines)
{
    BackupFile out;
    qsizetype at = 0;
    for (int i = 0; i < headerLines; ++i) {
        const qsizetype nl = file.indexOf('\n', at);
        // A file with too few lines, or an empty one, comes back with a short header and an empty
        // body. headerIsRight then fails on the size instead of reading past the end of the list.
        if (nl < 0)
            return out;
        out.header.append(file.mid(at, nl - at));
        at = nl + 1;
    }
    out.body = file.mid(at);
    return out;
}

// Takes three lines or more, so the same check serves complete and incomplete files; the fourth
// line is left to the caller. The date is matched by shape and not by value, as the time of the
// save isn't known to the test. The size test comes first because at() must not be called out of
// range.
bool headerIsRight(const BackupFile &f)
{
    static const QRegularExpression date(
        QStringLiteral("^! Date: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    return f.header.size() >= 3 && f.header.at(0) == "! Configuration backup from Kestrune"
        && date.match(QString::fromLatin1(f.header.at(1))).hasMatch() && f.header.at(2) == "!";
}

QFileDevice::Permissions modeOf(const QString &path)
{
    // QFileInfo also reports the rights of the current user as separate ReadUser and WriteUser
    // bits. They are masked away, or a comparison with plain owner bits would fail on a file with
    // the right mode.
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Chooses the menu entry with the file dialog answered by path; returns the console's sent
// bytes so far, so the capture's part of them can be told.
qsizetype startBackup(WindowRig &r, const QString &path)
{
    const qsizetype mark = r.sw.sent().size();
    // The answer has to be queued before the trigger, because the file dialog is asked for while
    // trigger() runs.
    r.prompter.answerText(path);
    r.action(kBackupAction)->trigger();
    return mark;
}

} // namespace

// Each test builds its own WindowRig, so no window, console or prompter state passes from one to
// the next. The backups do go to the shared home folder, which is why the tests use different file
// names; the two rows of the refused command share one name that neither may create.
class TestRunningBackup : public QObject
{
    Q_OBJECT

private slots:
    void lineRateBackupIsWholeAndInTheClear();
    void hostNamedFrontendGivesTheWholeConfiguration();
    void silentSwitchGivesAnIncompleteFile();
    void secondBackupRightAfterTheFirstIsWhole();
    void refusedCommandWritesNoFile_data();
    void refusedCommandWritesNoFile();
    void longConfigurationWithLogLinesAtLineRate();
    void refusalsAndFailures();
    void captureIsOneSequenceAtATime();
    void disconnectEndsTheCapture();
};

void TestRunningBackup::lineRateBackupIsWholeAndInTheClear()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("backup"), kLineRate));
    QVERIFY(r.waitForSession("Switch#"));
    const QString path = QDir::home().filePath(QStringLiteral("running.txt"));
    const qsizetype mark = startBackup(r, path);

    // The prompter can be read straight after the trigger, without waiting, since the dialog has
    // been answered by then.
    const ScriptedPrompter::Call dialog = r.prompter.lastCall();
    QCOMPARE(dialog.kind, ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(dialog.title, QStringLiteral("Backup Running Configuration"));
    QCOMPARE(dialog.filter, QStringLiteral("Text Files (*.txt);;Config Files (*.cfg);;All Files (*)"));
    // The proposed name carries the current date and time, so it is matched by pattern. The home
    // path is escaped because it may hold characters with a meaning in a regular expression, such
    // as a dot.
    QVERIFY2(QRegularExpression(QStringLiteral("^%1/ie3300_config_\\d{8}_\\d{6}\\.txt$")
                                    .arg(QRegularExpression::escape(QDir::homePath())))
                 .match(dialog.value)
                 .hasMatch(),
             qPrintable(dialog.value));
    QCOMPARE(r.status(), QStringLiteral("Capturing configuration... Please wait."));
    QCOMPARE(r.w->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 0);

    // About 13 s at 9600 baud, longer than the silence that would end it.
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Configuration saved: ") + path, 40000);
    const BackupFile f = split(readAll(path), 3);
    QVERIFY(headerIsRight(f));
    const QByteArray sent = r.sw.sent().mid(mark);
    // More than 12000 bytes at 960 a second keeps the capture going for over 12.5 s. A silence
    // timer that ran from the start, and not from the last byte, would cut it off at ten.
    QVERIFY(sent.size() > 12000);
    QVERIFY(sent.startsWith("terminal length 0"));
    QVERIFY(sent.endsWith("end\r\nSwitch#"));
    // An exact comparison from the echo of "terminal length 0" to the closing prompt: a lost,
    // doubled or masked byte, or a changed line end, fails here.
    QCOMPARE(f.body, sent);
    QVERIFY(f.body.contains("snmp-server community harbor RO\r\n"));
    QCOMPARE(modeOf(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(r.prompter.calls().size() == 1);   // no box

    // The terminal showed it masked.
    QTRY_VERIFY(r.terminalText().contains(QLatin1String("snmp-server community ******** RO")));
    // Checked after the masked line has appeared. Before that, the word could be missing just
    // because the terminal hadn't shown that part yet.
    QVERIFY(!r.terminalText().contains(QLatin1String("harbor")));
}

void TestRunningBackup::hostNamedFrontendGivesTheWholeConfiguration()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("frontend")));
    QVERIFY(r.waitForSession("Frontend#"));
    const QString path = QDir::home().filePath(QStringLiteral("frontend.txt"));
    // An earlier file of the same name, open to everyone, is replaced and closed to them.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup\n");
    }
    // Set after the block above has closed the file. The read right for others is what the mode
    // check at the end must find gone; without it, that check couldn't tell a replaced mode from
    // one that was right from the start.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadOther));
    const qsizetype mark = startBackup(r, path);
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Configuration saved: ") + path, 15000);
    const BackupFile f = split(readAll(path), 3);
    QVERIFY(headerIsRight(f));
    QCOMPARE(f.body, r.sw.sent().mid(mark));
    // A line from within the configuration. With a host name that ends in "end", a loose search
    // for the end mark could stop at an earlier prompt and lose it.
    QVERIFY(f.body.contains(" 9990 deny   ip any any log\r\n"));
    QVERIFY(f.body.endsWith("end\r\nFrontend#"));
    QCOMPARE(modeOf(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestRunningBackup::silentSwitchGivesAnIncompleteFile()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("backup"), kLineRate));
    QVERIFY(r.waitForSession("Switch#"));
    const QString path = QDir::home().filePath(QStringLiteral("partial.txt"));
    const qsizetype mark = startBackup(r, path);
    // Waiting for this interface puts the stop in the middle of the configuration: some of it has
    // gone out, but the end line has not.
    QVERIFY(r.sw.waitForSent("interface GigabitEthernet2/8", 20000));
    r.sw.setSilent(true);

    const QString title = QStringLiteral("Backup Incomplete");
    QTRY_VERIFY_WITH_TIMEOUT(!r.boxes(ScriptedPrompter::Kind::Warning, title).isEmpty(), 20000);
    const ScriptedPrompter::Call box = r.boxes(ScriptedPrompter::Kind::Warning, title).first();
    QCOMPARE(box.text, QStringLiteral("The switch stopped sending before the end of the "
                                      "configuration.\n\nWhat arrived was saved, marked "
                                      "incomplete, to:\n")
                           + path);
    QVERIFY(!r.status().startsWith(QLatin1String("Configuration saved")));

    // Ten seconds after the console's last byte, not after the start.
    const QList<TranscriptEntry> log = r.sw.transcript();
    double lastSent = 0;
    // The log holds both directions, so received chunks are skipped and the stamp of the last sent
    // one remains.
    for (const TranscriptEntry &e : log)
        if (!e.received)
            lastSent = e.tMs;
    const double silence = box.atMs - lastSent;
    // With a wait of ten seconds this accepts 9950 to 12000 ms. The lower bound shows that
    // arriving data restarts the wait; counted from the start of the capture, the box would come
    // too early.
    QVERIFY2(silence >= ConfigCapture::SilenceMs - 50 && silence <= ConfigCapture::SilenceMs + 2000,
             qPrintable(QString::number(silence)));

    // Four lines here, as the incomplete mark follows the usual three. Leaving it in the body
    // would break the comparison with the sent bytes.
    const BackupFile f = split(readAll(path), 4);
    QVERIFY(headerIsRight(f));
    QCOMPARE(f.header.at(3),
             QByteArray("! INCOMPLETE: the switch stopped before the end of the configuration"));
    QCOMPARE(f.body, r.sw.sent().mid(mark));
    QVERIFY(!f.body.contains("\r\nend\r\n"));
}

void TestRunningBackup::secondBackupRightAfterTheFirstIsWhole()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("backup"), kLineRate));
    QVERIFY(r.waitForSession("Switch#"));
    const QString first = QDir::home().filePath(QStringLiteral("first.txt"));
    const QString second = QDir::home().filePath(QStringLiteral("second.txt"));

    const qsizetype mark1 = startBackup(r, first);
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Configuration saved: ") + first, 40000);
    // Copied before the second backup starts, because mid(mark1) runs to the end of the stream and
    // would later include the second capture as well.
    const QByteArray sent1 = r.sw.sent().mid(mark1);
    // Each capture lasts longer than the wait for silence: whatever the first one left
    // running would end the second mid-way.
    const qsizetype mark2 = startBackup(r, second);
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Configuration saved: ") + second, 40000);

    QCOMPARE(split(readAll(first), 3).body, sent1);
    const BackupFile f = split(readAll(second), 3);
    QVERIFY(headerIsRight(f));
    QCOMPARE(f.body, r.sw.sent().mid(mark2));
    QVERIFY(f.body.endsWith("end\r\nSwitch#"));
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::Warning), 0);
}

// An empty "before" means the command is refused at the prompt the session starts with. Otherwise
// the text is typed at "Switch#" first, and "prompt" is what the console shows after it.
void TestRunningBackup::refusedCommandWritesNoFile_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QByteArray>("before");   // typed first
    QTest::addColumn<QByteArray>("prompt");
    QTest::newRow("userPrompt") << "enable-secret" << QByteArray() << QByteArray("Switch>");
    QTest::newRow("configurationMode") << "privileged" << QByteArray("configure terminal")
                                        << QByteArray("Switch(config)#");
}

// A console that prints a log line every 0.7 s: the refusal ends the capture at once.
void TestRunningBackup::refusedCommandWritesNoFile()
{
    QFETCH(QString, scenario);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, prompt);
    WindowRig r;
    QVERIFY(r.start(scenario));
    // In the first row the session comes up at "Switch>". In the second it comes up at "Switch#",
    // and the prompt of the row appears only after the typed line.
    QVERIFY(r.waitForSession(before.isEmpty() ? prompt : QByteArray("Switch#")));
    if (!before.isEmpty()) {
        r.typeLine(QString::fromLatin1(before));
        QVERIFY(r.sw.waitForSent(prompt));
    }
    QTimer chatter;
    int logged = 0;
    // The seconds field starts at 10 and grows with each message, so the first reads 00:02:10.123
    // and the second 00:02:11.123. The timer needs a running event loop, which the QTest waits
    // below provide.
    QObject::connect(&chatter, &QTimer::timeout, [&] {
        r.sw.say(QByteArray("\r\n*Mar  1 00:02:%1.123: %LINK-3-UPDOWN: Interface "
                            "GigabitEthernet1/3, changed state to down\r\n")
                     .replace("%1", QByteArray::number(10 + logged++)));
    });
    chatter.start(700);
    // Longer than one timer period, so at least one log line has been sent before the capture
    // starts.
    QTest::qWait(800);

    const QString path = QDir::home().filePath(QStringLiteral("refused.txt"));
    const double t0 = monotonicMs();
    startBackup(r, path);
    const QString title = QStringLiteral("Backup Failed");
    QTRY_VERIFY_WITH_TIMEOUT(!r.boxes(ScriptedPrompter::Kind::Critical, title).isEmpty(), 5000);
    const ScriptedPrompter::Call box = r.boxes(ScriptedPrompter::Kind::Critical, title).first();
    // Log lines every 0.7 s never leave the console quiet for the length of the silence wait. An
    // answer within 3 s therefore has to come from recognising the refusal, not from a timeout.
    QVERIFY2(box.atMs - t0 < 3000, qPrintable(QString::number(box.atMs - t0)));
    QCOMPARE(box.text, QStringLiteral("The switch refused the command:\n\n  % Invalid input "
                                      "detected at '^' marker.\n\nNo file was written."));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!r.status().startsWith(QLatin1String("Capturing")));
    // Nothing holds the console any more.
    QVERIFY(!r.w->findChild<TimelineRunner *>()->isBusy());
    // Gives a late second box, for instance from a timer left running, time to show up before the
    // calls are counted.
    QTest::qWait(2000);
    QCOMPARE(r.prompter.calls().size(), 2);   // the file dialog and the one box
    // Shows that the chatter really went on. With 800 ms before the backup and 2000 ms after it,
    // ticks fall due at 700, 1400, 2100 and 2800 ms.
    QVERIFY(logged >= 4);
}

void TestRunningBackup::longConfigurationWithLogLinesAtLineRate()
{
    // About 100 KB: interface blocks, a log message among every 40 lines.
    QString config = QStringLiteral("Building configuration...\n\nCurrent configuration : "
                                    "102400 bytes\n!\nversion 17.9\nhostname @HOSTNAME@\n!\n");
    int lines = 0;
    // Blocks are added until the text passes 102400 characters, which equals bytes here because it
    // is plain ASCII. Block 17, for example, is port 2/2, cell 17, row 1, VLAN 106.
    for (int block = 0; config.size() < 100 * 1024; ++block) {
        const QString text = QStringLiteral(
            "interface GigabitEthernet2/%1\n description Drovane cell %2 uplink to cabinet row "
            "%3\n switchport access vlan %4\n switchport mode access\n spanning-tree portfast\n!\n")
                                 .arg(block % 16 + 1).arg(block).arg(block / 16).arg(100 + block % 11);
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            config += line + QLatin1Char('\n');
            if (++lines % 40 == 0)
                config += QStringLiteral("*Mar  1 00:%1:05.120: %LINK-3-UPDOWN: Interface "
                                         "GigabitEthernet1/%2, changed state to down\n")
                              .arg(lines / 40 % 60, 2, 10, QLatin1Char('0')).arg(lines % 8 + 3);
        }
    }
    config += QStringLiteral("end\n");
    // Declared ahead of the rig, so the folder is removed after the rig has been destroyed. The
    // inner block closes the file, which puts its content on disk before the console is started.
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("show_running-config_100k.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(config.toUtf8());
    }
    WindowRig r;
    // The file name in this entry must be the same as the one written above, as it is what makes
    // "show running-config" answer with the long text.
    QVERIFY(r.start(ownScenario(dir, QStringLiteral("backup"),
                                { { QStringLiteral("commands"),
                                    QJsonObject{ { QStringLiteral("show running-config"),
                                                   QJsonObject{ { QStringLiteral("file"),
                                                                  QStringLiteral("show_running-config_100k.txt") },
                                                                { QStringLiteral("mode"),
                                                                  QStringLiteral("privileged") } } } } } }),
                    kLineRate));
    QVERIFY(r.waitForSession("Switch#"));
    const QString path = QDir::home().filePath(QStringLiteral("long.txt"));
    const qsizetype mark = startBackup(r, path);
    // About 107 s at 9600 baud.
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Configuration saved: ") + path, 150000);

    const QByteArray sent = r.sw.sent().mid(mark);
    QVERIFY(sent.size() > 100 * 1024);
    // Makes sure the messages were really in the stream. Without them the comparison below would
    // pass without testing any filtering.
    QVERIFY(sent.count("%LINK-3-UPDOWN:") > 50);
    QByteArray withoutLog;
    // Rebuilds the expected body by dropping whole message lines, CR and LF together. Splitting
    // "a\r\nSwitch#" gives "a\r" and "Switch#", and the loop adds a newline to both, so the one
    // after the last piece, which the console never sent, is chopped off again.
    for (const QByteArray &line : sent.split('\n'))
        if (!line.contains("%LINK-3-UPDOWN:"))
            withoutLog += line + '\n';
    withoutLog.chop(1);
    const BackupFile f = split(readAll(path), 3);
    QVERIFY(headerIsRight(f));
    QVERIFY(!f.body.contains("%LINK"));
    QCOMPARE(f.body, withoutLog);
    QVERIFY(f.body.endsWith("end\r\nSwitch#"));
    QCOMPARE(r.prompter.calls().size(), 1);   // no box
}

void TestRunningBackup::refusalsAndFailures()
{
    WindowRig r;
    r.startWindow();
    // Calls the slot by name on the window's own thread, so it has finished when the call returns
    // and the boxes can be checked at once. A slot that doesn't exist makes the call return false
    // and fails the test.
    QVERIFY(QMetaObject::invokeMethod(r.w.get(), "onBackupConfig"));
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::SaveFile), 0);
    QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, QStringLiteral("Not Connected")).size(), 1);
    QCOMPARE(r.prompter.lastCall().text, QStringLiteral("Please connect to a serial port first."));
    // The unconnected window goes first, then its calls are cleared. The counts below rely on
    // starting from zero.
    r.w.reset();
    r.prompter.clear();

    QVERIFY(r.start(QStringLiteral("backup")));
    QVERIFY(r.waitForSession("Switch#"));

    // Cancelled file dialog: nothing typed.
    const QByteArray before = r.sw.received();
    const QString status = r.status();
    r.prompter.answerCancel();
    r.action(kBackupAction)->trigger();
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::SaveFile), 1);
    // Bytes typed by mistake would need a moment to reach the console; comparing at once could
    // miss them.
    QTest::qWait(300);
    QCOMPARE(r.sw.received(), before);
    QCOMPARE(r.status(), status);

    // A folder that is not there.
    const QString missing = QDir::home().filePath(QStringLiteral("no-such-folder/backup.txt"));
    startBackup(r, missing);
    const QString title = QStringLiteral("Backup Error");
    QTRY_VERIFY_WITH_TIMEOUT(!r.boxes(ScriptedPrompter::Kind::Warning, title).isEmpty(), 15000);
    QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, title).first().text,
             QStringLiteral("Could not write to file: ") + missing);
    QVERIFY(!r.status().startsWith(QLatin1String("Capturing")));
    QVERIFY(!QFile::exists(missing));
}

void TestRunningBackup::captureIsOneSequenceAtATime()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("backup")));
    QVERIFY(r.waitForSession("Switch#"));
    // The console still receives but no longer answers, so the capture stays open until the
    // silence wait runs out. The refusals below have to be tried within that time.
    r.sw.setSilent(true);
    const QString path = QDir::home().filePath(QStringLiteral("silent.txt"));
    startBackup(r, path);
    QVERIFY(r.sw.waitForReceived("show running-config\r"));
    // The reference for everything that follows: as long as the received stream equals it, nobody
    // else has typed.
    const QByteArray typed = r.sw.received();

    // While it captures, nothing else may type: a second backup, the panel's dialogs, the
    // OEM dialog and Refresh are refused before any dialog opens.
    const QString busy = QStringLiteral("Another command sequence is still running \u2014 wait "
                                        "for it to finish.");
    // Rejects whatever dialog opens, so a wrong one can't block the test. The zero count below
    // then shows that none did.
    r.modal.on<QDialog>([](QDialog *d) { d->reject(); });
    r.action(kBackupAction)->trigger();
    QCOMPARE(r.status(), busy);
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::SaveFile), 1);
    emit r.panel()->portDoubleClicked(1);
    r.action(QStringLiteral("Switch S&ettings..."))->trigger();
    r.action(QStringLiteral("Apply &OEM Info..."))->trigger();
    emit r.panel()->refreshRequested();
    QCOMPARE(r.modal.handled, 0);
    QCOMPARE(r.modal.strangers, 0);
    QCOMPARE(r.status(), busy);

    // The editors and the scheduled backup open, but write nothing: the editor's Apply says
    // why in a box over it, a scheduled shot in its status line.
    qsizetype applyBoxes = -1;
    r.modal.on<VlanEditorDialog>([&](VlanEditorDialog *d) {
        const qsizetype before = r.prompter.calls().size();
        d->findChild<QPushButton *>(QStringLiteral("applyButton"))->click();
        applyBoxes = r.prompter.calls().size() - before;
        d->accept();
    });
    r.action(QStringLiteral("&VLAN Editor..."))->trigger();
    QCOMPARE(r.modal.handled, 1);
    QCOMPARE(applyBoxes, 1);   // the refusal, without the question before it
    QCOMPARE(r.prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Sequence Running"));
    QCOMPARE(r.prompter.lastCall().text, busy);

    const QTemporaryDir folder;
    QString shotStatus;
    const auto openSchedule = [&](const QString &wanted) {
        // "wanted" is copied into the handler because it refers to the caller's temporary string;
        // the rest is taken by reference, so the results reach the test.
        r.modal.on<ConfigBackupDialog>([&, wanted](ConfigBackupDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("folderEdit"))->setText(folder.path());
            d->findChild<QCheckBox *>(QStringLiteral("enableScheduleCheck"))->setChecked(true);
            d->findChild<QPushButton *>(QStringLiteral("applyScheduleButton"))->click();
            // Shortens the schedule to 50 ms so the shot comes during the test. Setting the
            // interval of a running timer restarts it with the new value.
            d->findChild<QTimer *>(QStringLiteral("scheduleTimer"))->setInterval(50);
            auto *label = d->findChild<QLabel *>(QStringLiteral("statusLabel"));
            QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith(wanted), 5000);
            // The text is kept before accept(), so the checks outside don't depend on the dialog
            // still being there.
            shotStatus = label->text();
            d->accept();
        });
        r.action(QStringLiteral("&Scheduled Backup..."))->trigger();
    };
    openSchedule(QStringLiteral("Backup skipped"));
    QCOMPARE(shotStatus, QStringLiteral("Backup skipped: another command sequence is running."));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    QTest::qWait(200);
    QCOMPARE(r.sw.received(), typed);

    // Nothing came: after the wait, the capture ends with nothing to save.
    const QString title = QStringLiteral("Backup Error");
    QTRY_VERIFY_WITH_TIMEOUT(!r.boxes(ScriptedPrompter::Kind::Warning, title).isEmpty(), 15000);
    QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, title).first().text,
             QStringLiteral("No configuration data captured."));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(r.sw.received(), typed);

    // Afterwards the shot goes out.
    openSchedule(QStringLiteral("Scheduled backup: "));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    // The shot's two commands follow the earlier stream directly, which also shows that nothing
    // was typed between the refused attempts and this one.
    QVERIFY(r.sw.waitForReceived(typed + "show running-config\nshow startup-config\n"));
}

void TestRunningBackup::disconnectEndsTheCapture()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("backup"), kLineRate));
    QVERIFY(r.waitForSession("Switch#"));
    const QString path = QDir::home().filePath(QStringLiteral("cut.txt"));
    const qsizetype mark = startBackup(r, path);
    QVERIFY(r.sw.waitForSent("interface GigabitEthernet1/5", 20000));
    // Lets the window read some of what was sent before the link is cut.
    QTest::qWait(100);
    const double pulled = monotonicMs();
    r.pty.kill();

    // At once, not after the wait for silence.
    const QString title = QStringLiteral("Backup Incomplete");
    QTRY_VERIFY_WITH_TIMEOUT(!r.boxes(ScriptedPrompter::Kind::Warning, title).isEmpty(), 8000);
    // Well under the ten seconds of silence, so the box must come from the lost connection.
    QVERIFY(r.boxes(ScriptedPrompter::Kind::Warning, title).first().atMs - pulled < 5000);
    const BackupFile f = split(readAll(path), 4);
    QVERIFY(headerIsRight(f));
    QVERIFY(f.header.at(3).startsWith("! INCOMPLETE"));
    // What arrived before the link went, as it came (bytes on their way are lost with it).
    QVERIFY(f.body.size() > 500);
    // A prefix and not an exact match: the console may have written bytes that never reached the
    // window.
    QVERIFY(r.sw.sent().mid(mark).startsWith(f.body));
}

KESTRUNE_TEST_MAIN(TestRunningBackup)
#include "tst_runningbackup.moc"
