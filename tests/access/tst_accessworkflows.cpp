// The management-IP, credentials, factory-reset, snake-test and web-UI workflows as plain
// values: their checks, boxes and timelines, step by step, against the texts the switch and
// the user must see.

#include "app/accessworkflows.h"
#include "testmain.h"
#include "timelinetext.h"

#include <QTest>

namespace {

using PS = ProvisioningSettings;

// Fixes the closing-text option for the whole suite, so an expected closing step has to spell out
// the message box as well: its title, a colon and the full text.
QStringList describe(const Timeline &t)
{
    return describeTimeline(t, ClosingText::WithBoxText);
}

// Builds one expected step in the form describe() returns, so echoed(500, "enable") gives "500
// echoed enable". The command goes in with the last arg() call, so a percent sign in it would not
// be taken for a placeholder.
QString echoed(int ms, const QString &line)
{
    return QStringLiteral("%1 echoed %2").arg(ms).arg(line);
}

// The snake-test pairs as the unit's wiring gives them, written out: interface, VLAN.
const QList<QPair<QString, int>> kSnakeRows = {
    { "GigabitEthernet1/8", 100 },  { "GigabitEthernet1/4", 100 },  { "GigabitEthernet1/6", 101 },
    { "GigabitEthernet2/3", 101 },  { "GigabitEthernet2/7", 102 },  { "GigabitEthernet1/7", 102 },
    { "GigabitEthernet1/9", 103 },  { "GigabitEthernet2/4", 103 },  { "GigabitEthernet2/1", 104 },
    { "GigabitEthernet1/10", 104 }, { "GigabitEthernet1/3", 105 },  { "GigabitEthernet2/6", 105 },
    { "GigabitEthernet2/12", 106 }, { "GigabitEthernet2/2", 106 },  { "GigabitEthernet2/8", 107 },
    { "GigabitEthernet2/5", 107 },  { "GigabitEthernet2/10", 108 }, { "GigabitEthernet2/13", 108 },
    { "GigabitEthernet2/9", 109 },  { "GigabitEthernet2/11", 109 }, { "GigabitEthernet2/16", 110 },
    { "GigabitEthernet2/15", 110 },
};

// Gives the four steps that setup and removal share; both tests append their own steps from 3500
// ms on. The password is written into the answer step, so both tests must pass Enable-Test2 to the
// timeline they check.
QStringList snakeOpening()
{
    // The bytes 0d 0a are a carriage return and line feed, sent before the first command. The
    // enable password is expected as an answer to the Password: prompt, not as an echoed command.
    return { QStringLiteral("0 raw 0d0a"), echoed(500, QStringLiteral("enable")),
             QStringLiteral("1500 answer Password: Enable-Test2"),
             echoed(2500, QStringLiteral("configure terminal")) };
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first, to
// supply the rows for the test of the same name. Renaming one of the two without the other breaks
// that link. Because Q_OBJECT stands in a source file, the generated moc file has to be included
// after the class.
class TestAccessWorkflows : public QObject
{
    Q_OBJECT

private slots:
    void managementAddress_data();
    void managementAddress();
    void managementPrefill_data();
    void managementPrefill();
    void managementTimelineAndTexts();
    void credentialsTimeline_data();
    void credentialsTimeline();
    void credentialsRefusals_data();
    void credentialsRefusals();
    void factoryResetBoxes();
    void factoryResetTypedWords_data();
    void factoryResetTypedWords();
    void factoryResetTimeline();
    void snakeTestChoice();
    void snakeTestSetupTimeline();
    void snakeTestRemovalTimeline();
    void webUiAddress_data();
    void webUiAddress();
    void webUiBoxes();
    void webUiLogin_data();
    void webUiLogin();
};

void TestAccessWorkflows::managementAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");   // empty: refused with "Invalid IP"
    // Covers both repairs in one row: the outer blanks go and each comma becomes a dot. An address
    // typed with commas is therefore accepted, not refused.
    QTest::newRow("commas and blanks") << " 10,1,2,3  " << "10.1.2.3";
    // This row and the next hold the two ends of the allowed range, 0 and 255 in every group. The
    // 300 and 256 rows then go over it in the first and the last group, so a check that skips
    // either end of the address fails.
    QTest::newRow("lowest") << "0.0.0.0" << "0.0.0.0";
    QTest::newRow("highest") << "255.255.255.255" << "255.255.255.255";
    QTest::newRow("first group over 255") << "300.1.2.3" << "";
    QTest::newRow("last group over 255") << "1.2.3.256" << "";
    QTest::newRow("three groups") << "10.1.2" << "";
    QTest::newRow("with a prefix length") << "10.1.2.3/24" << "";
    QTest::newRow("five groups") << "10.1.2.3.4" << "";
    // The value of the last group is 3 and so in range; the refusal depends on how the group is
    // written, not on its number.
    QTest::newRow("four digits") << "10.1.2.0003" << "";
    QTest::newRow("empty group") << "10..2.3" << "";
    // Digits of another script would pass \d and vanish from the console line.
    QTest::newRow("arabic-indic digit") << QStringLiteral("10.1.2.\u0663") << "";
}

void TestAccessWorkflows::managementAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    const QString normalised = ManagementIp::normalise(typed);
    // The check runs on the normalised text, as the two calls are meant to be chained. For a
    // refused row only the verdict is compared, so normalise() is free to return anything for bad
    // input as long as isValidAddress() rejects it.
    QCOMPARE(ManagementIp::isValidAddress(normalised), !address.isEmpty());
    if (!address.isEmpty())
        QCOMPARE(normalised, address);
}

