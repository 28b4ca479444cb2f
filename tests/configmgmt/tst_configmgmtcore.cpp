// Backup files, the line comparison, the diff report, the template store and the firmware
// command lines, without widgets.
#include "configmgmt/backupfiles.h"
#include "configmgmt/configtemplates.h"
#include "configmgmt/diffreport.h"
#include "configmgmt/firmwarecommands.h"
#include "common/linecompare.h"
#include "common/textfile.h"
#include "filesizelimit.h"
#include "programfiles.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kestrune::testkit::FileSizeLimit;
using kestrune::testkit::modeOf;
using kestrune::testkit::readAll;

namespace {

// A fixed moment makes every stamped text predictable: 20240115_143005 in file names and Mon Jan
// 15 14:30:05 2024 inside the files. It is built from local date and time, so the texts hold in
// any time zone.
const QDateTime kWhen(QDate(2024, 1, 15), QTime(14, 30, 5));

// Turns each entry into its text with a two-character marker: plus for the first text only, minus
// for the second only, two blanks for both. The tables below can then be written as plain strings,
// and a failure prints readable lines.
QStringList marked(const QList<LineCompare::MarkedLine> &lines)
{
    QStringList out;
    for (const LineCompare::MarkedLine &l : lines)
        out << LineCompare::markedText(l);
    return out;
}

// Gives a one-byte file a chosen modification time. A failing check returns from this helper only,
// not from the test that called it.
void touch(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The file is closed and opened again before its time is set, because a buffered write flushed
    // later would move the time to now. ReadWrite keeps the byte already written, where WriteOnly
    // would truncate it.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

// Each _data slot fills the table for the slot of the same name, which then runs once per row. The
// class is defined in a .cpp file, so its moc output is included at the end.
class ConfigMgmtCoreTest : public QObject
{
    Q_OBJECT
private slots:
    void membership_data();
    void membership();
    void examplesGiveTheFiveLines();
    void inOrder_data();
    void inOrder();
    void inOrderIsAShortestScript();

    void backupContent_data();
    void backupContent();
    void backupNameAndCommands();
    void backupListing();
    void backupSettingsDefaultsAndRoundTrip();
    void failedWriteLeavesTheOlderFileWhole();

    void reportBytes();

    void builtInTemplatesStoredByteForByte();
    void templateEditing();

    void firmwareCommands_data();
    void firmwareCommands();
    void logLineIsEscaped();
};

// The comparison asks of each line only whether it occurs anywhere in the other text. Position
// therefore plays no part, and the result is grouped by side instead of following either text.
void ConfigMgmtCoreTest::membership_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("equal") << "a\nb" << "a\nb" << true << QStringList();
    QTest::newRow("markup kept as text") << "deny ip any host <10.0.0.1> & log" << "" << true
                                         << QStringList{ "+ deny ip any host <10.0.0.1> & log" };
    // A comment needs its bang in the first column; an indented one is ordinary text and keeps its
    // two blanks after the marker.
    QTest::newRow("blank then bang kept") << "  ! note" << "x" << true
                                          << QStringList{ "+   ! note", "- x" };
    // Lines made of blanks or tabs alone count as blank, and comments are skipped on both sides,
    // so the second text's comment gives no minus line.
    QTest::newRow("comments and blanks skipped") << "! one\n!\n   \n\t\nkeep" << "! two" << true
                                                 << QStringList{ "+ keep" };
    // A line missing from the other text is listed at each of its occurrences, here the first and
    // the third line.
    QTest::newRow("repeated line each time") << "dup\nkeep\ndup" << "keep" << true
                                             << QStringList{ "+ dup", "+ dup" };
    QTest::newRow("moved line not listed") << "a\nb\nc" << "c\na\nb" << true << QStringList();
    // Lines are compared exactly: neither letter case nor trailing blanks are evened out.
    QTest::newRow("case and trailing blank count") << "Vlan 1 " << "vlan 1" << true
                                                   << QStringList{ "+ Vlan 1 ", "- vlan 1" };
    QTest::newRow("plus lines first") << "x\ny" << "z\nx" << true << QStringList{ "+ y", "- z" };
    // A text ending in a newline splits into one more, empty, line. With nothing skipped that part
    // is listed too, as a bare plus marker.
    QTest::newRow("nothing skipped keeps empty parts") << "!\n" << "x" << false
                                                       << QStringList{ "+ !", "+ ", "- x" };
}

void ConfigMgmtCoreTest::membership()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, skip);
    QFETCH(QStringList, expected);
    const auto rule = skip ? LineCompare::Skip::BlankAndComment : LineCompare::Skip::Nothing;
    QCOMPARE(marked(LineCompare::byMembership(first, second, rule)), expected);
}

