// The history rules, checked through what previousCommand/nextCommand return.

#include <QTest>

#include "console/commandhistory.h"
#include "testmain.h"

// rules_data() builds the rows and rules() replays each one on a new CommandHistory, so no row
// sees the position or the entries left by another.
class TestCommandHistory : public QObject
{
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
};

// A script is a list of steps: "+text" records text, "<" is previousCommand(),
// ">" is nextCommand(), "0" is resetIndex(). The answers of "<" and ">" are collected.
void TestCommandHistory::rules_data()
{
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("entries");

    // After these three the position is past the newest entry, so a first "<" answers c and a
    // first ">" an empty text.
    const QStringList abc{ "+a", "+b", "+c" };

    QTest::newRow("empty history gives empty texts")
        << 100 << QStringList{ "<", ">", "<" } << QStringList{ "", "", "" } << QStringList{};
    // Stepping back stops at a, so the fourth "<" answers a again; forward gives b and c, then
    // empty texts, with no wrap to the oldest.
    QTest::newRow("back to the oldest and stay, forward past the newest")
        << 100 << abc + QStringList{ "<", "<", "<", "<", ">", ">", ">", ">" }
        << QStringList{ "c", "b", "a", "a", "b", "c", "", "" } << QStringList{ "a", "b", "c" };
    QTest::newRow("next before stepping gives nothing")
        << 100 << abc + QStringList{ ">", "<" } << QStringList{ "", "c" }
        << QStringList{ "a", "b", "c" };
    QTest::newRow("reset starts again at the newest")
        << 100 << abc + QStringList{ "<", "<", "0", "<" } << QStringList{ "c", "b", "c" }
        << QStringList{ "a", "b", "c" };
    // The two "<" leave the position on b. Had a blank line reset it, the ">" would answer an
    // empty text instead of c.
    QTest::newRow("blank lines are not recorded and keep the position")
        << 100 << abc + QStringList{ "<", "<", "+   ", "+", "+\t", ">" }
        << QStringList{ "c", "b", "c" } << QStringList{ "a", "b", "c" };
    // The repeat adds no entry but still moves the position from show version to past the newest,
    // so the last "<" answers show clock.
    QTest::newRow("repeat of the newest is stored once and resets the position")
        << 100 << QStringList{ "+show version", "+show clock", "<", "<", "+show clock", "<" }
        << QStringList{ "show clock", "show version", "show clock" }
        << QStringList{ "show version", "show clock" };
    QTest::newRow("repeat test is exact: case and blanks count")
        << 100 << QStringList{ "+show version", "+show version ", "+Show version" }
        << QStringList{} << QStringList{ "show version", "show version ", "Show version" };
    QTest::newRow("an older repeat is stored again")
        << 100 << QStringList{ "+a", "+b", "+a" } << QStringList{} << QStringList{ "a", "b", "a" };
    QTest::newRow("lines are kept as typed")
        << 100 << QStringList{ "+  show ip int brief  ", "<" }
        << QStringList{ "  show ip int brief  " } << QStringList{ "  show ip int brief  " };
    // With the position on a, recording d moves it past d: the ">" has nothing to give and the "<"
    // answers d, not a neighbour of a.
    QTest::newRow("recording resets the position")
        << 100 << abc + QStringList{ "<", "<", "<", "+d", ">", "<" } << QStringList{ "c", "b", "a", "", "d" }
        << QStringList{ "a", "b", "c", "d" };

    QStringList many;
    QStringList kept;
    for (int i = 1; i <= 101; ++i) {
        many << QStringLiteral("+cmd %1").arg(i);
        // cmd 1 is the one entry that 101 lines push out of a history of 100.
        if (i > 1)
            kept << QStringLiteral("cmd %1").arg(i);
    }
    QTest::newRow("101 lines keep the newest 100")
        << 100 << many + QStringList{ "<" } << QStringList{ "cmd 101" } << kept;
    // With room for two, "+c" drops a; b is then the oldest, and the third "<" stays on it.
    QTest::newRow("the oldest kept entry is the end of the road")
        << 2 << QStringList{ "+a", "+b", "+c", "<", "<", "<" } << QStringList{ "c", "b", "b" }
        << QStringList{ "b", "c" };
}

void TestCommandHistory::rules()
{
    QFETCH(int, maxSize);
    QFETCH(QStringList, script);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, entries);

    CommandHistory history(nullptr, maxSize);
    QStringList got;
    for (const QString &step : script) {
        // Just the marker is cut off, so blanks around the text reach addCommand() unchanged and a
        // bare "+" passes an empty string.
        if (step.startsWith(u'+'))
            history.addCommand(step.mid(1));
        else if (step == u"<")
            got << history.previousCommand();
        else if (step == u">")
            got << history.nextCommand();
        else
            history.resetIndex();
    }
    QCOMPARE(got, answers);
    QCOMPARE(history.entries(), entries);
}

KESTRUNE_TEST_MAIN(TestCommandHistory)
#include "tst_commandhistory.moc"