void TestAccessWorkflows::managementPrefill_data()
{
    QTest::addColumn<QString>("switchIp");
    QTest::addColumn<QString>("snmpHost");
    QTest::addColumn<QString>("prefill");
    // Both sources are filled here, which proves the order of preference. The next rows empty them
    // one at a time, down to the built-in default, so the prefill is not empty in any of the three
    // cases.
    QTest::newRow("known address first") << "10.9.9.9" << "10.0.0.5" << "10.9.9.9";
    QTest::newRow("then the SNMP host") << "" << "10.0.0.5" << "10.0.0.5";
    QTest::newRow("then the default") << "" << "" << "192.168.1.1";
}

void TestAccessWorkflows::managementPrefill()
{
    QFETCH(QString, switchIp);
    QFETCH(QString, snmpHost);
    QFETCH(QString, prefill);
    QCOMPARE(ManagementIp::prefill(switchIp, snmpHost), prefill);
}

void TestAccessWorkflows::managementTimelineAndTexts()
{
    QCOMPARE(describe(ManagementIp::timeline(QStringLiteral("10.1.2.3"),
                                             ManagementIp::defaultMask())),
             (QStringList{ echoed(0, QStringLiteral("configure terminal")),
                           echoed(300, QStringLiteral("interface Vlan1")),
                           echoed(600, QStringLiteral("ip address 10.1.2.3 255.255.255.0")),
                           echoed(900, QStringLiteral("no shutdown")),
                           echoed(1200, QStringLiteral("end")) }));
    QCOMPARE(ManagementIp::addressLabel(),
             QStringLiteral("Enter the management IP address for the switch:\n\nThis will "
                            "configure Vlan1 with the specified IP\nand set it as the SNMP target."));
    QCOMPARE(ManagementIp::invalidText(),
             QStringLiteral("Please enter a valid IPv4 address (e.g. 192.168.1.1)."));
    QCOMPARE(ManagementIp::status(QStringLiteral("10.1.2.3"), QStringLiteral("255.255.0.0")),
             QStringLiteral("Configuring management IP: 10.1.2.3 255.255.0.0"));
    // The flag selects the scheme in the tool tip: true gives https, false gives http, with the
    // same address after it.
    QCOMPARE(ManagementIp::webUiToolTip(true, QStringLiteral("10.1.2.3")),
             QStringLiteral("Open https://10.1.2.3 in browser"));
    QCOMPARE(ManagementIp::webUiToolTip(false, QStringLiteral("10.1.2.3")),
             QStringLiteral("Open http://10.1.2.3 in browser"));
}

