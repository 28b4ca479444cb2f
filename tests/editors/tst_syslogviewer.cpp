// The syslog viewer without a switch: the table, its filters and counters, the details pane
// under any sort, both exports and their failures, and the boxes that show the logging and
// server blocks instead of sending them.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "editors/syslogmodel.h"
#include "editors/syslogviewerdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <sys/resource.h>

using Kind = ScriptedPrompter::Kind;

namespace {

// Example message numbers (from 1) of the rows shown, in ascending order.
QList<int> shownNumbers(QWidget *dialog)
{
    // This is a second set of examples, made at a slightly different time from the dialog's, so
    // messages are matched by their text and never by their timestamps.
    const QList<SyslogMessage> examples = Syslog::exampleMessages(QDateTime::currentDateTime());
    auto *table = probe::child<QTableWidget>(dialog, "messageTable");
    QList<int> numbers;
    // Column 4 holds the message as cut for the table, so each example is cut the same way before
    // comparing. The cut texts must differ from each other, or one cell would add two numbers.
    for (const QString &cell : probe::columnTexts(table, 4))
        for (int i = 0; i < examples.size(); ++i)
            if (Syslog::tableMessageText(examples[i].message) == cell)
                numbers << i + 1;
    // The table runs newest first and can be re-sorted; sorting makes the result independent of
    // that.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A label that isn't found gives an empty string, so the comparison fails with a readable
// difference instead of a crash.
QString labelText(QWidget *dialog, const char *name)
{
    auto *label = probe::child<QLabel>(dialog, name);
    return label ? label->text() : QString();
}

// Expected lists must keep this order: total, showing, errors, warnings.
QStringList counters(QWidget *dialog)
{
    return {labelText(dialog, "totalLabel"), labelText(dialog, "showingLabel"),
            labelText(dialog, "errorsLabel"), labelText(dialog, "warningsLabel")};
}

// A file that can't be opened reads like an empty one, so callers have to compare with content
// that isn't empty.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// 96 characters, long enough to be cut in the table. The cell keeps the first 77, up to "is
// GigabitEthe", and adds three dots.
const QString kLongMessage = QStringLiteral(
    "%SPANTREE-5-ROOTCHANGE: Root Changed for vlan 1: New Root Port is GigabitEthernet1/5, new "
    "cost 4");

} // namespace

// Each slot builds its own dialog with a null argument, the case without a switch, so no state
// passes between slots. The prompter isn't handed to the dialog: slots create it and queue its
// answers before the click that opens a box, then read the recorded calls.
class TestSyslogViewer : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsTheExamples();
    void controlsRefilter_data();
    void controlsRefilter();
    void timeRangeIsReadAtTheNextRefilter();
    void longMessageIsCutInTheTableOnly();
    void detailsFollowTheSortedRow();
    void exportForms_data();
    void exportForms();
    void exportThatCannotOpen();
    void exportThatCannotWrite();
    void offlineBlocksAndServerField_data();
    void offlineBlocksAndServerField();
    void clearLogOffline();
};

void TestSyslogViewer::openingShowsTheExamples()
{
    SyslogViewerDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Syslog Viewer"));
    auto *table = probe::child<QTableWidget>(&dialog, "messageTable");
    QCOMPARE(table->rowCount(), 12);
    // Counted by the severity field. Message 1 says "%LINK-3" in its text but has severity 5;
    // counting by the text would add it to the errors.
    QCOMPARE(counters(&dialog),
             (QStringList{"Total: 12", "Showing: 12", "Errors: 1", "Warnings: 2"}));
    // Filling the table on opening doesn't count as a refresh; clearLogOffline() shows the label
    // change after Refresh Now.
    QCOMPARE(labelText(&dialog, "refreshLabel"), QStringLiteral("Last refresh: Never"));

    // Newest first; the severity cell in its colour, the field and not the text's number.
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("MACFLAP_NOTIF"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("4 - Warning"));
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(QStringLiteral("#ff9800")));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("3 - Error"));
    QCOMPARE(table->item(1, 1)->foreground().color(), QColor(QStringLiteral("#f44336")));
    // Row 11 is the last one and so the oldest message, number 1 in the counting of
    // shownNumbers().
    QCOMPARE(table->item(11, 1)->text(), QStringLiteral("5 - Notice"));
    QCOMPARE(table->item(11, 4)->text(),
             QStringLiteral("%LINK-3-UPDOWN: Interface GigabitEthernet1/3, changed state to up"));
}

