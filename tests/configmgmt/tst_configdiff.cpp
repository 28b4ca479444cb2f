// The configuration diff window: Fetch against the scripted console, the coloured unified
// view, and the exported report with its failures.
#include "consolerig.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "configmgmt/configdiffdialog.h"
#include "configmgmt/diffreport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace configmgmt_test;

namespace {

// Each shown line with the colour it is drawn in.
using ShownLines = QList<QPair<QString, QString>>;

// Walks the laid-out document, not its HTML, so a test sees what a reader would see. Entries come
// in display order, and empty pieces are dropped, so blank lines in the view never show up in the
// result. A line drawn in two formats would give two entries, one for each run of text.
ShownLines shownLines(const QTextDocument &doc)
{
    ShownLines out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString colour = f.charFormat().foreground().color().name();
            // Qt turns an HTML line break into a line separator inside the block, and neighbouring
            // lines of one format share a fragment. Without the split, three green lines in a row
            // could arrive as a single entry.
            for (const QString &piece : f.text().split(QChar::LineSeparator)) {
                if (!piece.isEmpty())
                    out.append({ piece, colour });
            }
        }
    }
    return out;
}

// The marker text makes a file that cannot be opened differ from one that is merely empty.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
}

// QColor::name() gives lower-case #rrggbb, and the comparison is on plain strings, so these must
// stay in that form.
const char *const kGreen = "#4ec9b0";
const char *const kRed = "#f14c4c";

} // namespace

class ConfigDiffTest : public QObject
{
    Q_OBJECT
private slots:
    void fetchOfflineOnlyWarns();
    void fetchShowsTheFiveLines();
    void unifiedViewShowsLinesLiterally_data();
    void unifiedViewShowsLinesLiterally();
    void fetchOnADeadLinkSaysWriteFailed();
    void exportWritesThePlainReport();
    void exportFailures();

private:
    // Kept out of the slots section, because Qt Test treats private slots as tests.
    void fetch(ConfigDiffDialog &d, ConsoleRig &rig);
};

// Takes the received bytes as part of the check, so a later takeReceived() sees only what was sent
// afterwards. A failing QCOMPARE returns from this helper only; the calling test runs on with the
// failure recorded.
void ConfigDiffTest::fetch(ConfigDiffDialog &d, ConsoleRig &rig)
{
    click(&d, "fetchButton");
    QCOMPARE(rig.takeReceived(), QByteArray("show running-config\n"));
}

void ConfigDiffTest::fetchOfflineOnlyWarns()
{
    SerialManager closed;
    // No link and a link that was never opened must behave alike. The cast gives both list
    // elements one type, without which the range could not be deduced.
    for (SerialManager *link : { static_cast<SerialManager *>(nullptr), &closed }) {
        ScriptedPrompter prompter;
        ConfigDiffDialog d(link);
        // The label is compared with its own earlier text, so the test does not depend on the
        // wording of the idle status.
        const QString before = child<QLabel>(&d, "statusLabel")->text();
        click(&d, "fetchButton");
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Not Connected"));
        QCOMPARE(prompter.lastCall().text,
                 QStringLiteral("Please connect to the switch before fetching configurations."));
        QVERIFY(!child<QPushButton>(&d, "exportButton")->isEnabled());
        QVERIFY(child<QTextEdit>(&d, "runningConfigEdit")->toPlainText().isEmpty());
        QVERIFY(child<QTextEdit>(&d, "unifiedDiffEdit")->toPlainText().isEmpty());
        QCOMPARE(child<QLabel>(&d, "statusLabel")->text(), before);
    }
}