void TestAccessWorkflows::credentialsTimeline_data()
{
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("question");
    // Holds the opening configuration step, which both rows share.
    const QString user = QStringLiteral("0 echoed configure terminal");
    // A secret step has two halves around the bar: the line sent to the switch, then the line that
    // may be shown, with the password replaced by eight asterisks. The asterisks stay eight
    // whatever the password's length, so its length is not revealed either.
    const QString account = QStringLiteral(
        "300 secret username fieldtech privilege 15 secret Field-Pass1 | "
        "username fieldtech privilege 15 secret ********");
    // Without an enable password its step is left out altogether and end moves up to 600 ms. An
    // empty secret must not be sent as a command, and the question must not mention one.
    QTest::newRow("no enable password")
        << QString() << QStringList{ user, account, QStringLiteral("600 echoed end") }
        << QStringLiteral("This will configure the following on the switch:\n\n"
                          "  Username: fieldtech\n  Password: (from Credentials tab)\n\nProceed?");
    // The extra step takes the 600 ms slot and pushes end to 900 ms. The question gains one line
    // for it.
    QTest::newRow("with an enable password")
        << QStringLiteral("Enable-Pass2")
        << QStringList{ user, account,
                        QStringLiteral("600 secret enable secret Enable-Pass2 | "
                                       "enable secret ********"),
                        QStringLiteral("900 echoed end") }
        << QStringLiteral("This will configure the following on the switch:\n\n"
                          "  Username: fieldtech\n  Password: (from Credentials tab)\n"
                          "  Enable secret: (from Credentials tab)\n\nProceed?");
}

void TestAccessWorkflows::credentialsTimeline()
{
    QFETCH(QString, enable);
    QFETCH(QStringList, steps);
    QFETCH(QString, question);
    const QString user = QStringLiteral("fieldtech");
    QCOMPARE(describe(SwitchCredentials::timeline(user, QStringLiteral("Field-Pass1"), enable)),
             steps);
    // The question receives the user name and a flag that says whether there is an enable
    // password. No secret is handed over, so none can appear in the box.
    QCOMPARE(SwitchCredentials::questionText(user, !enable.isEmpty()), question);
}

void TestAccessWorkflows::credentialsRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QString>("named");   // empty: accepted
    QTest::addColumn<QString>("found");
    // Blanks are accepted in both secrets, while the same character in the user name is refused
    // further down. In the username command a blank would end the name, whereas the secret is the
    // last item on its line.
    QTest::newRow("all typeable, blanks in secrets")
        << "fieldtech" << "Field Pass 1" << "Enable Pass 2" << "" << "";
    QTest::newRow("no enable password") << "fieldtech" << "Field-Pass1" << "" << "" << "";
    QTest::newRow("umlaut in the password")
        << "fieldtech" << QStringLiteral("P\u00e4sswort1") << "" << "password"
        << "a character outside printable ASCII";
    QTest::newRow("blank in the user name")
        << "field tech" << "Field-Pass1" << "" << "user name" << "a blank";
    // On a Cisco console a question mark asks for help at once instead of being entered as text,
    // so the command would not arrive as written.
    QTest::newRow("help request in the enable password")
        << "fieldtech" << "Field-Pass1" << "ab?c" << "enable password" << "a \"?\"";
    // A line break would end the command in the middle of the password and send the rest as a
    // command of its own. It is reported with the same words as the umlaut, since both fall
    // outside the printable ASCII range.
    QTest::newRow("line break in the password")
        << "fieldtech" << "Field\nend" << "" << "password" << "a character outside printable ASCII";
}

