// The backup capture without a screen: when the configuration has ended, judged on the whole
// buffer whatever the chunks, and the file written whole, owner-only, or not at all.

#include "console/configcapture.h"
#include "filesizelimit.h"
#include "programfiles.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using kestrune::testkit::FileSizeLimit;
using kestrune::testkit::readAll;

namespace {

// A file that cannot be opened gives a null string, and the size check in
// endFoundAtTheLastChunkOnly turns that into a failure. Each "\n" becomes "\r\n", the line end
// that the other buffers here use for console output.
QString fixture()
{
    QFile f(kestrune::testkit::testsDir()
            + QStringLiteral("/support/switchsim/scenarios/backup/show_running-config_12k.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Mode 0600 in Qt's terms. It is compared for equality with modeOf, so one extra bit for group or
// others fails the check.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A file that does not exist has no permissions at all, so the result is empty and never equals
// kOwnerOnly.
QFileDevice::Permissions modeOf(const QString &path)
{
    // Only the bits of the mode; Qt adds the user's bits as a second copy.
    return QFile::permissions(path)
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

// The tests feed ConfigCapture with text as a console would deliver it, and then write files into
// temporary folders. Qt Test runs a slot once for each row of the _data slot of the same name.
// Each slot builds its own buffers and folders, so the order of the slots does not matter.
class TestCaptureCore : public QObject
{
    Q_OBJECT

private slots:
    void endOfConfiguration_data();
    void endOfConfiguration();
    void endFoundAtTheLastChunkOnly_data();
    void endFoundAtTheLastChunkOnly();
    void logMessages_data();
    void logMessages();
    void captureOfAChattyConsole_data();
    void captureOfAChattyConsole();
    void silenceCountsFromTheLastLineThatIsNoLogMessage();
    void fileLayout();
    void fileOwnerOnlyAlsoOverAnExistingFile();
    void fileKeptWhereTheModeIsNotKept_data();
    void fileKeptWhereTheModeIsNotKept();
    void failedWriteKeepsTheExistingFile();
};

// A buffer is complete when its last line is a prompt and the nearest line above it that is not
// blank is exactly "end". The rows with false each break one part of that.
void TestCaptureCore::endOfConfiguration_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("endsWithEnd");

    QTest::newRow("end, blank line, prompt") << "x\r\nend\r\n\r\nSwitch#" << true << true;
    QTest::newRow("end and prompt") << "x\r\nend\r\nSwitch#" << true << true;
    QTest::newRow("prompt with trailing blank") << "end\r\n\r\n\r\nSwitch> " << true << true;
    QTest::newRow("configuration-mode prompt") << "end\r\nsw-1(config)#" << true << true;
    // "Swit" could still grow into a prompt, but without "#" or ">" it is none yet. It also stands
    // after "end", so "end" is no longer the last line either.
    QTest::newRow("prompt not yet complete") << "end\r\nSwit" << false << false;
    // The one row where the two answers differ: the text ends with "end", but no prompt confirms
    // it.
    QTest::newRow("end without its prompt") << "x\r\nend\r\n" << false << true;
    QTest::newRow("a host holding end, first prompt")
        << "terminal length 0\r\nFrontend#" << false << false;
    QTest::newRow("End capitalised") << "x\r\nEnd\r\nSwitch#" << false << false;
    QTest::newRow("end inside a line") << " description end\r\nSwitch#" << false << false;
    // This is how the buffer looks once somebody types at the finished prompt. The last line goes
    // on after "#", so it no longer counts as a prompt.
    QTest::newRow("a command typed after the prompt") << "end\r\nSwitch#show ver" << false << false;
    QTest::newRow("prompt alone") << "Switch#" << false << false;
    // The line ends in "#" and follows "end", but its blanks keep it from being a prompt.
    QTest::newRow("a line ending in #") << "end\r\n description rack #" << false << false;
    QTest::newRow("the echo before the prompt")
        << "show running-config\r\nSwitch#" << false << false;
    // The "end" lies more than 5000 characters back with another line in between. Only the line
    // directly before the prompt counts, however long it is.
    QTest::newRow("a long line before the prompt")
        << "end\r\n" + QString(5000, QLatin1Char('x')) + "\r\nSwitch#" << false << false;
    // 300 characters and a "#" without a blank have the shape of a prompt, so only the length can
    // rule this line out.
    QTest::newRow("a last line too long for a prompt")
        << "end\r\n" + QString(300, QLatin1Char('x')) + "#" << false << false;
}

void TestCaptureCore::endOfConfiguration()
{
    QFETCH(QString, buffer);
    QFETCH(bool, complete);
    QFETCH(bool, endsWithEnd);
    QCOMPARE(ConfigCapture::isComplete(buffer), complete);
    // endsWithEnd is compared only where the buffer does not stop at a prompt. That leaves three
    // rows: the half prompt "Swit", the "end" without its prompt, and the prompt with a command
    // typed after it. In the other rows the third column is not compared.
    if (!buffer.endsWith(QLatin1Char('#')) && !buffer.endsWith(QLatin1String("> ")))
        QCOMPARE(ConfigCapture::endsWithEnd(buffer), endsWithEnd);
}

// Two hosts by four chunk sizes make eight rows. "Frontend" is the hard one, because its prompt
// "Frontend#" holds "end" right before the "#".
void TestCaptureCore::endFoundAtTheLastChunkOnly_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("chunk");
    for (const char *host : { "Switch", "Frontend" })
        for (int chunk : { 1, 3, 16, 4096 })
            QTest::addRow("%s, chunks of %d", host, chunk) << QString::fromLatin1(host) << chunk;
}

void TestCaptureCore::endFoundAtTheLastChunkOnly()
{
    QFETCH(QString, host);
    QFETCH(int, chunk);
    const QString config = fixture();
    // An empty or shortened fixture stops here, before the loop could give a result that means
    // nothing.
    QVERIFY(config.size() > 12000);
    // What the console shows from "terminal length 0" on, with prompts of the host.
    const QString text = QStringLiteral("terminal length 0\r\n%1#show running-config\r\n").arg(host)
        + QString(config).replace(QStringLiteral("@HOSTNAME@"), host) + QStringLiteral("\r\n")
        + host + QLatin1Char('#');
    // Without an "end" line the loop could never find the end, and doneAt would stay at -1 because
    // of the fixture and not because of isComplete.
    QVERIFY(text.contains(QLatin1String("end\r\n")));

    QString buffer;
    qsizetype doneAt = -1;
    // With a chunk of 1 every possible beginning of the text is judged once. With 4096 several
    // lines arrive at a time, and the last chunk is cut to what is left.
    for (qsizetype at = 0; at < text.size(); at += chunk) {
        buffer += QStringView(text).mid(at, chunk);
        // Every prompt on the way: the first one ends nothing, not even for "Frontend".
        if (ConfigCapture::isComplete(buffer)) {
            // The first buffer judged complete fixes the position. An end seen too early gives a
            // smaller number than text.size(), an end never seen leaves -1, and both fail the
            // comparison below.
            doneAt = buffer.size();
            break;
        }
    }
    QCOMPARE(doneAt, text.size());
}

// The rows with true share the core "%FACILITY-severity-MNEMONIC:", with or without a stamp before
// it. The rows with false each lack one piece of it.
void TestCaptureCore::logMessages_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("log");
    QTest::newRow("time stamped")
        << "*Mar  1 00:02:14.123: %LINK-3-UPDOWN: Interface GigabitEthernet1/3, changed state to up"
        << true;
    QTest::newRow("sequence number and zone")
        << "000045: Dec 21 07:41:09.120 UTC: %SYS-5-CONFIG_I: Configured from console by console"
        << true;
    QTest::newRow("no stamp") << "%LINEPROTO-5-UPDOWN: Line protocol on Interface Vlan1, changed "
                                 "state to up" << true;
    QTest::newRow("digits and underscores")
        << "%DOT1X_SWITCH-7-ERR_VLAN_NOT_FOUND: Attempt to assign non-existent VLAN" << true;
    QTest::newRow("a configuration line") << " description uplink to rack 3" << false;
    // Severities of Cisco log messages run from 0 to 7, so a 9 cannot belong to one.
    QTest::newRow("severity out of range") << "%LINK-9-UPDOWN: x" << false;
    QTest::newRow("no colon after the mnemonic") << "%LINK-3-UPDOWN x" << false;
    // The core is all there, but "%" follows a letter. Taken for a log message, this line of the
    // configuration would be missing from the backup.
    QTest::newRow("inside a word") << " description cell%LINK-3-UPDOWN: x" << false;
    // A blank after "%" marks the CLI's own error. It must not pass as a log message, since
    // captureOfAChattyConsole expects this very line as the refusal.
    QTest::newRow("the CLI's own error") << "% Invalid input detected at '^' marker." << false;
}

void TestCaptureCore::logMessages()
{
    QFETCH(QString, line);
    QFETCH(bool, log);
    QCOMPARE(ConfigCapture::isLogMessage(line), log);
}

// Each row gives what the console sent, the event that must come of it, the text of the refusal
// and the text left for the file. The log lines in "received" must be gone from "file".
void TestCaptureCore::captureOfAChattyConsole_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("event");        // ConfigCapture::Progress::Event
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("file");     // the capture's text at the event
    const QString log = QStringLiteral("*Mar  1 00:02:14.123: %LINK-3-UPDOWN: Interface "
                                       "GigabitEthernet1/3, changed state to down\r\n");
    const QString invalid = QStringLiteral("% Invalid input detected at '^' marker.");
    // The banner holds a line that starts with "% Invalid", the same beginning as a real refusal.
    // Once the configuration has started, that line has to be kept and must not end the capture.
    const QString config = QStringLiteral("Building configuration...\r\n\r\nCurrent "
                                          "configuration : 64 bytes\r\n!\r\nhostname Switch\r\n"
                                          "banner motd ^C\r\n% Invalid words in a banner\r\n"
                                          "^C\r\nend\r\n\r\nSwitch#");
    using Event = ConfigCapture::Progress::Event;
    // The expected text stops after the error line. The blank line and the prompt behind it are
    // left out, even when everything arrives in a single chunk.
    QTest::newRow("refused at the user prompt")
        << log + "Switch>show running-config\r\n" + log + "              ^\r\n" + invalid
               + "\r\n\r\nSwitch>"
        << int(Event::Refused) << invalid
        << "Switch>show running-config\r\n              ^\r\n" + invalid + "\r\n";
    // No prompt follows the error here, so the refusal has to be reported on the error line alone.
    QTest::newRow("refused in configuration mode")
        << "Switch(config)#show running-config\r\n" + log + "                     ^\r\n" + invalid
               + "\r\n"
        << int(Event::Refused) << invalid
        << "Switch(config)#show running-config\r\n                     ^\r\n" + invalid + "\r\n";
    // After the start an error text is configuration (a banner's line), and log lines stay out.
    QTest::newRow("log lines mixed in")
        << "Switch#show running-config\r\n" + log + QString(config).replace(
               QStringLiteral("hostname Switch\r\n"), "hostname Switch\r\n" + log + log)
        << int(Event::Complete) << QString() << "Switch#show running-config\r\n" + config;
    // The log line pushes itself between "end" and the prompt. It must be taken out before the end
    // is judged, and the result is the same text as without it.
    QTest::newRow("log line between end and the prompt")
        << "Switch#show running-config\r\n"
               + QString(config).replace(QStringLiteral("end\r\n\r\n"), "end\r\n" + log + "\r\n")
        << int(Event::Complete) << QString() << "Switch#show running-config\r\n" + config;
    // An "end" and a prompt before the configuration began end nothing.
    QTest::newRow("end before the start") << "Switch#end\r\nend\r\nSwitch#" << int(Event::None)
                                          << QString() << "Switch#end\r\nend\r\nSwitch#";
    // 40 characters reach just past "%LINK-3-UPDOWN: ", so the line is already known as a log
    // message though its line end has not come. The file text must leave it out even then.
    QTest::newRow("log line under way") << "Switch#show running-config\r\n" + log.left(40)
                                        << int(Event::None) << QString()
                                        << "Switch#show running-config\r\n";
}

void TestCaptureCore::captureOfAChattyConsole()
{
    QFETCH(QString, received);
    QFETCH(int, event);
    QFETCH(QString, refusal);
    QFETCH(QString, file);
    // The event and both texts must not depend on how the bytes were cut. Each size starts with a
    // new Progress and an empty buffer, and the last one hands over everything at once.
    for (const int chunk : { 1, 7, 64, int(received.size()) }) {
        ConfigCapture::Progress progress;
        progress.start(0);
        QString buffer;
        ConfigCapture::Progress::Event got = ConfigCapture::Progress::Event::None;
        // Feeding stops at the first event, so later text cannot change the result. Rows that
        // expect None run through to the end. The position doubles as the time in milliseconds,
        // which only has to grow.
        for (qsizetype at = 0; at < received.size() && got == ConfigCapture::Progress::Event::None;
             at += chunk)
            got = progress.feed(buffer, QStringView(received).mid(at, chunk), at);
        QCOMPARE(int(got), event);
        QCOMPARE(progress.refusal(), refusal);
        QCOMPARE(progress.text(buffer), file);
    }
}

// The times are handed in as numbers, so the test needs no clock and no waiting. It follows one
// deadline through whole lines, split lines and log messages.
void TestCaptureCore::silenceCountsFromTheLastLineThatIsNoLogMessage()
{
    using ConfigCapture::SilenceMs;
    ConfigCapture::Progress progress;
    QString buffer;
    progress.start(0);
    QCOMPARE(progress.silenceEndsAt(), SilenceMs);
    progress.feed(buffer, u"Building configuration...\r\n", 1000);
    QCOMPARE(progress.silenceEndsAt(), 1000 + SilenceMs);
    progress.feed(buffer, u"*Mar  1 00:02:14.123: %LINK-3-UPDOWN: Interface Gi1/3\r\n", 5000);
    QCOMPARE(progress.silenceEndsAt(), 1000 + SilenceMs);
    // A line under way counts while it grows; once it ends as a log message, it never did.
    progress.feed(buffer, u"interface Gi", 6000);
    // "interface Gi" has no line end yet and still moves the deadline, so a slow line is not taken
    // for silence.
    QCOMPARE(progress.silenceEndsAt(), 6000 + SilenceMs);
    progress.feed(buffer, u"1/3\r\n", 6100);
    QCOMPARE(progress.silenceEndsAt(), 6100 + SilenceMs);
    progress.feed(buffer, u"*Mar  1 00:02:19.", 9000);
    // "*Mar  1 00:02:19." is only the start of a stamp and cannot be told from other text yet, so
    // it counts for now.
    QCOMPARE(progress.silenceEndsAt(), 9000 + SilenceMs);
    progress.feed(buffer, u"001: %LINK-3-UPDOWN: Interface Gi1/4\r\n", 9050);
    // The line has turned out to be a log message, so the deadline goes back from 9000 to 6100,
    // the time of the last real line. Progress therefore has to keep the time from before the line
    // under way.
    QCOMPARE(progress.silenceEndsAt(), 6100 + SilenceMs);
    // Both log lines are gone from the buffer, also the one that came in two pieces, and
    // "interface Gi" and "1/3" have been joined.
    QCOMPARE(buffer, QStringLiteral("Building configuration...\r\ninterface Gi1/3\r\n"));
}

void TestCaptureCore::fileLayout()
{
    // A fixed time makes the header and the file name exact. The hour 7 shows the padding:
    // "07:41:09" in the header, "074109" in the name.
    const QDateTime when(QDate(2026, 12, 21), QTime(7, 41, 9));
    QCOMPARE(ConfigCapture::header(when),
             QStringLiteral("! Configuration backup from Kestrune\n! Date: 2026-12-21T07:41:09\n!\n"));
    QCOMPARE(ConfigCapture::incompleteLine(),
             QStringLiteral("! INCOMPLETE: the switch stopped before the end of the configuration\n"));
    QCOMPARE(ConfigCapture::proposedPath(QStringLiteral("/home/u"), when),
             QStringLiteral("/home/u/ie3300_config_20261221_074109.txt"));
}

void TestCaptureCore::fileOwnerOnlyAlsoOverAnExistingFile()
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    QVERIFY(ConfigCapture::writeFile(fresh, "community harbor\n"));
    QCOMPARE(readAll(fresh), QByteArray("community harbor\n"));
    QCOMPARE(modeOf(fresh), kOwnerOnly);