void ConfigMgmtCoreTest::examplesGiveTheFiveLines()
{
    const QString running = DiffReport::exampleRunningConfig();
    const QString startup = DiffReport::exampleStartupConfig();
    // Splitting keeps the empty part after a final newline, so a newline added to the end of
    // either example would raise its count to 14. The third check guards the running text against
    // that directly.
    QCOMPARE(LineCompare::splitLines(running).size(), 13);
    QCOMPARE(LineCompare::splitLines(startup).size(), 13);
    QVERIFY(!running.endsWith(QLatin1Char('\n')));

    using LineCompare::Side;
    // These texts carry no marker, so the single leading blank is the indentation of the
    // configuration line. Running is passed first, which makes its lines FirstOnly.
    const QList<LineCompare::MarkedLine> expected = {
        { Side::FirstOnly, QStringLiteral(" switchport access vlan 10") },
        { Side::FirstOnly, QStringLiteral(" description P2 - Trunk Port") },
        { Side::FirstOnly, QStringLiteral(" switchport mode trunk") },
        { Side::SecondOnly, QStringLiteral(" switchport access vlan 1") },
        { Side::SecondOnly, QStringLiteral(" description P2") },
    };
    QCOMPARE(LineCompare::byMembership(running, startup, LineCompare::Skip::BlankAndComment),
             expected);
}

// Unlike the membership comparison, this one yields a whole script: lines of both texts in order,
// with the shared ones included once.
void ConfigMgmtCoreTest::inOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("equal") << "a\nb" << "a\nb" << QStringList{ "  a", "  b" };
    // An empty text still splits into one empty line, which both sides share here. In the next row
    // it stands on the first side only and so gets a plus.
    QTest::newRow("both empty") << "" << "" << QStringList{ "  " };
    QTest::newRow("first empty") << "" << "x" << QStringList{ "+ ", "- x" };
    // The sign names the side, not the direction of a change. A line added in the second text gets
    // a minus, and one removed from the first gets a plus.
    QTest::newRow("added at the start") << "b\nc" << "a\nb\nc" << QStringList{ "- a", "  b", "  c" };
    QTest::newRow("added at the end") << "a\nb" << "a\nb\nc" << QStringList{ "  a", "  b", "- c" };
    QTest::newRow("removed at the start") << "a\nb\nc" << "b\nc" << QStringList{ "+ a", "  b", "  c" };
    QTest::newRow("removed at the end") << "a\nb\nc" << "a\nb" << QStringList{ "  a", "  b", "+ c" };
    // Membership sees nothing here: the added line exists elsewhere.
    QTest::newRow("added beside an identical line")
        << "interface Gi1/8\n shutdown\ninterface Gi1/4"
        << "interface Gi1/8\n shutdown\ninterface Gi1/4\n shutdown"
        << QStringList{ "  interface Gi1/8", "   shutdown", "  interface Gi1/4", "-  shutdown" };
    // Where a line was replaced, the first text's version comes before the second's, so the order
    // within a change is fixed.
    QTest::newRow("changed line: first's side first") << "a\nold\nc" << "a\nnew\nc"
                                                       << QStringList{ "  a", "+ old", "- new", "  c" };
    // The longest common run in order is a, b. The line c cannot be matched as well, so it is
    // listed once for each side, at the place where that side has it.
    QTest::newRow("moved line listed twice") << "a\nb\nc" << "c\na\nb"
                                             << QStringList{ "- c", "  a", "  b", "+ c" };
    // Text that differs only by escaping counts as different; nothing is decoded before comparing.
    QTest::newRow("markup kept as text") << "<name>R&amp;D</name>\n<a>" << "<name>R&D</name>\n<a>"
                                         << QStringList{ "+ <name>R&amp;D</name>", "- <name>R&D</name>",
                                                         "  <a>" };
}