void TestAccessWorkflows::credentialsRefusals()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, enable);
    QFETCH(QString, named);
    QFETCH(QString, found);
    // Each refused row has exactly one bad value, so the rows prove which field is named but not
    // which one wins when several are bad.
    const QString text = SwitchCredentials::invalidValueText(user, password, enable);
    if (named.isEmpty()) {
        // An empty result means that all three values may be sent. QString compares null and empty
        // as equal, so either form passes.
        QCOMPARE(text, QString());
        return;
    }
    QCOMPARE(text, QStringLiteral("The %1 cannot be typed into the switch's configuration: it "
                                  "contains %2.\n\nChange it and try again.")
                       .arg(named, found));
}

void TestAccessWorkflows::factoryResetBoxes()
{
    const MessageBoxSpec box = FactoryReset::confirmation();
    QCOMPARE(box.title, QStringLiteral("Factory Reset"));
    QCOMPARE(box.icon, MessageBoxSpec::Icon::Warning);
    QCOMPARE(box.text, QStringLiteral("<b>You are about to factory reset the switch.</b>"));
    QCOMPARE(box.informativeText,
             QStringLiteral("This will erase the startup configuration and reload the switch.\n\n"
                            "All configuration (VLANs, port settings, IP addresses, credentials) "
                            "will be permanently lost."));
    QCOMPARE(box.detailedText,
             QStringLiteral("The following commands will be sent:\n\n  enable\n  write erase\n"
                            "  \\n  (confirm)\n  reload\n  \\n  (confirm)"));
    // A failed QCOMPARE leaves the test function, so the size check also protects the at(0) calls
    // below from an index out of range. The other box tests rely on the same order.
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.buttons.at(0).text, QStringLiteral("Continue..."));
    QCOMPARE(box.buttons.at(0).role, MessageBoxSpec::Role::Accept);
    // The default is the cancel value and not index 0, the one listed button, so going on with the
    // reset takes a deliberate choice.
    QCOMPARE(box.defaultButton, MessageBoxSpec::CancelDefault);

    QCOMPARE(FactoryReset::typedTitle(), QStringLiteral("Confirm Factory Reset"));
    // The phrase shown here must stay the same as the one isConfirmed() accepts. If one changed
    // alone, the user would follow the instruction and still be told that the text did not match.
    QCOMPARE(FactoryReset::typedLabel(),
             QStringLiteral("<b style='color: #C0392B;'>THIS ACTION CANNOT BE UNDONE</b><br><br>"
                            "Type <b>FACTORY RESET</b> to confirm:"));
    QCOMPARE(FactoryReset::typedOkText(), QStringLiteral("Reset Switch"));
    QCOMPARE(FactoryReset::typedCancelText(), QStringLiteral("Cancel"));
    QCOMPARE(FactoryReset::cancelledText(),
             QStringLiteral("Factory reset was cancelled \u2014 confirmation text did not match."));
}

// Blanks around the phrase are forgiven; case, inner spacing and extra characters are not. An
// empty field counts as a refusal, so confirming without typing cannot start the reset.
void TestAccessWorkflows::factoryResetTypedWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("exact") << "FACTORY RESET" << true;
    QTest::newRow("blanks around") << "  FACTORY RESET  " << true;
    QTest::newRow("lower case") << "factory reset" << false;
    QTest::newRow("two blanks inside") << "FACTORY  RESET" << false;
    QTest::newRow("more after it") << "FACTORY RESET!" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAccessWorkflows::factoryResetTypedWords()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QCOMPARE(FactoryReset::isConfirmed(typed), confirmed);
}