    const QString existing = dir.filePath(QStringLiteral("existing.txt"));
    {
        // The inner block closes the file, so "old\n" is on the disk before the mode is changed
        // and the file replaced.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\n");
    }
    // Mode 0644, readable by everyone. The new file must not take this over from the one it
    // replaces.
    QVERIFY(QFile::setPermissions(existing, kOwnerOnly | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    QVERIFY(ConfigCapture::writeFile(existing, "new\n"));
    QCOMPARE(readAll(existing), QByteArray("new\n"));
    QCOMPARE(modeOf(existing), kOwnerOnly);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no temporary file left
}

void TestCaptureCore::fileKeptWhereTheModeIsNotKept_data()
{
    QTest::addColumn<bool>("refused");   // false: the mode is taken but not kept
    QTest::newRow("chmod refused") << true;
    QTest::newRow("mode ignored") << false;
}

// A FAT stick refuses the owner-only mode or ignores it: the backup is written all the same.
void TestCaptureCore::fileKeptWhereTheModeIsNotKept()
{
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stick.txt"));
    // With a strict mask such as 077 the file could come out owner-only by itself, and there would
    // be nothing to report. 022 leaves the others their read bit.
    const mode_t mask = umask(022);
    QString error;
    QString notPrivate;
    // The last argument takes the place of the step that sets the mode. A text it returns is the
    // reason for a refusal; an empty string claims success though nothing was changed, so
    // writeFile has to look at the mode itself.
    const bool written = ConfigCapture::writeFile(
        path, "community harbor\n", &error, &notPrivate, [refused](QFileDevice &) {
            return refused ? QStringLiteral("Operation not permitted") : QString();
        });
    // The mask belongs to the whole process. It is put back before the first check, because a
    // failed check leaves the function at once.
    umask(mask);
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("community harbor\n"));
    QCOMPARE(notPrivate, refused ? QStringLiteral("Operation not permitted")
                                 : QStringLiteral("the file system does not keep the owner-only mode"));
    QCOMPARE(ConfigCapture::savedStatus(path, notPrivate),
             QStringLiteral("Configuration saved: %1 (the file could not be made private: %2)")
                 .arg(path, notPrivate));

    // Where the mode is kept, nothing is said.
    QVERIFY(ConfigCapture::writeFile(path, "again\n", &error, &notPrivate));
    // notPrivate still held the reason from the first call, so a successful write has to clear it.
    QCOMPARE(notPrivate, QString());
    QCOMPARE(modeOf(path), kOwnerOnly);
    QCOMPARE(ConfigCapture::savedStatus(path, notPrivate),
             QStringLiteral("Configuration saved: ") + path);
}

void TestCaptureCore::failedWriteKeepsTheExistingFile()
{
    QTemporaryDir dir;
    QString error;
    // The folder does not exist, and writeFile must report that and not create it.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/b.txt"));
    QVERIFY(!ConfigCapture::writeFile(missing, "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(missing));

    const QString existing = dir.filePath(QStringLiteral("kept.txt"));
    QVERIFY(ConfigCapture::writeFile(existing, "the earlier backup\n"));
    {
        // The bytes reach the disk only when the buffer is flushed: that must be noticed.
        FileSizeLimit limit(256);
        if (!limit.isActive())
            QSKIP("cannot lower the file-size limit");
        // The text from the missing folder is still in error. Left there, it would satisfy the
        // check after the block even if the second failure said nothing.
        error.clear();
        // 4096 bytes against a limit of 256: the write cannot finish, while the 19 bytes of the
        // earlier backup stay well below the limit.
        QVERIFY(!ConfigCapture::writeFile(existing, QByteArray(4096, 'x'), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(existing), QByteArray("the earlier backup\n"));
    // The exact list also shows that no half-written file was left beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("kept.txt") });
}

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included below for
// the program to link.
KESTRUNE_TEST_MAIN(TestCaptureCore)
#include "tst_capturecore.moc"
