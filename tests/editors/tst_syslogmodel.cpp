// The syslog viewer's texts without a screen: the filter and its counts on the example
// messages, the 80-character cut, the details text, both export forms and the logging and
// server blocks.

#include "editors/loggingcommands.h"
#include "editors/syslogmodel.h"
#include "testmain.h"

#include <QTest>

// Checks the syslog functions as plain calls from values to text or lists, with no widget or
// connection involved. Most tests start from the twelve example messages, whose timestamps are
// derived from the fixed time in now, so exact times can be written into the expected strings. The
// message numbers in the filter rows are positions in that list, and the same positions, less one,
// are used as indexes in the details and export tests. The command tests fill a settings struct
// and compare the complete block of lines, order included. No test changes shared state, so they
// can run in any order.
class TestSyslogModel : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void timeRangeIsInclusive();
    void tableCutAt80_data();
    void tableCutAt80();
    void detailsText();
    void csvExport();
    void textExport();
    void csvPathIsCaseSensitive_data();
    void csvPathIsCaseSensitive();
    void loggingLines_data();
    void loggingLines();
    void serverLines_data();
    void serverLines();

private:
    // A fixed moment keeps the expected times constant: an example made 3600 seconds earlier
    // always reads 11:00:00.
    const QDateTime now = QDateTime(QDate(2025, 3, 14), QTime(12, 0, 0));
};

void TestSyslogModel::filter_data()
{
    // The index is the position in the severity list, where 0 means no filter, so it is one more
    // than the severity number: 5 selects severity 4.
    QTest::addColumn<int>("severityIndex");
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("shown");   // example message numbers, from 1

    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("no filter") << 0 << "All" << "" << all;
    // The severity must be equal, not merely at least as urgent: message 11, an Error, is not
    // shown here.
    QTest::newRow("Warning (4)") << 5 << "All" << "" << QList<int>{6, 12};
    QTest::newRow("Emergency (0)") << 1 << "All" << "" << QList<int>{};
    QTest::newRow("Error (3)") << 4 << "All" << "" << QList<int>{11};
    QTest::newRow("facility SYS") << 0 << "SYS" << "" << QList<int>{3, 8};
    QTest::newRow("facility DTP") << 0 << "DTP" << "" << QList<int>{};
    QTest::newRow("facility case-sensitive") << 0 << "sys" << "" << QList<int>{};
    QTest::newRow("search gI2/5, any case") << 0 << "All" << "gI2/5" << QList<int>{9, 10};
    // Messages 1 and 2 concern Gi1/3 but their text says GigabitEthernet1/3; iface is not searched.
    QTest::newRow("search Gi1/3") << 0 << "All" << "Gi1/3" << QList<int>{12};
    QTest::newRow("search the facility") << 0 << "All" << "lineproto" << QList<int>{2};
    QTest::newRow("search the mnemonic") << 0 << "All" << "auth_success" << QList<int>{10};
    // The conditions are combined, so a message has to pass the severity and the search alike.
    QTest::newRow("search and severity") << 6 << "All" << "updown" << QList<int>{1, 2};
    // Index 7 selects severity 6. Message 3 is also from SYS but has severity 5, so only message 8
    // is left.
    QTest::newRow("severity and facility") << 7 << "SYS" << "" << QList<int>{8};
}

void TestSyslogModel::filter()
{
    QFETCH(int, severityIndex);
    QFETCH(QString, facility);
    QFETCH(QString, search);
    QFETCH(QList<int>, shown);

    const QList<SyslogMessage> messages = Syslog::exampleMessages(now);
    QCOMPARE(messages.size(), 12);
    Syslog::Filter f;
    f.severityIndex = severityIndex;
    f.facility = facility;
    f.search = search;
    // A full day back takes in all the examples, which leaves the three fields under test to
    // decide what is shown.
    f.from = now.addDays(-1);
    f.to = now;
    const Syslog::FilterResult r = Syslog::applyFilter(messages, f);

    // The result holds messages and not positions, so the numbers are found again by comparing
    // text and timestamp. They are collected in the order of the result, which means the
    // comparison below also demands that the held order is kept.
    QList<int> got;
    for (const SyslogMessage &m : r.shown)
        for (int i = 0; i < messages.size(); ++i)
            if (messages[i].message == m.message && messages[i].timestamp == m.timestamp)
                got << i + 1;
    QCOMPARE(got, shown);
    // The counts cover every held message, whatever is shown.
    QCOMPARE(r.errors, 1);
    // These are messages 6 and 12, the two that the Warning row expects.
    QCOMPARE(r.warnings, 2);
}