void TestAccessWorkflows::factoryResetTimeline()
{
    QCOMPARE(describe(FactoryReset::timeline()),
             (QStringList{ QStringLiteral("0 raw 0d0a"), echoed(500, QStringLiteral("enable")),
                           echoed(1500, QStringLiteral("write erase")),
                           QStringLiteral("3000 raw 0d0a"), echoed(5000, QStringLiteral("reload")),
                           QStringLiteral("7000 questions within 3000: [yes/no]: -> no | "
                                          "[confirm] -> 0d0a (last)"),
                           QStringLiteral("8000 closing  (0) box Factory Reset: Factory reset "
                                          "commands sent.\n\nThe switch will erase its "
                                          "configuration and reboot.\nThis may take several "
                                          "minutes. The serial connection will be lost during "
                                          "reload.") }));
    QCOMPARE(FactoryReset::startStatus(),
             QStringLiteral("Performing factory reset \u2014 erasing config and reloading..."));
}

void TestAccessWorkflows::snakeTestChoice()
{
    const MessageBoxSpec box = SnakeTest::choice();
    QCOMPARE(box.title, QStringLiteral("Snake Test VLANs"));
    QCOMPARE(box.icon, MessageBoxSpec::Icon::Question);
    QCOMPARE(box.text, QStringLiteral("<b>Snake Test VLAN Configuration</b>"));
    QCOMPARE(box.informativeText,
             QStringLiteral("Configure VLANs 100-110 for copper port snake testing.\n\n"
                            "Ports paired by Drovane number (P1-P2, P4-P5, P6-P7, etc.):\n"
                            "  VLAN 100: P1 + P2 (Gi1/8 + Gi1/4)\n"
                            "  VLAN 101: P4 + P5 (Gi1/6 + Gi2/3)\n"
                            "  ... through ...\n"
                            "  VLAN 110: P22 + P23 (Gi2/16 + Gi2/15)\n\n"
                            "Choose Setup to create the configuration, or Remove to delete it."));
    QCOMPARE(box.detailedText, QString());
    QCOMPARE(box.buttons.size(), 2);
    // The enumerators Setup and Remove serve as indexes into the button list, so the order of the
    // buttons and the values of the enumerators must change together.
    QCOMPARE(box.buttons.at(SnakeTest::Setup).text, QStringLiteral("Setup"));
    QCOMPARE(box.buttons.at(SnakeTest::Setup).role, MessageBoxSpec::Role::Accept);
    QCOMPARE(box.buttons.at(SnakeTest::Remove).text, QStringLiteral("Remove"));
    // Remove carries the destructive role because it deletes configuration, which sets it apart
    // from Setup in the same box.
    QCOMPARE(box.buttons.at(SnakeTest::Remove).role, MessageBoxSpec::Role::Destructive);
}

void TestAccessWorkflows::snakeTestSetupTimeline()
{
    QStringList expected = snakeOpening();
    // Eleven VLANs take three steps of 500 ms each, so a round lasts 1500 ms. For k = 10 that
    // gives vlan 110 at 18500, SNAKE_PAIR_11 at 19000 and exit at 19500 ms. Pair names count from
    // 1, VLANs from 100.
    for (int k = 0; k <= 10; ++k) {
        expected << echoed(3500 + 1500 * k, QStringLiteral("vlan %1").arg(100 + k))
                 << echoed(4000 + 1500 * k, QStringLiteral("name SNAKE_PAIR_%1").arg(k + 1))
                 << echoed(4500 + 1500 * k, QStringLiteral("exit"));
    }
    // Starts at 20000 ms, which is 3500 + 11 * 1500, right after the last VLAN's exit. The VLANs
    // exist before a port is assigned to them. The table order matters, since each row's position
    // sets its time.
    for (int j = 0; j < kSnakeRows.size(); ++j) {
        expected << echoed(20000 + 1500 * j, QStringLiteral("interface ") + kSnakeRows.at(j).first)
                 << echoed(20500 + 1500 * j, QStringLiteral("switchport mode access"))
                 << echoed(21000 + 1500 * j, QStringLiteral("switchport access vlan %1")
                                                 .arg(kSnakeRows.at(j).second));
    }
    // The 22 interfaces fill 22 * 1500 ms, which puts end at 53000. Saving follows a second later,
    // and the closing message waits two more seconds for the write before it reports success.
    expected << echoed(53000, QStringLiteral("end")) << echoed(54000, QStringLiteral("write memory"))
             << QStringLiteral("56000 closing Snake test VLANs configured and saved. (5000) box "
                               "Snake Test VLANs: Snake test VLAN configuration complete.\n\n"
                               "VLANs 100-110 created with port pairs configured as access "
                               "ports.\n\nConnect patch cables between paired ports to test "
                               "connectivity.\nUse 'show vlan brief' and 'show interfaces status' "
                               "to verify.");
    const QStringList got = describe(SnakeTest::setupTimeline(QStringLiteral("Enable-Test2")));
    QCOMPARE(got, expected);
    // Checks the last port step against a time written out by hand, 21000 + 21 * 1500 = 52500, so
    // a row dropped from both the table and the timeline does not go unnoticed.
    QVERIFY(got.contains(echoed(52500, QStringLiteral("switchport access vlan 110"))));
    // Port 2/14 belongs to no pair and must stay untouched. This holds even if someone adds it to
    // the table above and to the product code alike.
    QVERIFY(!got.join(QLatin1Char('\n')).contains(QLatin1String("2/14")));
}