// The last column lists example numbers from 1 in ascending order, as shownNumbers() returns them.
// An empty list is a valid result: the filter offers choices that match no example.
void TestSyslogViewer::controlsRefilter_data()
{
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("Warning (4)") << "Warning (4)" << "All" << "" << QList<int>{6, 12};
    QTest::newRow("Emergency (0)") << "Emergency (0)" << "All" << "" << QList<int>{};
    QTest::newRow("facility SYS") << "All" << "SYS" << "" << QList<int>{3, 8};
    QTest::newRow("facility DTP") << "All" << "DTP" << "" << QList<int>{};
    // The search ignores case, as "gI2/5" finds two messages.
    QTest::newRow("search gI2/5") << "All" << "All" << "gI2/5" << QList<int>{9, 10};
    // Message 1 belongs to interface Gi1/3 but its text spells out GigabitEthernet1/3. It isn't
    // found, so the search doesn't look at the interface field.
    QTest::newRow("search Gi1/3") << "All" << "All" << "Gi1/3" << QList<int>{12};
}

void TestSyslogViewer::controlsRefilter()
{
    QFETCH(QString, severity);
    QFETCH(QString, facility);
    QFETCH(QString, search);
    QFETCH(QList<int>, shown);
    SyslogViewerDialog dialog(nullptr);
    // No button is pressed after these changes, so each control must re-filter by itself. A text
    // that the combo box doesn't offer would leave it unchanged, and the list of shown messages
    // would then be wrong.
    probe::child<QComboBox>(&dialog, "severityCombo")->setCurrentText(severity);
    probe::child<QComboBox>(&dialog, "facilityCombo")->setCurrentText(facility);
    // Keys arrive one at a time, so the filter also runs on the partial text; only the final state
    // is checked.
    QTest::keyClicks(probe::child<QLineEdit>(&dialog, "searchEdit"), search);
    QCOMPARE(shownNumbers(&dialog), shown);
    // The error and warning counts cover every held message, shown or not.
    QCOMPARE(counters(&dialog), (QStringList{"Total: 12", QStringLiteral("Showing: %1").arg(shown.size()),
                                             "Errors: 1", "Warnings: 2"}));
}

void TestSyslogViewer::timeRangeIsReadAtTheNextRefilter()
{
    SyslogViewerDialog dialog(nullptr);
    auto *table = probe::child<QTableWidget>(&dialog, "messageTable");
    auto *from = probe::child<QDateTimeEdit>(&dialog, "fromEdit");
    auto *search = probe::child<QLineEdit>(&dialog, "searchEdit");
    // An hour ahead of now shuts out every example, yet the table keeps its 12 rows until another
    // control changes.
    from->setDateTime(QDateTime::currentDateTime().addSecs(3600));
    QCOMPARE(table->rowCount(), 12);
    // The sign matches all messages, so the empty table that follows is due to the time range
    // alone.
    search->setText(QStringLiteral("%"));   // every example message holds one
    QCOMPARE(table->rowCount(), 0);

    // Clear re-filters through the search field before it resets the range, so the old
    // From still holds; the new one counts from the next change on.
    probe::click(&dialog, QStringLiteral("Clear"));
    QCOMPARE(search->text(), QString());
    QVERIFY(from->dateTime() < QDateTime::currentDateTime());
    QCOMPARE(table->rowCount(), 0);
    // The index is one above the severity in the entry's name. This change is the first filter run
    // that sees the reset range, and it brings back the seven notices.
    probe::child<QComboBox>(&dialog, "severityCombo")->setCurrentIndex(6);   // Notice (5)
    QCOMPARE(table->rowCount(), 7);
}

void TestSyslogViewer::longMessageIsCutInTheTableOnly()
{
    SyslogViewerDialog dialog(nullptr);
    auto *table = probe::child<QTableWidget>(&dialog, "messageTable");
    const QStringList cells = probe::columnTexts(table, 4);
    // 77 characters and three dots make 80. A cell that isn't found gives -1, which the next check
    // stops before it is used as a row.
    const int row = int(cells.indexOf(kLongMessage.left(77) + QStringLiteral("...")));
    QVERIFY(row >= 0);
    table->setCurrentCell(row, 0);
    const QString pane = probe::child<QTextEdit>(&dialog, "detailsPane")->toPlainText();
    // The pane ends with the full message, without a line feed after it.
    QVERIFY(pane.endsWith(QStringLiteral("\nMessage:\n") + kLongMessage));
    QVERIFY(pane.contains(QLatin1String("Interface: Gi1/5\n")));
}