void ConfigMgmtCoreTest::inOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    QCOMPARE(marked(LineCompare::inOrder(first, second)), expected);
}

// Random small texts over a few repeating lines: the script keeps both texts' lines in order
// and its length equals the one a plain dynamic-programming comparison finds.
void ConfigMgmtCoreTest::inOrderIsAShortestScript()
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which is well defined and wanted here. The value
        // returned comes from bits 16 to 30, as the low bits of such a generator repeat after
        // short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 2000; ++round) {
        QStringList a, b;
        // One to four different letters over at most 11 lines force many repeats, which is where a
        // comparison has several equally long matches to choose from.
        const int alphabet = 1 + int(next() % 4);
        for (int n = int(next() % 12); n > 0; --n)
            a << QString(QChar('a' + int(next() % alphabet)));
        for (int n = int(next() % 12); n > 0; --n)
            b << QString(QChar('a' + int(next() % alphabet)));
        const QString first = a.join(QLatin1Char('\n'));
        const QString second = b.join(QLatin1Char('\n'));
        // The expected lines come from splitLines, not from a and b. When a count of zero leaves a
        // list empty, the joined text is empty yet still splits into one line.
        const QStringList la = LineCompare::splitLines(first);
        const QStringList lb = LineCompare::splitLines(second);

        // Entry i, j holds the length of the longest common subsequence of la from i on and lb
        // from j on. The extra row and column stay zero for an exhausted text, and filling from
        // the end means each entry finds its neighbours ready. For la = a, b and lb = b, the entry
        // at 1, 0 becomes 1 and is carried to 0, 0.
        QList<QList<int>> lcs(la.size() + 1, QList<int>(lb.size() + 1, 0));
        for (int i = int(la.size()) - 1; i >= 0; --i)
            for (int j = int(lb.size()) - 1; j >= 0; --j)
                lcs[i][j] = la.at(i) == lb.at(j) ? lcs[i + 1][j + 1] + 1
                                                  : qMax(lcs[i + 1][j], lcs[i][j + 1]);

        // Leaving out the SecondOnly entries must give back the first text, and leaving out the
        // FirstOnly ones the second. That proves no line was lost, invented or moved.
        QStringList gotA, gotB;
        int both = 0;
        for (const LineCompare::MarkedLine &l : LineCompare::inOrder(first, second)) {
            if (l.side != LineCompare::Side::SecondOnly)
                gotA << l.text;
            if (l.side != LineCompare::Side::FirstOnly)
                gotB << l.text;
            // Adds 1 for a shared line. The script has la.size() + lb.size() - both entries, so it
            // is shortest exactly when both is as large as possible: a, b, c against c, a, b share
            // two lines, giving 3 + 3 - 2 = 4 entries.
            both += l.side == LineCompare::Side::Both;
        }
        // Names the two texts in the failure message, since the round alone would not tell what
        // went wrong.
        const QString what = first + QStringLiteral(" | ") + second;
        QVERIFY2(gotA == la && gotB == lb, qPrintable(what));
        QVERIFY2(both == lcs[0][0], qPrintable(what));
    }
}

void ConfigMgmtCoreTest::backupContent_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("startup");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("sections");

    // The line under each section heading depends on the connection only, and is the same for both
    // sections.
    const QString offline = QStringLiteral("! (Not connected - placeholder config)\n");
    const QString online = QStringLiteral("! (Config would be captured from serial response)\n");
    const QString run = QStringLiteral("!### RUNNING-CONFIG ###\n");
    const QString start = QStringLiteral("!### STARTUP-CONFIG ###\n");
    QTest::newRow("both offline") << true << true << false
                                  << run + offline + "!\n" + start + offline;
    QTest::newRow("both connected") << true << true << true << run + online + "!\n" + start + online;
    // The bare bang line closes the running section even when no startup section follows. The
    // startup section has no such line after it.
    QTest::newRow("running only") << true << false << true << run + online + "!\n";
    QTest::newRow("startup only") << false << true << false << start + offline;
    // With both sections off, the file consists of the header alone.
    QTest::newRow("neither") << false << false << true << QString();
}