void TestAccessWorkflows::snakeTestRemovalTimeline()
{
    QStringList expected = snakeOpening();
    // Removal needs two steps for each port, so a round lasts 1000 ms. The ports go back to VLAN 1
    // before the VLANs are deleted, because on a Cisco switch an access port whose VLAN is gone
    // becomes inactive.
    for (int i = 0; i < kSnakeRows.size(); ++i) {
        expected << echoed(3500 + 1000 * i, QStringLiteral("interface ") + kSnakeRows.at(i).first)
                 << echoed(4000 + 1000 * i, QStringLiteral("switchport access vlan 1"));
    }
    // Starts at 3500 + 22 * 1000 = 25500 ms and deletes one VLAN every 500 ms. The last, 110, goes
    // at 30500, which leaves end at 31000.
    for (int n = 0; n <= 10; ++n)
        expected << echoed(25500 + 500 * n, QStringLiteral("no vlan %1").arg(100 + n));
    expected << echoed(31000, QStringLiteral("end")) << echoed(32000, QStringLiteral("write memory"))
             << QStringLiteral("34000 closing Snake test VLANs removed. (5000) box Snake Test "
                               "VLANs: Snake test VLAN configuration removed.\n\nVLANs 100-110 "
                               "deleted and ports returned to VLAN 1.");
    const QStringList got = describe(SnakeTest::removalTimeline(QStringLiteral("Enable-Test2")));
    QCOMPARE(got, expected);
    QVERIFY(got.contains(echoed(30500, QStringLiteral("no vlan 110"))));
    QVERIFY(!got.join(QLatin1Char('\n')).contains(QLatin1String("2/14")));
}

void TestAccessWorkflows::webUiAddress_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");   // empty: not a valid address
    QTest::newRow("https") << true << "192.168.1.1" << "https://192.168.1.1";
    QTest::newRow("http") << false << "192.168.1.1" << "http://192.168.1.1";
    // The colons of an IPv6 address would otherwise be read as the start of a port, so the host
    // needs brackets in the URL.
    QTest::newRow("ipv6 gets brackets") << true << "fe80::1" << "https://[fe80::1]";
    QTest::newRow("host name") << false << "ie3300-7.plant.local" << "http://ie3300-7.plant.local";
    // From here on the rows hold text that a URL parser could accept as more than a host: a port,
    // a user, a path. The field may supply the host alone, so each is refused instead of being cut
    // down to its valid part.
    QTest::newRow("no port from the field") << true << "192.168.1.1:8443" << "";
    QTest::newRow("no user from the field") << true << "admin@192.168.1.1" << "";
    QTest::newRow("no path from the field") << true << "192.168.1.1/level/15/exec" << "";
    QTest::newRow("no blank") << true << "192.168.1.1 x" << "";
}

