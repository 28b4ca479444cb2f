// The ACL editor's model without a screen: names from typed answers, rules from the form
// and back, ordering and moves, the preview text and the interface binding.

#include "editors/aclmodel.h"
#include "testmain.h"

#include <QTest>

#include <limits>

// Runs the Acl functions on plain values and lists. Typed text enters as a RuleForm, becomes an
// AclEntry, joins a list ordered by sequence number and ends as configuration text. The
// table-driven slots take their rows from the matching _data slot, whose column names and types
// must agree with the QFETCH lines. Several slots start from the MGMT-ACCESS or WEB-SERVER list in
// exampleAcls(), so a change to those examples changes the results expected here.
class TestAclModel : public QObject
{
    Q_OBJECT

private slots:
    void nameFromAnswer_data();
    void nameFromAnswer();
    void entryFromForm_data();
    void entryFromForm();
    void editSplitsThePortText();
    void addKeepsAscendingOrder();
    void moves_data();
    void moves();
    void nextSequenceStaysInRange();
    void previewText();
    void bindingLines();
};

// Blanks turn into hyphens one for one, without trimming or merging: " acl 1" becomes "-ACL-1".
// Letters go to upper case.
void TestAclModel::nameFromAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("name");
    QTest::newRow("lower case with blank") << "web server" << "WEB-SERVER";
    QTest::newRow("leading blank") << " acl 1" << "-ACL-1";
    QTest::newRow("two blanks") << "  " << "--";
    QTest::newRow("already a name") << "MGMT-ACCESS" << "MGMT-ACCESS";
}

void TestAclModel::nameFromAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, name);
    QCOMPARE(Acl::nameFromAnswer(answer), name);
}

// An empty address means any, and a port match needs both operator and text. With only one of them
// the port stays empty, so no rule ends in a bare "eq".
void TestAclModel::entryFromForm_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("wantSource");
    QTest::addColumn<QString>("wantDestination");
    QTest::addColumn<QString>("wantPort");
    QTest::newRow("empty addresses give any") << "" << "" << "eq" << "80" << "any" << "any" << "eq 80";
    QTest::newRow("operator without port") << "10.0.0.1" << "any" << "eq" << "" << "10.0.0.1" << "any" << "";
    QTest::newRow("port without operator") << "any" << "10.0.0.2" << "" << "80" << "any" << "10.0.0.2" << "";
    // Blanks around the address survive, "host" passes as a plain word, and the two range bounds
    // stay one text behind the operator.
    QTest::newRow("typed as is") << " 10.0.0.1 " << "host" << "range" << "100 200"
                                 << " 10.0.0.1 " << "host" << "range 100 200";
}

void TestAclModel::entryFromForm()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, op);
    QFETCH(QString, port);
    QFETCH(QString, wantSource);
    QFETCH(QString, wantDestination);
    QFETCH(QString, wantPort);
    Acl::RuleForm form;
    form.protocol = QStringLiteral("tcp");
    form.source = source;
    form.destination = destination;
    // Both sides get the same operator and port, so one wantPort column covers source and
    // destination.
    form.sourceOperator = op;
    form.sourcePortText = port;
    form.destinationOperator = op;
    form.destinationPortText = port;
    const AclEntry e = Acl::entryFromForm(form);
    QCOMPARE(e.source, wantSource);
    QCOMPARE(e.destination, wantDestination);
    QCOMPARE(e.sourcePort, wantPort);
    QCOMPARE(e.destinationPort, wantPort);
}

void TestAclModel::editSplitsThePortText()
{
    const AclEntry rule10 = Acl::exampleAcls().value(QStringLiteral("MGMT-ACCESS")).first();
    const Acl::RuleForm form = Acl::formFromEntry(rule10);
    QCOMPARE(form.sequence, 10);
    QCOMPARE(form.source, QStringLiteral("192.168.1.0"));
    QCOMPARE(form.sourceWildcard, QStringLiteral("0.0.0.255"));
    QCOMPARE(form.destination, QStringLiteral("any"));
    QCOMPARE(form.sourceOperator, QString());
    QCOMPARE(form.destinationOperator, QStringLiteral("eq"));
    QCOMPARE(form.destinationPortText, QStringLiteral("22"));

    AclEntry ranged = rule10;
    ranged.sourcePort = QStringLiteral("range 100 200");
    // The split falls at the first blank only: "range 100 200" gives "range" and "100 200". Both
    // bounds stay together and can be joined again unchanged.
    const Acl::RuleForm back = Acl::formFromEntry(ranged);
    QCOMPARE(back.sourceOperator, QStringLiteral("range"));
    QCOMPARE(back.sourcePortText, QStringLiteral("100 200"));
    // Edit then Add without a change gives the same rule.
    const AclEntry again = Acl::entryFromForm(back);
    QCOMPARE(again.sourcePort, ranged.sourcePort);
    QCOMPARE(Acl::entryCells(again), Acl::entryCells(ranged));
}