void TestSyslogViewer::detailsFollowTheSortedRow()
{
    SyslogViewerDialog dialog(nullptr);
    auto *table = probe::child<QTableWidget>(&dialog, "messageTable");
    auto *pane = probe::child<QTextEdit>(&dialog, "detailsPane");
    // After a sort, a row's number no longer tells which message it holds. A pane that went by row
    // number would show another message's details and fail below.
    for (int column : {2, 1, 4}) {
        table->sortByColumn(column, Qt::AscendingOrder);
        // Cells must sort as plain text. Severity fits that too, since its cells begin with the
        // digit.
        QStringList sorted = probe::columnTexts(table, column);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(probe::columnTexts(table, column), sorted);
        for (int row = table->rowCount() - 1; row >= 0; --row) {
            table->setCurrentCell(row, column);
            const QStringList cells = probe::rowTexts(table, row);
            const QString text = pane->toPlainText();
            QVERIFY2(text.startsWith(QStringLiteral("Time:      %1\n").arg(cells[0])), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Facility:  %1\nMnemonic:  %2\n").arg(cells[2], cells[3])));
            // The marker is 10 characters long: two line feeds and the eight of "Message:". What
            // follows is the uncut message, so it is cut again for the comparison with the cell.
            const QString message = text.mid(text.indexOf(QLatin1String("\nMessage:\n")) + 10);
            QCOMPARE(Syslog::tableMessageText(message), cells[4]);
        }
    }
}

// The form follows from the file name's ending, and case counts: "log.CSV" is written as text.
void TestSyslogViewer::exportForms_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("csv");
    QTest::newRow(".csv") << "log.csv" << true;
    QTest::newRow(".CSV is text") << "log.CSV" << false;
    QTest::newRow(".txt") << "log.txt" << false;
}

void TestSyslogViewer::exportForms()
{
    QFETCH(QString, fileName);
    QFETCH(bool, csv);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    SyslogViewerDialog dialog(nullptr);
    ScriptedPrompter prompter;
    prompter.answerText(path);   // the filter the user picked plays no part
    probe::click(&dialog, QStringLiteral("Export Log"));

    // Success opens no box of its own; the file question is the only call, and the result appears
    // in the status label.
    QCOMPARE(prompter.calls().size(), 1);
    const ScriptedPrompter::Call ask = prompter.lastCall();
    QCOMPARE(ask.kind, Kind::SaveFile);
    QCOMPARE(ask.title, QStringLiteral("Export Syslog"));
    // The suggested name carries eight digits for the date and six for the time, and ends in .txt.
    QVERIFY2(QRegularExpression(QStringLiteral("^syslog_\\d{8}_\\d{6}\\.txt$")).match(ask.value).hasMatch(),
             qPrintable(ask.value));
    QCOMPARE(ask.filter, QStringLiteral("Text Files (*.txt);;CSV Files (*.csv)"));
    QCOMPARE(labelText(&dialog, "statusLabel"), QStringLiteral("Exported 12 messages to %1").arg(path));

    const QString text = readFile(path);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (csv) {
        QCOMPARE(lines.size(), 14);   // header, twelve messages, nothing after the last line feed
        QCOMPARE(lines[0], QStringLiteral("Timestamp,Severity,Facility,Mnemonic,Interface,Message"));
        // Oldest first, as held, not in the table's order.
        QVERIFY(QRegularExpression(QStringLiteral(
                    "^\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\",5,\"LINK\",\"UPDOWN\",\"Gi1/3\","
                    "\"%LINK-3-UPDOWN: Interface GigabitEthernet1/3, changed state to up\"$"))
                    .match(lines[1]).hasMatch());
        // Message 3 has no interface, and its field is written as an empty quoted string, so the
        // number of columns stays the same. Severity is the bare digit without quotes.
        QVERIFY(lines[3].contains(QLatin1String(",5,\"SYS\",\"CONFIG_I\",\"\",\"%SYS-5-CONFIG_I")));
        // The export writes the full message and not the table's cut one.
        QVERIFY(text.contains(QStringLiteral(",\"Gi1/5\",\"%1\"\n").arg(kLongMessage)));
        QCOMPARE(lines[13], QString());
    } else {
        QVERIFY(lines[0].startsWith(QLatin1String("Syslog Export - ")));
        QCOMPARE(lines[1], QString(80, QLatin1Char('=')));
        QCOMPARE(lines[2], QString());
        QVERIFY(lines[3].startsWith(QLatin1String("Time:      ")));
        // The label with its padding stands once in each message's block, so it counts the
        // messages.
        QCOMPARE(text.count(QLatin1String("Time:      ")), 12);
        // The next block starts right after the message's line feed, with no blank line between.
        QVERIFY(text.contains(QStringLiteral("\nMessage:\n%1\nTime:      ").arg(kLongMessage)));
        QVERIFY(text.endsWith(QLatin1String("in vlan 10\n")));
    }
}