void TestAccessWorkflows::webUiAddress()
{
    QFETCH(bool, https);
    QFETCH(QString, host);
    QFETCH(QString, url);
    const QUrl got = WebUi::address(https, host);
    // A refused host comes back as an invalid QUrl, which is the sign a caller has to test before
    // opening anything.
    QCOMPARE(got.isValid(), !url.isEmpty());
    if (url.isEmpty()) {
        // The refusal quotes the host exactly as typed, so the user can see what was wrong with
        // it.
        QCOMPARE(WebUi::invalidAddressStatus(host),
                 QStringLiteral("Cannot open the web UI: \"%1\" is not a valid address").arg(host));
        return;
    }
    QCOMPARE(got.toString(), url);
    // The opened message is built from the URL itself, so it shows the scheme and any brackets
    // that were added, not the bare field text.
    QCOMPARE(WebUi::openedStatus(got), QStringLiteral("Opened %1 in browser").arg(url));
}

void TestAccessWorkflows::webUiBoxes()
{
    const MessageBoxSpec unknown = WebUi::ipUnknown();
    QCOMPARE(unknown.title, QStringLiteral("IP Address Unknown"));
    QCOMPARE(unknown.icon, MessageBoxSpec::Icon::Warning);
    QCOMPARE(unknown.text, QStringLiteral("The switch management IP address is not known."));
    QCOMPARE(unknown.informativeText, QStringLiteral("Would you like to configure one now?"));
    QCOMPARE(unknown.detailedText, QString());
    QCOMPARE(unknown.buttons.size(), 1);
    QCOMPARE(unknown.buttons.at(0).text, QStringLiteral("Configure IP"));

    const MessageBoxSpec offer = WebUi::notAvailable();
    QCOMPARE(offer.title, QStringLiteral("Web UI Not Available"));
    QCOMPARE(offer.icon, MessageBoxSpec::Icon::Information);
    QCOMPARE(offer.text, QStringLiteral("The HTTP/HTTPS server is not enabled on this switch."));
    QCOMPARE(offer.informativeText,
             QStringLiteral("Would you like to enable it now?\n\n"
                            "Note: The switch must be in privileged exec mode (enable)."));
    // The box is made without a login, so the account line shows placeholders. The other commands
    // must match those webUiLogin() expects, in the same order; the bare line ending that opens
    // the timeline is not listed.
    QCOMPARE(offer.detailedText,
             QStringLiteral("The following commands will be sent:\n\n  enable\n  configure "
                            "terminal\n  ip http server\n  ip http secure-server\n  ip http "
                            "authentication local\n  username <user> privilege 15 secret "
                            "<password>\n  end\n  write memory\n  show ip http server status"));
    QCOMPARE(offer.buttons.size(), 1);
    QCOMPARE(offer.buttons.at(0).text, QStringLiteral("Enable Web Server"));
    QCOMPARE(offer.buttons.at(0).role, MessageBoxSpec::Role::Accept);
}