// The list starts as 10, 20, 30, 100. Rule 15 goes between 10 and 20 instead of to the end, and a
// second 10 is kept beside the first: a duplicate neither replaces a rule nor gets a new number.
void TestAclModel::addKeepsAscendingOrder()
{
    QList<AclEntry> rules = Acl::exampleAcls().value(QStringLiteral("MGMT-ACCESS"));
    AclEntry e;
    e.sequence = 15;
    Acl::addEntry(rules, e);
    e.sequence = 10;
    Acl::addEntry(rules, e);
    QList<int> order;
    for (const AclEntry &r : rules)
        order << r.sequence;
    // The extra parentheses keep the macro from taking the commas in the list as argument
    // separators.
    QCOMPARE(order, (QList<int>{10, 10, 15, 20, 30, 100}));
    QCOMPARE(Acl::nextSequence(15), 25);
}

// A move carries the rule's content to the next row while the sequence numbers stay with the
// positions, so the list remains ascending. Moving row 1 up puts "eq 443" under number 10 and "eq
// 22" under 20. The call returns the row to select afterwards, or -1 when nothing moved.
void TestAclModel::moves_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("ports");   // destination ports in list order afterwards
    QTest::addColumn<QList<int>>("numbers");

    const QStringList unchanged{"eq 22", "eq 443", "", ""};
    const QList<int> numbers{10, 20, 30, 100};
    QTest::newRow("up from row 1") << true << 1 << 0 << QStringList{"eq 443", "eq 22", "", ""} << numbers;
    QTest::newRow("down from row 0") << false << 0 << 1 << QStringList{"eq 443", "eq 22", "", ""} << numbers;
    QTest::newRow("up from row 0") << true << 0 << -1 << unchanged << numbers;
    QTest::newRow("down from the last row") << false << 3 << -1 << unchanged << numbers;
    // Row -1 must be refused before it is used as an index.
    QTest::newRow("no row") << true << -1 << -1 << unchanged << numbers;
}

void TestAclModel::moves()
{
    QFETCH(bool, up);
    QFETCH(int, row);
    QFETCH(int, selected);
    QFETCH(QStringList, ports);
    QFETCH(QList<int>, numbers);
    QList<AclEntry> rules = Acl::exampleAcls().value(QStringLiteral("MGMT-ACCESS"));
    QCOMPARE(up ? Acl::moveEntryUp(rules, row) : Acl::moveEntryDown(rules, row), selected);
    QStringList gotPorts;
    QList<int> gotNumbers;
    for (const AclEntry &r : rules) {
        gotPorts << r.destinationPort;
        gotNumbers << r.sequence;
    }
    QCOMPARE(gotPorts, ports);
    QCOMPARE(gotNumbers, numbers);
}

void TestAclModel::nextSequenceStaysInRange()
{
    // The usual step is 10, so top - 5 would pass the largest int. Signed overflow is undefined in
    // C++, hence the result stops at top.
    const int top = std::numeric_limits<int>::max();
    QCOMPARE(Acl::nextSequence(top), top);
    QCOMPARE(Acl::nextSequence(top - 5), top);
    // Equal neighbours: the numbers stay, the selection still moves.
    QList<AclEntry> rules(2);
    rules[0].sequence = rules[1].sequence = 10;
    rules[0].destinationPort = QStringLiteral("a");
    QCOMPARE(Acl::moveEntryDown(rules, 0), 1);
    QCOMPARE(rules[0].destinationPort, QStringLiteral("a"));
}

void TestAclModel::previewText()
{
    const AclMap acls = Acl::exampleAcls();
    // Rule lines start with one blank, and the last one ends in a newline too. The address any
    // takes no wildcard, and an empty port leaves no gap, as the icmp line shows.
    QCOMPARE(Acl::configText(QStringLiteral("MGMT-ACCESS"), acls.value(QStringLiteral("MGMT-ACCESS"))),
             QStringLiteral("ip access-list extended MGMT-ACCESS\n"
                            " 10 permit tcp 192.168.1.0 0.0.0.255 any eq 22\n"
                            " 20 permit tcp 192.168.1.0 0.0.0.255 any eq 443\n"
                            " 30 permit icmp 192.168.1.0 0.0.0.255 any\n"
                            " 100 deny ip any any log\n"));
    // A single host is an address with wildcard 0.0.0.0, never "host"; ports on both sides.
    AclEntry both = acls.value(QStringLiteral("WEB-SERVER")).first();
    // The source port belongs between the two addresses, so "gt 1023" must follow the first any
    // and not sit beside "eq 80".
    both.sourcePort = QStringLiteral("gt 1023");
    QCOMPARE(Acl::configText(QStringLiteral("WEB-SERVER"), {both}),
             QStringLiteral("ip access-list extended WEB-SERVER\n"
                            " 10 permit tcp any gt 1023 10.0.0.100 0.0.0.0 eq 80\n"));
    // A list without rules still gives its header line.
    QCOMPARE(Acl::configText(QStringLiteral("EMPTY"), {}),
             QStringLiteral("ip access-list extended EMPTY\n"));
}

// The lines form a complete session, from entering configuration mode to leaving it with end. They
// carry no leading blanks and no newlines.
void TestAclModel::bindingLines()
{
    QCOMPARE(Acl::bindingLines(QStringLiteral("Vlan10"), QStringLiteral("WEB-SERVER"),
                               QStringLiteral("out")),
             (QStringList{"configure terminal", "interface Vlan10",
                          "ip access-group WEB-SERVER out", "end"}));
}

KESTRUNE_TEST_MAIN(TestAclModel)
#include "tst_aclmodel.moc"