void ConfigMgmtCoreTest::backupContent()
{
    QFETCH(bool, running);
    QFETCH(bool, startup);
    QFETCH(bool, connected);
    QFETCH(QString, sections);
    // The header is the same in every row, connected or not, and takes its date from the time
    // passed in, not from the clock.
    const QString header = QStringLiteral("! Drovane Configuration Backup\n"
                                          "! Hostname: Drovane-Switch\n"
                                          "! Date: Mon Jan 15 14:30:05 2024\n"
                                          "! Tool: Drovane-Tools by Talnor Systems\n"
                                          "!\n");
    // Both flags are set explicitly because a default Sections has both switched on.
    BackupFiles::Sections s;
    s.running = running;
    s.startup = startup;
    QCOMPARE(BackupFiles::content(s, connected, kWhen), header + sections);
}

void ConfigMgmtCoreTest::backupNameAndCommands()
{
    // The name is stamped to the second, without separators inside date or time, so 14:30:05
    // becomes 143005. The folder is only joined in front; it need not exist for this.
    QCOMPARE(BackupFiles::filePath(QStringLiteral("/srv/backups"), kWhen),
             QStringLiteral("/srv/backups/Drovane-Switch_config_20240115_143005.txt"));
    // Left at its defaults, Sections asks for both configurations. The running one comes first, in
    // the same order as the sections of the backup file.
    BackupFiles::Sections s;
    QCOMPARE(BackupFiles::consoleLines(s),
             QStringList({ "show running-config", "show startup-config" }));
    s.running = false;
    QCOMPARE(BackupFiles::consoleLines(s), QStringList{ "show startup-config" });
    s.startup = false;
    QVERIFY(BackupFiles::consoleLines(s).isEmpty());
}

void ConfigMgmtCoreTest::backupListing()
{
    QTemporaryDir dir;
    // Starting a day back keeps all four times in the past, including the latest at 180 seconds
    // after the base.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    touch(dir.filePath("old.txt"), base);
    touch(dir.filePath("other-tool.cfg"), base.addSecs(60));
    touch(dir.filePath("newest.txt"), base.addSecs(120));
    // The most recent file of all, so it would head the list if the extension were not checked.
    touch(dir.filePath("session.log"), base.addSecs(180));
    // A folder whose name ends in .txt must not be taken for a backup.
    QVERIFY(QDir(dir.path()).mkdir("folder.txt"));

    // Newest first. Sorting by name would put old.txt before other-tool.cfg, so this order can
    // only come from the times. Any .txt or .cfg name is accepted, without the prefix that backups
    // are given.
    QCOMPARE(BackupFiles::list(dir.path()),
             QStringList({ "newest.txt", "other-tool.cfg", "old.txt" }));
    QVERIFY(BackupFiles::list(dir.filePath("missing")).isEmpty());
    // A QDir made from an empty path means the working directory, so this case must not end up
    // listing whatever lies there.
    QVERIFY(BackupFiles::list(QString()).isEmpty());
}

void ConfigMgmtCoreTest::backupSettingsDefaultsAndRoundTrip()
{
    QTemporaryDir dir;
    // An INI file in the temporary folder keeps the test away from the user's real settings.
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    // Loading from a store without any keys has to give the defaults: every 60 minutes or other
    // units as stored, switched off, with both sections included.
    BackupFiles::Settings s = BackupFiles::loadSettings(store);
    QCOMPARE(s.folder, QDir::homePath() + "/Drovane-Backups");
    QCOMPARE(s.interval, 60);
    QVERIFY(!s.enabled);
    QVERIFY(s.includeRunning && s.includeStartup);

    // The values follow the member order: folder, interval, enabled, includeRunning,
    // includeStartup. The last three are all bool, so reordering the members would still compile
    // and silently swap their meaning here.
    s = { QStringLiteral("/x/y"), 15, true, false, true };
    BackupFiles::saveSettings(store, s);
    // Writes pending changes to the file before a second object opens it.
    store.sync();
    QSettings again(dir.filePath("s.ini"), QSettings::IniFormat);
    // Reads the key directly. Renaming it in both load and save would still pass a round trip, but
    // would lose the settings people have already stored.
    QCOMPARE(again.value("ConfigBackup/backupFolder").toString(), QStringLiteral("/x/y"));
    const BackupFiles::Settings back = BackupFiles::loadSettings(again);
    QCOMPARE(back.interval, 15);
    QVERIFY(back.enabled && !back.includeRunning && back.includeStartup);
}

