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

using kestrune::testkit::FileSizeLimit;
using kestrune::testkit::readAll;

namespace {

// Checks the two halves of ConfigCapture: the decision that a capture has ended, and the file
// written from it. The decision is tested on short hand-written buffers, then on a recorded
// configuration that grows chunk by chunk as console output does. The recording gets CRLF line
// ends to match such output; if it cannot be opened the text is empty, and the size check in the
// chunk test stops there. The file tests work in temporary directories and compare content,
// permission bits and the names left behind.
QString fixture()
{
    QFile f(kestrune::testkit::testsDir()
            + QStringLiteral("/support/switchsim/scenarios/backup/show_running-config_12k.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Mode 0600. It is compared for equality, so one extra group or other bit fails a test just as a
// missing owner bit does.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions modeOf(const QString &path)
{
    // Only the bits of the mode; Qt adds the user's bits as a second copy.
    return QFile::permissions(path)
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

class TestCaptureCore : public QObject
{
    Q_OBJECT

private slots:
    void endOfConfiguration_data();
    void endOfConfiguration();
    void endFoundAtTheLastChunkOnly_data();
    void endFoundAtTheLastChunkOnly();
    void fileLayout();
    void fileOwnerOnlyAlsoOverAnExistingFile();
    void failedWriteKeepsTheExistingFile();
};

// The third column is compared for three rows: "Swit" (false), "end" without its prompt (true) and
// "show ver" (false). Buffers that end in "#" or "> " skip that check, so their value has no
// effect.
void TestCaptureCore::endOfConfiguration_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("endsWithEnd");

    QTest::newRow("end, blank line, prompt") << "x\r\nend\r\n\r\nSwitch#" << true << true;
    QTest::newRow("end and prompt") << "x\r\nend\r\nSwitch#" << true << true;
    QTest::newRow("prompt with trailing blank") << "end\r\n\r\n\r\nSwitch> " << true << true;
    QTest::newRow("configuration-mode prompt") << "end\r\nsw-1(config)#" << true << true;
    QTest::newRow("prompt not yet complete") << "end\r\nSwit" << false << false;
    // Here the two answers part: the "end" line has come, but the capture must wait for a prompt
    // after it.
    QTest::newRow("end without its prompt") << "x\r\nend\r\n" << false << true;
    // "Frontend#" has "end" right before its "#", so a plain text search would stop at the first
    // prompt.
    QTest::newRow("a host holding end, first prompt")
        << "terminal length 0\r\nFrontend#" << false << false;
    QTest::newRow("End capitalised") << "x\r\nEnd\r\nSwitch#" << false << false;
    QTest::newRow("end inside a line") << " description end\r\nSwitch#" << false << false;
    QTest::newRow("a command typed after the prompt") << "end\r\nSwitch#show ver" << false << false;
    QTest::newRow("prompt alone") << "Switch#" << false << false;
    QTest::newRow("a line ending in #") << "end\r\n description rack #" << false << false;
    QTest::newRow("the echo before the prompt")
        << "show running-config\r\nSwitch#" << false << false;
    // There is an "end" line, but it is not the line before the prompt, however long the one
    // between is.
    QTest::newRow("a long line before the prompt")
        << "end\r\n" + QString(5000, QLatin1Char('x')) + "\r\nSwitch#" << false << false;
    // 301 characters with the "#". The line before is "end", so the length of the last line is
    // what turns this down.
    QTest::newRow("a last line too long for a prompt")
        << "end\r\n" + QString(300, QLatin1Char('x')) + "#" << false << false;
}

void TestCaptureCore::endOfConfiguration()
{
    QFETCH(QString, buffer);
    QFETCH(bool, complete);
    QFETCH(bool, endsWithEnd);
    QCOMPARE(ConfigCapture::isComplete(buffer), complete);
    if (!buffer.endsWith(QLatin1Char('#')) && !buffer.endsWith(QLatin1String("> ")))
        QCOMPARE(ConfigCapture::endsWithEnd(buffer), endsWithEnd);
}

void TestCaptureCore::endFoundAtTheLastChunkOnly_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("chunk");
    // Two hosts by four sizes give eight rows. Size 1 tries each prefix of the text; 4096 brings
    // the first prompt and the start of the configuration in one piece.
    for (const char *host : { "Switch", "Frontend" })
        for (int chunk : { 1, 3, 16, 4096 })
            QTest::addRow("%s, chunks of %d", host, chunk) << QString::fromLatin1(host) << chunk;
}

void TestCaptureCore::endFoundAtTheLastChunkOnly()
{
    QFETCH(QString, host);
    QFETCH(int, chunk);
    const QString config = fixture();
    QVERIFY(config.size() > 12000);
    // What the console shows from "terminal length 0" on, with prompts of the host.
    const QString text = QStringLiteral("terminal length 0\r\n%1#show running-config\r\n").arg(host)
        + QString(config).replace(QStringLiteral("@HOSTNAME@"), host) + QStringLiteral("\r\n")
        + host + QLatin1Char('#');
    QVERIFY(text.contains(QLatin1String("end\r\n")));

    QString buffer;
    // Stays -1 if no buffer counts as complete. A stop that comes too early leaves a smaller size,
    // so one comparison catches both.
    qsizetype doneAt = -1;
    for (qsizetype at = 0; at < text.size(); at += chunk) {
        buffer += QStringView(text).mid(at, chunk);
        // Every prompt on the way: the first one ends nothing, not even for "Frontend".
        if (ConfigCapture::isComplete(buffer)) {
            doneAt = buffer.size();
            break;
        }
    }
    // The closing "#" is the last character of the text, so no chunk before the last can hold it,
    // whatever the size.
    QCOMPARE(doneAt, text.size());
}

void TestCaptureCore::fileLayout()
{
    // Hour 7 and second 9 have one digit, so the padding shows: 07:41:09 in the header, 074109 in
    // the file name.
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
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\n");
    }
    // Opened up to 0644 first; otherwise the last mode check could pass on a file that was private
    // from the start.
    QVERIFY(QFile::setPermissions(existing, kOwnerOnly | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    QVERIFY(ConfigCapture::writeFile(existing, "new\n"));
    QCOMPARE(readAll(existing), QByteArray("new\n"));
    QCOMPARE(modeOf(existing), kOwnerOnly);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no temporary file left
}

void TestCaptureCore::failedWriteKeepsTheExistingFile()
{
    QTemporaryDir dir;
    QString error;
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
        // The missing folder already filled this text; once cleared, it shows that the second
        // failure reports its own.
        error.clear();
        QVERIFY(!ConfigCapture::writeFile(existing, QByteArray(4096, 'x'), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(existing), QByteArray("the earlier backup\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("kept.txt") });
}

// A Q_OBJECT class defined in a .cpp file needs its .moc included at the end, or its meta-object
// code is missing when the test is linked.
KESTRUNE_TEST_MAIN(TestCaptureCore)
#include "tst_capturecore.moc"