void ConfigDiffTest::fetchShowsTheFiveLines()
{
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigDiffDialog d(&rig.link);
    fetch(d, rig);
    // A successful fetch reports through the status label alone, without a message box.
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(child<QLabel>(&d, "statusLabel")->text(),
             QStringLiteral("Configurations fetched. Review differences in tabs."));
    QVERIFY(child<QPushButton>(&d, "exportButton")->isEnabled());
    QVERIFY(child<QPushButton>(&d, "fetchButton")->isEnabled());
    QCOMPARE(child<QTextEdit>(&d, "runningConfigEdit")->toPlainText(),
             DiffReport::exampleRunningConfig());
    QCOMPARE(child<QTextEdit>(&d, "startupConfigEdit")->toPlainText(),
             DiffReport::exampleStartupConfig());

    // Running-only lines come first, then startup-only ones, even where two lines are a changed
    // pair. Of the two blanks after the sign, one belongs to the marker and one is the indentation
    // of the configuration line itself.
    const ShownLines expected = {
        { "+  switchport access vlan 10", kGreen },
        { "+  description P2 - Trunk Port", kGreen },
        { "+  switchport mode trunk", kGreen },
        { "-  switchport access vlan 1", kRed },
        { "-  description P2", kRed },
    };
    QCOMPARE(shownLines(*child<QTextEdit>(&d, "unifiedDiffEdit")->document()), expected);

    // A second fetch sends the line again and shows the same.
    click(&d, "fetchButton");
    QCOMPARE(rig.takeReceived(), QByteArray("show running-config\n"));
    QCOMPARE(shownLines(*child<QTextEdit>(&d, "unifiedDiffEdit")->document()), expected);
}

// Qt Test calls this first and then runs the test of the same name once for each row.
void ConfigDiffTest::unifiedViewShowsLinesLiterally_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("startup");
    QTest::addColumn<QStringList>("shown");
    // The startup side already contains an escaped ampersand. It must appear as those five
    // characters, so the view has to escape the text again and not pass it through.
    QTest::newRow("markup characters") << "remark <b>A & B</b> \"q\"" << "remark a &amp; b"
                                       << QStringList{ "+ remark <b>A & B</b> \"q\"",
                                                       "- remark a &amp; b" };
    // Only a bang in the first column makes a comment. The first line keeps its two blanks, giving
    // three after the plus sign, which also fails if HTML collapses them; the second line is
    // skipped.
    QTest::newRow("blanks before a bang") << "  ! not a comment\n! comment" << ""
                                          << QStringList{ "+   ! not a comment" };
}

void ConfigDiffTest::unifiedViewShowsLinesLiterally()
{
    QFETCH(QString, running);
    QFETCH(QString, startup);
    QFETCH(QStringList, shown);
    QTextDocument doc;
    // Goes through the HTML parser and back to text, so both a missing escape and a double one
    // change the result.
    doc.setHtml(ConfigDiffDialog::unifiedDiffHtml(
        LineCompare::byMembership(running, startup, LineCompare::Skip::BlankAndComment)));
    QStringList texts;
    for (const auto &line : shownLines(doc))
        texts << line.first;
    QCOMPARE(texts, shown);
}

void ConfigDiffTest::fetchOnADeadLinkSaysWriteFailed()
{
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigDiffDialog d(&rig.link);
    // The link has to be open when the dialog is made and lost before the click; otherwise the Not
    // Connected warning would be tested instead.
    rig.pty.kill();
    click(&d, "fetchButton"); // before the loss is seen, the port still counts as open
    QCOMPARE(child<QLabel>(&d, "statusLabel")->text(),
             QStringLiteral("Write failed: Device disconnected"));
    QCOMPARE(prompter.calls().size(), 0);
}