void TestSyslogViewer::exportThatCannotOpen()
{
    QTemporaryDir dir;
    // The directory "missing" is never created, so opening the file fails whatever the user's
    // rights are.
    const QString path = dir.filePath(QStringLiteral("missing/log.txt"));
    SyslogViewerDialog dialog(nullptr);
    ScriptedPrompter prompter;
    // A cancelled file question ends the export quietly: no second box, and the status label keeps
    // its opening text.
    prompter.answerCancel();
    probe::click(&dialog, QStringLiteral("Export Log"));
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(labelText(&dialog, "statusLabel"), QStringLiteral("View and filter syslog messages"));

    // The second click asks for the file again and then warns, so the last call is the warning and
    // not the question.
    prompter.answerText(path);
    probe::click(&dialog, QStringLiteral("Export Log"));
    QCOMPARE(prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Export Failed"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not open file for writing: %1").arg(path));
    QCOMPARE(labelText(&dialog, "statusLabel"), QStringLiteral("View and filter syslog messages"));
}

// The file-size limit makes the write itself fail, as a full disk would.
void TestSyslogViewer::exportThatCannotWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    {
        // The inner block closes the file before the export runs. Its content lets the last check
        // tell an export that leaves an existing target alone from one that truncates it first.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older export\n");
    }
    SyslogViewerDialog dialog(nullptr);
    ScriptedPrompter prompter;
    prompter.answerText(path);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit low = saved;
    // Only the soft limit is lowered; a process may raise it again up to the hard limit without
    // special rights. 256 bytes are less than the header and twelve messages need.
    low.rlim_cur = 256;
    // By default this signal ends the process. Ignored, it lets the write fail with an error the
    // dialog can report, so it must be set before the limit drops.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
    probe::click(&dialog, QStringLiteral("Export Log"));
    // The limit applies to every file the process writes. It is put back before the checks,
    // because a failing check leaves the slot at once and the later tests would run under it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Export Failed"));
    // The wording differs from the one for a file that can't be opened, which shows that the
    // failure came at the write.
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not write file: %1").arg(path));
    QVERIFY(!labelText(&dialog, "statusLabel").startsWith(QLatin1String("Exported")));
    // The earlier file is left as it was.
    QCOMPARE(readFile(path), QStringLiteral("older export\n"));
}