void TestSyslogModel::timeRangeIsInclusive()
{
    const QList<SyslogMessage> messages = Syslog::exampleMessages(now);
    // Severity, facility and search keep their defaults here, which must let every message
    // through.
    Syslog::Filter f;
    f.from = now.addSecs(-3500);   // exactly message 2
    f.to = now.addSecs(-50);       // exactly message 12
    // Only message 1, at 3600 seconds before now, falls outside. If either end were exclusive,
    // message 2 or message 12 would be lost as well and the count would be 10.
    QCOMPARE(Syslog::applyFilter(messages, f).shown.size(), 11);
    f.from = now.addSecs(1);       // after the newest
    f.to = now.addSecs(60);
    const Syslog::FilterResult r = Syslog::applyFilter(messages, f);
    QVERIFY(r.shown.isEmpty());
    // The range leaves nothing to show, yet the held error is still counted.
    QCOMPARE(r.errors, 1);
}

void TestSyslogModel::tableCutAt80_data()
{
    // The lengths lie on both sides of the limit: 80 characters still fit, and 81 is the first
    // length to be cut.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shownLength");
    QTest::newRow("79") << 79 << 79;
    QTest::newRow("80 whole") << 80 << 80;
    QTest::newRow("81 cut") << 81 << 80;
    QTest::newRow("200 cut") << 200 << 80;
}

void TestSyslogModel::tableCutAt80()
{
    QFETCH(int, length);
    QFETCH(int, shownLength);
    QString text;
    // Running through the alphabet makes neighbouring characters differ, so a cut at the wrong
    // place changes the result, which a run of one letter would not show.
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    const QString shown = Syslog::tableMessageText(text);
    QCOMPARE(shown.size(), shownLength);
    // The dots count towards the limit: 77 characters plus three dots make 80. A text of 81
    // characters therefore loses four of its own, not one.
    if (length > 80)
        QCOMPARE(shown, text.left(77) + QStringLiteral("..."));
    else
        QCOMPARE(shown, text);
}

void TestSyslogModel::detailsText()
{
    const QList<SyslogMessage> messages = Syslog::exampleMessages(now);
    // The severity reads 5 although the message text carries a 3, because it comes from the
    // message's own field. The text ends without a line feed, and the text export relies on that
    // when it adds its own.
    QCOMPARE(Syslog::formatMessage(messages[0]),
             QStringLiteral("Time:      2025-03-14 11:00:00\n"
                            "Severity:  5 (Notice)\n"
                            "Facility:  LINK\n"
                            "Mnemonic:  UPDOWN\n"
                            "Interface: Gi1/3\n"
                            "\nMessage:\n"
                            "%LINK-3-UPDOWN: Interface GigabitEthernet1/3, changed state to up"));
    // No interface line without an interface; the severity field, not the text's number, counts.
    QCOMPARE(Syslog::formatMessage(messages[7]),
             QStringLiteral("Time:      2025-03-14 11:51:40\n"
                            "Severity:  6 (Info)\n"
                            "Facility:  SYS\n"
                            "Mnemonic:  RESTART\n"
                            "\nMessage:\n"
                            "%SYS-5-RESTART: System restarted -- Cisco IOS Software"));
    SyslogMessage odd = messages[0];
    // Severities run from 0 to 7. A number beyond them must still give a readable line and a
    // colour, not an index past the end of a table.
    odd.severity = 9;
    QVERIFY(Syslog::formatMessage(odd).contains(QLatin1String("Severity:  9 (Unknown)\n")));
    QCOMPARE(Syslog::severityColorName(9), QStringLiteral("#ffffff"));
    QCOMPARE(Syslog::severityCellText(4), QStringLiteral("4 - Warning"));
}

void TestSyslogModel::csvExport()
{
    // Messages 3 and 4 are taken because one has no interface and the other has one.
    QList<SyslogMessage> messages = Syslog::exampleMessages(now).mid(2, 2);
    // The quotes and the comma are the characters that need care in CSV.
    messages[1].message = QStringLiteral("said \"hi\", then \"\"");
    // Each quote inside a field is doubled and the field is wrapped in quotes. The two quotes at
    // the end of the message become four, and the closing one makes five in a row. The severity
    // stands bare as a number, and a missing interface is written as an empty quoted field.
    QCOMPARE(Syslog::csvExport(messages),
             QStringLiteral(
                 "Timestamp,Severity,Facility,Mnemonic,Interface,Message\n"
                 "\"2025-03-14 11:10:00\",5,\"SYS\",\"CONFIG_I\",\"\","
                 "\"%SYS-5-CONFIG_I: Configured from console by admin on vty0 (192.168.1.50)\"\n"
                 "\"2025-03-14 11:18:20\",5,\"SPANTREE\",\"ROOTCHANGE\",\"Gi1/5\","
                 "\"said \"\"hi\"\", then \"\"\"\"\"\n"));
    // An empty list still gives the header line.
    QCOMPARE(Syslog::csvExport({}),
             QStringLiteral("Timestamp,Severity,Facility,Mnemonic,Interface,Message\n"));
}