void ConfigDiffTest::exportWritesThePlainReport()
{
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigDiffDialog d(&rig.link);
    fetch(d, rig);

    QTemporaryDir dir;
    const QString txt = dir.filePath("report.txt");
    // The answer is set before the click because the export asks for the file name while the click
    // is being handled.
    prompter.answerText(txt);
    click(&d, "exportButton");
    // One call asks for the name and the other reports the result.
    QCOMPARE(prompter.calls().size(), 2);
    const ScriptedPrompter::Call ask = prompter.calls()[0];
    QCOMPARE(ask.kind, ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(ask.title, QStringLiteral("Export Diff Report"));
    // The suggested name carries the current date and time, so only its shape can be checked.
    QVERIFY2(QRegularExpression("^config_diff_\\d{8}_\\d{6}\\.txt$").match(ask.value).hasMatch(),
             qPrintable(ask.value));
    QCOMPARE(ask.filter, QStringLiteral("Text Files (*.txt);;HTML Files (*.html)"));
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Export Complete"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Diff report saved to:\n") + txt);

    const QString report = readAll(txt);
    QStringList lines = report.split('\n');
    QVERIFY(lines.size() > 2 && lines[1].startsWith(QStringLiteral("Generated: ")));
    // The prefix is 11 characters long, so mid(11) leaves just the date. It must parse before the
    // next step replaces it with fixed text for the full comparison.
    QVERIFY2(QDateTime::fromString(lines[1].mid(11), Qt::TextDate).isValid(), qPrintable(lines[1]));
    lines[1] = QStringLiteral("Generated: <when>");
    QCOMPARE(lines.join('\n'),
             QStringLiteral("Configuration Diff Report\n"
                            "Generated: <when>\n")
                 + QString(51, '=') + QStringLiteral("\n\nRUNNING CONFIG:\n")
                 + DiffReport::exampleRunningConfig() + QStringLiteral("\n\nSTARTUP CONFIG:\n")
                 + DiffReport::exampleStartupConfig()
                 + QStringLiteral("\n\nDIFFERENCES:\n"
                                  "+  switchport access vlan 10\n"
                                  "+  description P2 - Trunk Port\n"
                                  "+  switchport mode trunk\n"
                                  "-  switchport access vlan 1\n"
                                  "-  description P2\n"
                                  "\n"));

    // Any name gets the same plain text, and no extension is added.
    const QString html = dir.filePath("report.html");
    prompter.answerText(html);
    click(&d, "exportButton");
    QStringList htmlLines = readAll(html).split('\n');
    htmlLines[1] = QStringLiteral("Generated: <when>");
    QCOMPARE(htmlLines, lines);
    // The directory listing is sorted by name, and would also reveal a report.html.txt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ "report.html", "report.txt" }));

    prompter.answerCancel();
    click(&d, "exportButton");
    // Two exports made two calls each; the cancelled one adds only the file question, 2 + 2 + 1 =
    // 5, with no message after it.
    QCOMPARE(prompter.calls().size(), 5);
}

void ConfigDiffTest::exportFailures()
{
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigDiffDialog d(&rig.link);
    fetch(d, rig);
    QTemporaryDir dir;

    // The export must not create the folders that are missing from the path.
    const QString missing = dir.filePath("no/such/folder/report.txt");
    prompter.answerText(missing);
    click(&d, "exportButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Export Failed"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not write file: ") + missing);

    // Under a file-size limit, as on a full disk: a new report is not made, and an earlier
    // one stays byte for byte.
    const QString earlier = dir.filePath("earlier.txt");
    prompter.answerText(earlier);
    click(&d, "exportButton");
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Export Complete"));
    const QString before = readAll(earlier);
    // The report has to be larger than the 64-byte limit used below, or the limited exports would
    // succeed.
    QVERIFY(before.size() > 64);
    const QString limited = dir.filePath("limited.txt");
    for (const QString &target : { limited, earlier }) {
        prompter.answerText(target);
        {
            // The inner block ends the limit before the results are examined.
            FileSizeLimit limit(64);
            QVERIFY(limit.isActive());
            click(&d, "exportButton");
        }
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Export Failed"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Could not write file: ") + target);
    }
    QVERIFY(!QFile::exists(limited));
    QCOMPARE(readAll(earlier), before);
    // Hidden files are listed too, so a temporary file left behind by a failed export would show
    // up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "earlier.txt" });
    // The one information message belongs to the export made without a limit; the three failures
    // must add none.
    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Information), 1);
}

KESTRUNE_TEST_MAIN(ConfigDiffTest)
#include "tst_configdiff.moc"