// Each row names the button, the server field, the port and the one box expected. The logging row
// leaves the server empty, since that block doesn't use it.
void TestSyslogViewer::offlineBlocksAndServerField_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("serverIp");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString logging = QStringLiteral("Apply Logging Configuration");
    const QString server = QStringLiteral("Configure Syslog Server");
    QTest::newRow("logging defaults")
        << logging << "" << 514 << false << "Configuration"
        << "Would apply:\n\nconfigure terminal\nlogging buffered 16384\n"
           "logging console informational\nlogging monitor informational\n"
           "service timestamps log datetime msec localtime show-timezone\n"
           "no service sequence-numbers\nend\n";
    // The blanks around the address are gone from the command. On port 514 the block has no
    // transport line.
    QTest::newRow("server, trimmed")
        << server << "  192.168.1.100 " << 514 << false << "Configuration"
        << "Would apply:\n\nconfigure terminal\nlogging host 192.168.1.100\n"
           "logging facility local0\nlogging trap informational\nend\n";
    // Another port adds a second host line with the transport and keeps the plain one.
    QTest::newRow("server on port 1514")
        << server << "192.168.1.100" << 1514 << false << "Configuration"
        << "Would apply:\n\nconfigure terminal\nlogging host 192.168.1.100\n"
           "logging host 192.168.1.100 transport udp port 1514\n"
           "logging facility local0\nlogging trap informational\nend\n";
    // Blanks alone are trimmed to nothing and count as a missing address.
    QTest::newRow("server blank")
        << server << "   " << 514 << true << "Invalid Input"
        << "Please enter a syslog server IP address.";
    // Passed on as typed, the carriage return would end the command and make the rest a command
    // line of its own.
    QTest::newRow("server with a carriage return")
        << server << "10.0.0.1\rlogging host 10.6.6.6" << 514 << true << "Invalid Input"
        << "Server IP contains a line break or control character.";
    QTest::newRow("server with a blank inside")
        << server << "10.0.0.1 10.6.6.6" << 514 << true << "Invalid Input"
        << "Server IP contains a blank.";
    // On a Cisco command line a "?" asks for help instead of standing for itself.
    QTest::newRow("server with a \"?\"") << server << "10.0.0.?" << 514 << true << "Invalid Input"
                                         << "Server IP contains a \"?\".";
}

void TestSyslogViewer::offlineBlocksAndServerField()
{
    QFETCH(QString, button);
    QFETCH(QString, serverIp);
    QFETCH(int, port);
    QFETCH(bool, warning);
    QFETCH(QString, title);
    QFETCH(QString, text);
    SyslogViewerDialog dialog(nullptr);
    probe::child<QLineEdit>(&dialog, "serverIpEdit")->setText(serverIp);
    // setValue() limits the number to the spin box's range, so the ports in the table must lie
    // inside it.
    probe::child<QSpinBox>(&dialog, "serverPortSpin")->setValue(port);
    ScriptedPrompter prompter;
    probe::click(&dialog, button);
    // Exactly one box: either the block is shown or the warning, never the warning followed by the
    // block.
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, warning ? Kind::Warning : Kind::Information);
    QCOMPARE(prompter.lastCall().title, title);
    QCOMPARE(prompter.lastCall().text, text);
    QCOMPARE(labelText(&dialog, "statusLabel"), QStringLiteral("View and filter syslog messages"));
}

void TestSyslogViewer::clearLogOffline()
{
    SyslogViewerDialog dialog(nullptr);
    auto *table = probe::child<QTableWidget>(&dialog, "messageTable");
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::No);
    probe::click(&dialog, QStringLiteral("Clear Log"));
    QCOMPARE(prompter.lastCall().kind, Kind::Question);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Clear Log Buffer"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("Clear the switch's logging buffer?\n\nThis will execute 'clear "
                            "logging' on the switch."));
    // With the answer No, the messages held in the dialog stay as they are.
    QCOMPARE(table->rowCount(), 12);

    prompter.answer(QMessageBox::Yes);
    probe::click(&dialog, QStringLiteral("Clear Log"));
    // With Yes, the dialog empties its own list even without a switch, and all four counters drop
    // to zero.
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(counters(&dialog), (QStringList{"Total: 0", "Showing: 0", "Errors: 0", "Warnings: 0"}));
    QCOMPARE(labelText(&dialog, "statusLabel"), QStringLiteral("View and filter syslog messages"));

    probe::click(&dialog, QStringLiteral("Refresh Now"));
    QCOMPARE(labelText(&dialog, "statusLabel"), QStringLiteral("Not connected - showing demo data"));
    QVERIFY(QRegularExpression(QStringLiteral("^Demo data: \\d\\d:\\d\\d:\\d\\d$"))
                .match(labelText(&dialog, "refreshLabel")).hasMatch());
    // A refresh without a switch updates the labels but doesn't bring the examples back into a
    // cleared table.
    QCOMPARE(table->rowCount(), 0);
    // Only the two questions were asked; the refresh reports through the labels and opens no box.
    QCOMPARE(prompter.calls().size(), 2);
}

KESTRUNE_TEST_MAIN(TestSyslogViewer)
#include "tst_syslogviewer.moc"