void ConfigMgmtCoreTest::failedWriteLeavesTheOlderFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QVERIFY(TextFile::write(path, "complete\n"));
    QCOMPARE(readAll(path), QByteArray("complete\n"));

    // A file-size limit makes the write itself fail, as a full disk does: the older file
    // stays byte for byte, a new one is not made, and nothing is left beside them.
    QString error;
    // Both start as true, so the checks below pass only if each write really returned false.
    bool replaced = true;
    bool created = true;
    {
        // Four bytes is less than the 23 of the new text, so neither write can complete. The older
        // file, 9 bytes long, is itself over the limit, which shows that even its old content
        // could not be written back.
        FileSizeLimit limit(4);
        QVERIFY(limit.isActive());
        replaced = TextFile::write(path, "longer than four bytes\n", &error);
        created = TextFile::write(dir.filePath("new.txt"), "longer than four bytes\n");
    }
    QVERIFY(!replaced);
    QVERIFY(!error.isEmpty());
    QVERIFY(!created);
    QCOMPARE(readAll(path), QByteArray("complete\n"));
    // Hidden files are included so that a leftover temporary file would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "report.txt" });

    QVERIFY(!TextFile::write(dir.filePath("no/such/folder/x.txt"), "x", &error));

    // A new file may be its owner's only; an existing one keeps its mode.
    const QString own = dir.filePath("own.txt");
    QVERIFY(TextFile::write(own, "a", nullptr, TextFile::Access::OwnerOnly));
    QCOMPARE(modeOf(own), 0600);
    // Mode 0640 differs from the 0600 that OwnerOnly gives a new file, so the check after the next
    // write shows which of the two was applied.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(TextFile::write(path, "again\n", nullptr, TextFile::Access::OwnerOnly));
    QCOMPARE(modeOf(path), 0640);

    // A pipe chosen as the target is written to, not replaced by a file.
    const QByteArray fifo = dir.filePath("pipe").toLocal8Bit();
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // The reader has to be there first, since opening a pipe for writing blocks until someone
    // reads. O_NONBLOCK in turn lets this open return without a writer, and the descriptor stays
    // open so the written bytes wait in the pipe.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QVERIFY(TextFile::write(QString::fromLocal8Bit(fifo), "through\n"));
    // Zero-filled and longer than the 8 bytes expected, so the content ends in a zero byte and can
    // be read as a string below.
    char got[16] = {};
    QCOMPARE(::read(reader, got, sizeof got), ssize_t(8));
    ::close(reader);
    QCOMPARE(QByteArray(got), QByteArray("through\n"));
    // The path must still be a pipe; a write that replaced its target by renaming would have left
    // a regular file.
    QVERIFY(!QFileInfo(QString::fromLocal8Bit(fifo)).isFile());
}

void ConfigMgmtCoreTest::reportBytes()
{
    // The texts go in exactly as given. Each configuration is followed by a newline and an empty
    // line, but the differences by a single newline, so a differences text that ends in its own
    // newline makes the report end with an empty line.
    const QString report = DiffReport::text(QStringLiteral("r1\nr2"), QStringLiteral("s1"),
                                            QStringLiteral("+ r2\n- s1"), kWhen);
    QCOMPARE(report, QStringLiteral("Configuration Diff Report\n"
                                    "Generated: Mon Jan 15 14:30:05 2024\n"
                                    "===================================================\n"
                                    "\n"
                                    "RUNNING CONFIG:\nr1\nr2\n\n"
                                    "STARTUP CONFIG:\ns1\n\n"
                                    "DIFFERENCES:\n+ r2\n- s1\n"));
    QCOMPARE(report.split('\n').at(2).size(), 51);
    QCOMPARE(DiffReport::suggestedFileName(kWhen), QStringLiteral("config_diff_20240115_143005.txt"));
}