void TestSyslogModel::textExport()
{
    const QList<SyslogMessage> messages = Syslog::exampleMessages(now);
    const QString text = Syslog::textExport(messages.mid(10, 2), now);
    // The entries are built with formatMessage(), whose layout detailsText() pins, so this test is
    // only about the heading, the rule and the line feeds between entries.
    const QString expected =
        QStringLiteral("Syslog Export - ") + now.toString(Qt::TextDate) + QStringLiteral("\n")
        + QString(80, QLatin1Char('=')) + QStringLiteral("\n\n")
        + Syslog::formatMessage(messages[10]) + QStringLiteral("\n")
        + Syslog::formatMessage(messages[11]) + QStringLiteral("\n");
    QCOMPARE(text, expected);
    // The next entry's Time line follows straight on the line after the message text.
    QVERIFY(text.contains(QStringLiteral("changed state to down\nTime:      2025-03-14 11:59:10\n")));
}

void TestSyslogModel::csvPathIsCaseSensitive_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("csv");
    QTest::newRow(".csv") << "/tmp/log.csv" << true;
    QTest::newRow(".CSV") << "/tmp/log.CSV" << false;
    QTest::newRow(".txt") << "/tmp/log.txt" << false;
    // The dot belongs to the suffix, so a name that merely ends in the letters csv is exported as
    // text.
    QTest::newRow("csv without dot") << "/tmp/logcsv" << false;
}

void TestSyslogModel::csvPathIsCaseSensitive()
{
    QFETCH(QString, path);
    QFETCH(bool, csv);
    QCOMPARE(Syslog::isCsvPath(path), csv);
}

void TestSyslogModel::loggingLines_data()
{
    // The level strings have the form shown to the user, with the number in brackets. The commands
    // take only the word before it.
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("console");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<bool>("timestamps");
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<QStringList>("lines");

    // A switched-off option yields its "no" form instead of being left out, so that the block also
    // turns off what was on before.
    QTest::newRow("defaults")
        << "16384" << "informational (6)" << "informational (6)" << true << false
        << QStringList{"configure terminal", "logging buffered 16384",
                       "logging console informational", "logging monitor informational",
                       "service timestamps log datetime msec localtime show-timezone",
                       "no service sequence-numbers", "end"};
    // Both switches are the reverse of the defaults, so each of the two options is seen in both of
    // its forms.
    QTest::newRow("other choices")
        << "262144" << "emergencies (0)" << "debugging (7)" << false << true
        << QStringList{"configure terminal", "logging buffered 262144",
                       "logging console emergencies", "logging monitor debugging",
                       "no service timestamps log", "service sequence-numbers", "end"};
}

void TestSyslogModel::loggingLines()
{
    QFETCH(QString, buffer);
    QFETCH(QString, console);
    QFETCH(QString, monitor);
    QFETCH(bool, timestamps);
    QFETCH(bool, sequence);
    QFETCH(QStringList, lines);
    Syslog::LoggingSettings s;
    s.bufferSize = buffer;
    s.consoleLevel = console;
    s.monitorLevel = monitor;
    s.timestamps = timestamps;
    s.sequenceNumbers = sequence;
    // The lists must match entry by entry. The order matters because the settings are only valid
    // between "configure terminal" and "end".
    QCOMPARE(Syslog::loggingConfigLines(s), lines);
}

void TestSyslogModel::serverLines_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("lines");
    // 514 is the standard syslog port, so the plain host line is enough.
    QTest::newRow("port 514")
        << 514 << "local0" << "informational (6)"
        << QStringList{"configure terminal", "logging host 192.168.1.100",
                       "logging facility local0", "logging trap informational", "end"};
    // Any other port here adds a second host line with the transport, after the plain one and not
    // in its place.
    QTest::newRow("port 1514")
        << 1514 << "local7" << "warnings (4)"
        << QStringList{"configure terminal", "logging host 192.168.1.100",
                       "logging host 192.168.1.100 transport udp port 1514",
                       "logging facility local7", "logging trap warnings", "end"};
}

void TestSyslogModel::serverLines()
{
    QFETCH(int, port);
    QFETCH(QString, facility);
    QFETCH(QString, level);
    QFETCH(QStringList, lines);
    Syslog::SyslogServer s;
    // The address is the same in all rows, so the rows differ only in port, facility and level.
    s.address = QStringLiteral("192.168.1.100");
    s.port = port;
    s.facility = facility;
    s.level = level;
    QCOMPARE(Syslog::syslogServerLines(s), lines);
}

KESTRUNE_TEST_MAIN(TestSyslogModel)
#include "tst_syslogmodel.moc"