void TestAccessWorkflows::webUiLogin_data()
{
    QTest::addColumn<QString>("tabUser");
    QTest::addColumn<QString>("tabPassword");
    QTest::addColumn<QString>("accountName");
    QTest::addColumn<QString>("accountPassword");
    QTest::addColumn<QString>("line");       // the 5500 ms line; empty when refused
    QTest::addColumn<QString>("refusal");    // what the refusal names
    // The defaults are passed in by constant, but the expected lines spell out their values.
    // Changing a default therefore means changing the rows below too.
    const QString defaultName = PS::kDefaultAccountName;
    const QString defaultPassword = PS::kDefaultAccountPassword;
    QTest::newRow("the tab's user and password")
        << "fieldtech" << "Field-Pass1" << defaultName << defaultPassword
        << "username fieldtech privilege 15 secret Field-Pass1" << "";
    // User and password fall back separately: this row mixes the provisioning name with the tab's
    // password, and the next one does the reverse.
    QTest::newRow("empty user: the provisioning user")
        << "" << "Field-Pass1" << defaultName << defaultPassword
        << "username drovane-1 privilege 15 secret Field-Pass1" << "";
    QTest::newRow("empty password: the provisioning password")
        << "fieldtech" << "" << defaultName << defaultPassword
        << "username fieldtech privilege 15 secret Velmora-8605" << "";
    QTest::newRow("both empty: both settings")
        << "" << "" << defaultName << defaultPassword
        << "username drovane-1 privilege 15 secret Velmora-8605" << "";
    // A fallback replaces an empty field, not a bad one. The tab's password is refused here
    // although a usable provisioning password is at hand.
    QTest::newRow("the tab's password refused")
        << "fieldtech" << QStringLiteral("P\u00e4sswort1") << defaultName << defaultPassword << ""
        << "password";
    // The refusal names the setting the value came from, so the user looks in the right place:
    // "account name" for the provisioning value, where the credentials test says "user name" for a
    // typed one.
    QTest::newRow("a fallback name refused by its own name")
        << "" << "Field-Pass1" << "web admin" << defaultPassword << "" << "account name";
    QTest::newRow("a fallback password refused by its own name")
        << "" << "" << defaultName << "ab?c" << "" << "provisioning account password";
}

void TestAccessWorkflows::webUiLogin()
{
    QFETCH(QString, tabUser);
    QFETCH(QString, tabPassword);
    QFETCH(QString, accountName);
    QFETCH(QString, accountPassword);
    QFETCH(QString, line);
    QFETCH(QString, refusal);
    // Either empty field is enough to need the provisioning settings.
    QCOMPARE(WebUi::needsFallback(tabUser, tabPassword),
             tabUser.isEmpty() || tabPassword.isEmpty());
    // Of the four settings, the account name and password vary by row; the other two stay empty.
    const WebUi::Login login = WebUi::login(tabUser, tabPassword,
                                            { accountName, accountPassword, QString(), QString() });
    // Receives nothing but the login, yet must name the source of a bad value, so the login has to
    // carry where each part came from. The check comes before the timeline, and a refused row
    // returns without building one.
    const QString text = WebUi::invalidValueText(login);
    if (!refusal.isEmpty()) {
        QVERIFY2(text.startsWith(QStringLiteral("The %1 cannot be typed").arg(refusal)),
                 qPrintable(text));
        return;
    }
    QCOMPARE(text, QString());
    // Derives the masked line by keeping everything up to the last blank and adding the asterisks:
    // "username fieldtech privilege 15 secret " and then the mask. This works while the accepted
    // rows use passwords without blanks; with "Field Pass 1" the words "Field Pass" would stay in
    // the expected text.
    const QString shown = line.left(line.lastIndexOf(QLatin1Char(' ')) + 1) + QStringLiteral("********");
    // The account line is the one secret step; the rest may be echoed. The status query comes
    // last, 1500 ms after write memory instead of the usual 1000, and runs after end because show
    // is an exec command.
    QCOMPARE(describe(WebUi::timeline(login)),
             (QStringList{ QStringLiteral("0 raw 0d0a"), echoed(500, QStringLiteral("enable")),
                           echoed(1500, QStringLiteral("configure terminal")),
                           echoed(2500, QStringLiteral("ip http server")),
                           echoed(3500, QStringLiteral("ip http secure-server")),
                           echoed(4500, QStringLiteral("ip http authentication local")),
                           QStringLiteral("5500 secret %1 | %2").arg(line, shown),
                           echoed(6500, QStringLiteral("end")),
                           echoed(7500, QStringLiteral("write memory")),
                           echoed(9000, QStringLiteral("show ip http server status")) }));
}

KESTRUNE_TEST_MAIN(TestAccessWorkflows)
#include "tst_accessworkflows.moc"