void ConfigMgmtCoreTest::builtInTemplatesStoredByteForByte()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("t.ini");
    {
        // The block ends the store's life, and QSettings writes its changes out when destroyed,
        // before the file is opened again below.
        QSettings store(ini, QSettings::IniFormat);
        QCOMPARE(ConfigTemplates::loadOrCreate(store), ConfigTemplates::builtIns());
    }
    // The expected texts are written out here and not taken from builtIns(), so an accidental
    // change to a built-in template fails the test. The placeholders in braces are stored
    // unfilled.
    const struct { const char *name, *description, *category; QStringList commands; } rows[] = {
        { "Standard Access Port", "Basic access port with portfast", "Access Port",
          { "interface {interface}", " description {description}", " switchport mode access",
            " switchport access vlan {vlan}", " spanning-tree portfast", " no shutdown", "!" } },
        { "Standard Trunk Port", "802.1Q trunk allowing all VLANs", "Trunk Port",
          { "interface {interface}", " description {description}", " switchport mode trunk",
            " switchport trunk encapsulation dot1q", " switchport trunk allowed vlan all",
            " no shutdown", "!" } },
        { "Disabled Port", "Administratively shut down port", "Security",
          { "interface {interface}", " description DISABLED - Unused", " switchport mode access",
            " switchport access vlan 999", " shutdown", "!" } },
        { "Secure Access Port", "Access port with port-security", "Security",
          { "interface {interface}", " description {description}", " switchport mode access",
            " switchport access vlan {vlan}", " switchport port-security",
            " switchport port-security maximum 2", " switchport port-security violation restrict",
            " switchport port-security mac-address sticky", " spanning-tree portfast",
            " no shutdown", "!" } },
        { "Voice + Data Port", "Access port with voice VLAN for IP phones", "Access Port",
          { "interface {interface}", " description {description}", " switchport mode access",
            " switchport access vlan {vlan}", " switchport voice vlan {voice_vlan}",
            " spanning-tree portfast", " no shutdown", "!" } },
    };
    QSettings raw(ini, QSettings::IniFormat);
    // A QSettings array keeps its length under size and numbers its elements from 1, hence the i +
    // 1 in the key.
    QCOMPARE(raw.value("ConfigTemplates/size").toInt(), 5);
    for (int i = 0; i < 5; ++i) {
        const QString key = QStringLiteral("ConfigTemplates/%1/").arg(i + 1);
        QCOMPARE(raw.value(key + "name").toString(), QString::fromUtf8(rows[i].name));
        QCOMPARE(raw.value(key + "description").toString(), QString::fromUtf8(rows[i].description));
        QCOMPARE(raw.value(key + "category").toString(), QString::fromUtf8(rows[i].category));
        // The commands are stored as one string with newlines between them and none at the end.
        QCOMPARE(raw.value(key + "commands").toString(), rows[i].commands.join('\n'));
    }

    // A shorter list leaves no element of the longer one behind; an empty one counts as none.
    ConfigTemplates::save(raw, { ConfigTemplates::builtIns().at(2) });
    raw.sync();
    QCOMPARE(raw.value("ConfigTemplates/size").toInt(), 1);
    QVERIFY(!raw.contains("ConfigTemplates/2/name"));
    // An empty stored list is treated like a missing one: load returns nothing, and loadOrCreate
    // brings back the five built-in templates. Deleting every template therefore does not last
    // beyond the next loadOrCreate.
    ConfigTemplates::save(raw, {});
    QVERIFY(ConfigTemplates::load(raw).isEmpty());
    QCOMPARE(ConfigTemplates::loadOrCreate(raw).size(), 5);
}

