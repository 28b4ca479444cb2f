// The connecting rules that need no window: connection profiles on disk with their value
// check, recording names, markers and lines, owner-only folders and files, the port a
// Connect means, and the "dialout" group check with the text it gives.

#include "programfiles.h"
#include "testmain.h"

#include "console/deviceconfig.h"
#include "console/lineparameters.h"
#include "console/portaccess.h"
#include "console/sessionlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using kestrune::testkit::modeOf;
using kestrune::testkit::readAll;
using kestrune::testkit::writeAll;

namespace {

} // namespace

// Qt Test runs each private slot as a case of its own, and a slot with a twin ending in _data once
// for each row the twin adds. The rows hold an input and the exact result expected, so a new rule
// is mostly a new row. The class has no fields, so no case leans on an earlier one, and the cases
// that touch the disk work in a QTemporaryDir that is removed when they end.
class ConnectingCoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Comparing the whole file byte for byte fixes the group names, the alphabetical key order and
    // the blank line between groups, so a renamed or added key fails here. The name and notes are
    // left unset to show what a fresh profile writes for them.
    void profileWritesTheExactKeysAndReadsThemBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lab.ie3300"));
        DeviceConfig out;
        out.portName = QStringLiteral("ttyUSB0");
        out.baudRate = 115200;
        // The line values all differ from the defaults 9600, 8, 0, 1, 0. A key that save or load
        // skipped would come back as its default and be noticed.
        out.dataBits = 7;
        out.parity = 2;
        out.stopBits = 3;
        out.flowControl = 1;
        QVERIFY(out.save(path));

        const QByteArray ini = readAll(path);
        QCOMPARE(ini, QByteArray("[Connection]\nbaudRate=115200\ndataBits=7\nflowControl=1\n"
                                 "parity=2\nportName=ttyUSB0\nstopBits=3\n\n"
                                 "[Device]\nname=Cisco IE3300\nnotes=\n"));

        // Loading into a second object means that the values can only have come from the file.
        DeviceConfig in;
        QList<DeviceConfig::IgnoredValue> ignored;
        QVERIFY(in.load(path, &ignored));
        QVERIFY(ignored.isEmpty());
        QCOMPARE(in.portName, QStringLiteral("ttyUSB0"));
        QCOMPARE(in.baudRate, 115200);
        QCOMPARE(in.dataBits, 7);
        QCOMPARE(in.parity, 2);
        QCOMPARE(in.stopBits, 3);
        QCOMPARE(in.flowControl, 1);
        QCOMPARE(in.name, QStringLiteral("Cisco IE3300"));
        QVERIFY(in.notes.isEmpty());
    }

    // Saving over an existing file merges: the profile's own keys are replaced, so 38400 becomes
    // 9600, while a group the program knows nothing about stays as it was.
    void defaultProfileAndForeignGroupsSurvive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.ie3300"));
        QVERIFY(writeAll(path, "[Connection]\nbaudRate=38400\n\n[Site]\nline=4\n"));
        QVERIFY(DeviceConfig().save(path));
        const QByteArray ini = readAll(path);
        QVERIFY(ini.contains("[Site]\nline=4\n"));
        QVERIFY(ini.contains("baudRate=9600\n"));

        DeviceConfig in;
        // 1 is neither the default nor in the file, so reading 9600 afterwards shows that load
        // really assigned the member.
        in.baudRate = 1;
        QVERIFY(in.load(path));
        QVERIFY(in.portName.isEmpty());
        QCOMPARE(in.baudRate, 9600);
        QCOMPARE(in.dataBits, 8);
        QCOMPARE(in.parity, 0);
        QCOMPARE(in.stopBits, 1);
        QCOMPARE(in.flowControl, 0);
        QCOMPARE(in.name, QStringLiteral("Cisco IE3300"));
    }

    // A row's text goes below a [Connection] header. The ignored list is compared in order, and
    // that order is baud, data, parity, stop, flow, not the order of an alphabetical file.
    void profileValuesAreChecked_data()
    {
        QTest::addColumn<QByteArray>("connection");
        QTest::addColumn<QStringList>("ignored");   // "key = value"
        QTest::addColumn<QList<int>>("values");      // baud, data, parity, stop, flow

        const QList<int> defaults = { 9600, 8, 0, 1, 0 };
        // A key that is absent falls back to its default without a report. That differs from a key
        // with an empty value, which the "not numbers" row expects to be reported.
        QTest::newRow("missing keys are silent") << QByteArray("portName=ttyS1\n") << QStringList()
                                                 << defaults;
        QTest::newRow("4800 is a valid rate") << QByteArray("baudRate=4800\n") << QStringList()
                                              << QList<int>{ 4800, 8, 0, 1, 0 };
        // 5 data bits is the lowest value taken, and parity 5, stop bits 3 and flow control 2 are
        // the highest. Their neighbours 4 data bits and flow control 3 are refused in the rows
        // below.
        QTest::newRow("every edge inside")
            << QByteArray("dataBits=5\nparity=5\nstopBits=3\nflowControl=2\n") << QStringList()
            << QList<int>{ 9600, 5, 5, 3, 2 };
        // Parity 1 lies inside the range 0 to 5 and is still bad, because QSerialPort has no
        // parity with that value. A plain range check would let it through.
        QTest::newRow("all five bad")
            << QByteArray("baudRate=-9600\ndataBits=9\nparity=1\nstopBits=0\nflowControl=3\n")
            << QStringList{ "Connection/baudRate = -9600", "Connection/dataBits = 9",
                            "Connection/parity = 1", "Connection/stopBits = 0",
                            "Connection/flowControl = 3" }
            << defaults;
        // A fraction is reported with the text it had in the file, 7.5, and not cut down to a
        // whole number first.
        QTest::newRow("not numbers")
            << QByteArray("baudRate=fast\ndataBits=\nparity=7.5\n")
            << QStringList{ "Connection/baudRate = fast", "Connection/dataBits = (empty)",
                            "Connection/parity = 7.5" }
            << defaults;
        // Each value is judged alone: two bad ones go to their defaults while parity 3 beside them
        // is kept.
        QTest::newRow("zero rate and four data bits, good parity kept")
            << QByteArray("baudRate=0\ndataBits=4\nparity=3\n")
            << QStringList{ "Connection/baudRate = 0", "Connection/dataBits = 4" }
            << QList<int>{ 9600, 8, 3, 1, 0 };
        // QSettings reads an unquoted comma as a list separator, so this value arrives as two
        // strings. The report joins them with a comma and a space, which is why the expected text
        // has a space that the file has not.
        QTest::newRow("a list") << QByteArray("baudRate=9600,19200\n")
                                << QStringList{ "Connection/baudRate = 9600, 19200" } << defaults;
    }

    void profileValuesAreChecked()
    {
        QFETCH(QByteArray, connection);
        QFETCH(QStringList, ignored);
        QFETCH(QList<int>, values);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.ie3300"));
        QVERIFY(writeAll(path, "[Connection]\n" + connection));
        DeviceConfig config;
        QList<DeviceConfig::IgnoredValue> bad;
        // Bad values do not make load fail. It returns true and hands them over in the list; false
        // is for a file that cannot be read at all.
        QVERIFY(config.load(path, &bad));
        QStringList shown;
        for (const auto &b : bad)
            shown << b.key + QStringLiteral(" = ") + (b.value.isEmpty() ? QStringLiteral("(empty)") : b.value);
        QCOMPARE(shown, ignored);
        // QCOMPARE is a macro, and the preprocessor would split the braced list at its commas. The
        // extra parentheses keep it one argument.
        QCOMPARE((QList<int>{ config.baudRate, config.dataBits, config.parity, config.stopBits,
                              config.flowControl }),
                 values);
        // The text for the user must hold every expected line, so ignoredValuesText has to write
        // "(empty)" itself for a value that is blank.
        const QString text = DeviceConfig::ignoredValuesText(bad);
        for (const QString &line : ignored)
            QVERIFY2(text.contains(line), qPrintable(text));
    }

    void unreadableProfilesFailToLoad()
    {
        QTemporaryDir dir;
        DeviceConfig config;
        // 19200 is not the default, so the later check tells an untouched object from one that a
        // failed load had reset to 9600.
        config.baudRate = 19200;
        QVERIFY(!config.load(dir.filePath(QStringLiteral("missing.ie3300"))));
        QVERIFY(!config.load(dir.path()));   // a folder
        QCOMPARE(config.baudRate, 19200);    // untouched
        QVERIFY(!DeviceConfig().save(dir.path()));
    }

    void statusText_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("parity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << 9600 << 1 << 0 << QStringLiteral(" 9600 8N1 ");
        // The stop column holds QSerialPort's enum value and not a number of bits: 3 means one and
        // a half and must be shown as 1.5. The spaces at both ends belong to the text.
        QTest::newRow("one and a half") << 9600 << 3 << 0 << QStringLiteral(" 9600 8N1.5 ");
        QTest::newRow("two, even") << 115200 << 2 << 2 << QStringLiteral(" 115200 8E2 ");
    }

    void statusText()
    {
        QFETCH(int, baud);
        QFETCH(int, stop);
        QFETCH(int, parity);
        QFETCH(QString, expected);
        // statusText takes the parity letter ready made. The rows use only 0 and 2, so N and E are
        // enough here.
        const QString letter = parity == 0 ? QStringLiteral("N") : QStringLiteral("E");
        QCOMPARE(LineParameters::statusText(baud, QSerialPort::Data8, letter,
                                            QSerialPort::StopBits(stop)),
                 expected);
    }

    void recordingNames_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("name");
        QTest::newRow("usb") << "ttyUSB0" << "ie3300_ttyUSB0_20260131_140509.log";
        // Only the part after the last slash goes into the name, so "pts/7" gives 7 and
        // "../../etc" gives etc.
        QTest::newRow("pty keeps its number") << "pts/7" << "ie3300_7_20260131_140509.log";
        QTest::newRow("by-id link") << "serial/by-id/usb-FTDI_FT232R_A10K-if00"
                                    << "ie3300_usb-FTDI_FT232R_A10K-if00_20260131_140509.log";
        QTest::newRow("never set") << "" << "ie3300__20260131_140509.log";
        // Space, dot, colon and the accented letter each become one underscore, while the hyphens
        // of the by-id row stay. The last two replacements and the separator before the date make
        // the three underscores in a row.
        QTest::newRow("odd characters") << "tty USB.0:ä" << "ie3300_tty_USB_0___20260131_140509.log";
        QTest::newRow("no way out of the folder") << "../../etc" << "ie3300_etc_20260131_140509.log";
    }

    void recordingNames()
    {
        QFETCH(QString, port);
        QFETCH(QString, name);
        // The single-digit 5 and 9 check the zero padding: 14:05:09 has to become 140509, or names
        // would no longer sort by time.
        const QDateTime when(QDate(2026, 1, 31), QTime(14, 5, 9));
        QCOMPARE(SessionLog::recordingFileName(port, when), name);
        QCOMPARE(SessionLog::savedSessionFileName(QDateTime(QDate(2026, 1, 31), QTime(21, 5, 9))),
                 QStringLiteral("ie3300_session_20260131_210509.log"));
        // The start marker ends with an empty line and the end marker does not. The window test
        // matches recordings against the same shapes.
        QCOMPARE(SessionLog::startMarker(when),
                 QStringLiteral("\n=== Session Started: 2026-01-31T14:05:09 ===\n\n"));
        QCOMPARE(SessionLog::endMarker(QDateTime(QDate(2026, 1, 31), QTime(23, 0, 1))),
                 QStringLiteral("\n=== Session Ended: 2026-01-31T23:00:01 ===\n"));
    }

    void recordedLines_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("lines");
        // Every line gets the full stamp and a line feed of its own, even "Swi", which the console
        // had not finished. A chunk therefore never continues the line of the chunk before it.
        const QString p = QStringLiteral("[2026-01-31 14:05:10.123] ");
        QTest::newRow("prompt line") << "Switch>\r\n" << p + "Switch>\n";
        QTest::newRow("no final line feed") << "Swi" << p + "Swi\n";
        QTest::newRow("empty line inside") << "a\r\n\r\nb" << p + "a\n" + p + "\n" + p + "b\n";
        // The whole sequence has to go. Dropping only the escape byte would leave "[0;32mUp[0m" in
        // the log.
        QTest::newRow("colour sequence") << "\x1B[0;32mUp\x1B[0m\n" << p + "Up\n";
        // A chunk with nothing printable and no line feed adds no line, while a bare line end in
        // the next row is a real empty line and gets its stamp.
        QTest::newRow("only control characters") << "\x07\x1B\r\x7F" << "";
        QTest::newRow("only a line end") << "\r\n" << p + "\n";
        // The C1 codes U+0085 and U+009B are dropped, but the tab and U+00A0, the first character
        // after that range, are kept.
        QTest::newRow("tab, accents and C1 codes")
            << QString::fromUtf8("a\tb \u00e9\u0085\u009b\u00a0z\n")
            << p + QString::fromUtf8("a\tb \u00e9\u00a0z\n");
        QTest::newRow("empty") << "" << "";
    }

    void recordedLines()
    {
        QFETCH(QString, chunk);
        QFETCH(QString, lines);
        const QDateTime stamp(QDate(2026, 1, 31), QTime(14, 5, 10, 123));
        QCOMPARE(SessionLog::recordedLines(chunk, stamp), lines);
    }

    void privateFoldersAndFiles()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("a/b/logs"));
        // The parents a and b do not exist either, so the call has to create the whole path.
        QVERIFY(SessionLog::makePrivateFolder(fresh));
        QCOMPARE(modeOf(fresh), 0700);

        const QString open = dir.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        // The mode is set by hand because mkdir is subject to the umask, which could already have
        // closed the folder and left nothing to tighten.
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
        QVERIFY(SessionLog::makePrivateFolder(open));
        QCOMPARE(modeOf(open), 0700);

        QFile file(fresh + QStringLiteral("/x.log"));
        QVERIFY(SessionLog::openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Append));
        QCOMPARE(modeOf(file.fileName()), 0600);
        file.close();

        // A plain file in the way is no folder.
        QVERIFY(writeAll(dir.filePath(QStringLiteral("plain")), "x"));
        QVERIFY(!SessionLog::makePrivateFolder(dir.filePath(QStringLiteral("plain"))));
    }

    void chosenPort_data()
    {
        // The edit text is what stands in the field, and current is the selected index, which
        // typing does not move. The two can disagree, and the rows cover both cases.
        QTest::addColumn<QString>("editText");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("untouched entry") << "ttyUSB0 - USB-Serial Controller" << 0 << "ttyUSB0";
        QTest::newRow("untouched no-ports entry") << "No serial ports found" << 2 << "";
        // Text that differs from the selected entry counts as typed: it is trimmed and used as it
        // is, with its /dev/ prefix.
        QTest::newRow("typed path") << "  /dev/pts/7 " << 0 << "/dev/pts/7";
        QTest::newRow("typed bare name") << "ttyACM0" << 1 << "ttyACM0";
        QTest::newRow("typed text of another entry") << "ttyS0" << 0 << "ttyS0";
        QTest::newRow("cleared") << "   " << 0 << "";
        // With -1 there is no entry to compare with, and the lists must not be indexed.
        QTest::newRow("no entry selected") << "/dev/ttyS4" << -1 << "/dev/ttyS4";
    }

    void chosenPort()
    {
        QFETCH(QString, editText);
        QFETCH(int, current);
        QFETCH(QString, expected);
        const QStringList texts = { QStringLiteral("ttyUSB0 - USB-Serial Controller"),
                                    QStringLiteral("ttyS0"),
                                    QStringLiteral("No serial ports found") };
        // Names run parallel to texts. The entry for no ports has a null name, which compares
        // equal to the empty string its row expects.
        const QStringList names = { QStringLiteral("ttyUSB0"), QStringLiteral("ttyS0"), QString() };
        QCOMPARE(PortAccess::chosenPort(editText, current, texts, names), expected);
    }

    void dialoutGroup_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("member");
        QTest::newRow("member") << QByteArray("field adm dialout sudo\n") << true;
        QTest::newRow("only group") << QByteArray("dialout") << true;
        QTest::newRow("not a member") << QByteArray("field adm sudo\n") << false;
        // The group must be a whole word of the output. A substring search would accept both of
        // these names.
        QTest::newRow("not a whole word") << QByteArray("dialouts xdialout\n") << false;
        QTest::newRow("case matters") << QByteArray("Dialout\n") << false;
        QTest::newRow("silent") << QByteArray() << false;
    }

    void dialoutGroup()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, member);
        QCOMPARE(PortAccess::listsDialout(output), member);
        const QString hint = QStringLiteral("Your user is NOT in the 'dialout' group.\n"
                                            "Run the following command, then log out and "
                                            "back in:\n\n  sudo usermod -aG dialout $USER");
        // The last argument says whether the user is root. With false, the hint must appear
        // exactly when the user is not a member.
        const QString text = PortAccess::failedOpenText(QStringLiteral("Device busy"), member, false);
        QVERIFY(text.startsWith(QStringLiteral("Failed to open serial port: Device busy")));
        QCOMPARE(text.contains(hint), !member);
        // Root opens any device: the group cannot be the cause.
        QCOMPARE(PortAccess::failedOpenText(QStringLiteral("Device busy"), member, true),
                 QStringLiteral("Failed to open serial port: Device busy"));
    }
};

// The class is declared in a .cpp file, so moc's output is included below it. Without that the
// meta-object, and with it the list of slots, would be missing.
KESTRUNE_TEST_MAIN(ConnectingCoreTest)
#include "tst_connectingcore.moc"