void ConfigMgmtCoreTest::templateEditing()
{
    // Blanks and tabs around the name are removed, while the description stays as typed. All is
    // the filter word that matches every category, so it cannot be kept as a category of its own
    // and becomes Custom.
    const ConfigTemplate saved = ConfigTemplates::fromEditor(
        QStringLiteral("  Uplink \t"), QStringLiteral(" as typed "), QStringLiteral("a\nb"),
        QStringLiteral("All"));
    QCOMPARE(saved.name, QStringLiteral("Uplink"));
    QCOMPARE(saved.description, QStringLiteral(" as typed "));
    QCOMPARE(saved.category, QStringLiteral("Custom"));
    QCOMPARE(ConfigTemplates::fromEditor("x", "", "", "QoS").category, QStringLiteral("QoS"));

    // Two of one name: replacing and removing act on the first only.
    QList<ConfigTemplate> list = { { "A", "first", "1", "Custom" }, { "B", "", "", "Security" },
                                   { "A", "second", "2", "Custom" } };
    // The name is the key: an existing one is replaced where it stands, so the list keeps its
    // order and length. An unknown one, as C below, is appended.
    ConfigTemplates::upsert(list, { "A", "new", "n", "QoS" });
    QCOMPARE(list.at(0).description, QStringLiteral("new"));
    QCOMPARE(list.at(2).description, QStringLiteral("second"));
    ConfigTemplates::upsert(list, { "C", "", "", "Custom" });
    QCOMPARE(list.size(), 4);
    // Removing the first A moves the rest up by one, so the second A goes from index 2 to 1 with
    // its content unchanged.
    QVERIFY(ConfigTemplates::removeFirst(list, "A"));
    QCOMPARE(list.at(0).name, QStringLiteral("B"));
    QCOMPARE(list.at(1).description, QStringLiteral("second"));
    // One A is still in the list, but names are matched with their case, so nothing is removed and
    // the result is false.
    QVERIFY(!ConfigTemplates::removeFirst(list, "a"));

    const QList<ConfigTemplate> builtIns = ConfigTemplates::builtIns();
    QVERIFY(ConfigTemplates::filtered(builtIns, "QoS").isEmpty());
    // The two are Disabled Port and Secure Access Port.
    QCOMPARE(ConfigTemplates::filtered(builtIns, "Security").size(), 2);
    QCOMPARE(ConfigTemplates::filtered(builtIns, "All"), builtIns);
}

// The commands are built while the table is filled, so the test itself has nothing to do but
// compare two strings.
void ConfigMgmtCoreTest::firmwareCommands_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    using FirmwareCommands::Source;
    QTest::newRow("tftp") << FirmwareCommands::copyCommand(Source::Tftp, "10.1.1.5", "img.bin")
                          << "copy tftp://10.1.1.5/img.bin flash:";
    // The USB source already ends in a colon, so the file name follows it directly; only the TFTP
    // form puts a slash between them.
    QTest::newRow("usb0") << FirmwareCommands::copyCommand(Source::Usb, "usbflash0:", "img.bin")
                          << "copy usbflash0:img.bin flash:";
    QTest::newRow("usb1") << FirmwareCommands::copyCommand(Source::Usb, "usbflash1:", "img.bin")
                          << "copy usbflash1:img.bin flash:";
    // Input is put in as typed, blanks included; nothing is trimmed or quoted.
    QTest::newRow("blank kept") << FirmwareCommands::copyCommand(Source::Tftp, " 10.1.1.5", "a b")
                                << "copy tftp:// 10.1.1.5/a b flash:";
    QTest::newRow("percent not re-expanded")
        << FirmwareCommands::copyCommand(Source::Tftp, "%2", "x") << "copy tftp://%2/x flash:";
    QTest::newRow("verify") << FirmwareCommands::verifyCommand("img.bin")
                            << "verify /md5 flash:img.bin";
    // The order matters to the switch: enter configuration mode, set the boot image, leave, then
    // save. The block has no newline after its last line.
    QTest::newRow("boot block") << FirmwareCommands::bootBlock("img.bin")
                                << "configure terminal\nboot system flash:img.bin\nend\nwrite memory";
    // Joined with a bar so that the list fits a string column while its order and number of
    // entries still count.
    QTest::newRow("check version") << FirmwareCommands::checkVersionLines().join('|')
                                   << "show version|dir flash:";
}

void ConfigMgmtCoreTest::firmwareCommands()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void ConfigMgmtCoreTest::logLineIsEscaped()
{
    // The message is shown as rich text, so its markup characters must be escaped to appear
    // literally. The time gets its brackets and grey colour here, and the given colour applies to
    // the message only.
    QCOMPARE(FirmwareCommands::logHtml("10:00:00", "white", "flash:<b>x</b> & \"y\""),
             QStringLiteral("<span style='color: gray;'>[10:00:00]</span> <span style='color: white;'>"
                            "flash:&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;</span>"));
}

KESTRUNE_TEST_MAIN(ConfigMgmtCoreTest)
#include "tst_configmgmtcore.moc"
