// The SNMP and NETCONF enabling sequences as plain values: the confirmation boxes, the
// timelines step by step, the closing texts, and the values the switch would misread.

#include "app/commandlists.h"
#include "app/enablingsequences.h"
#include "common/configvalue.h"
#include "testmain.h"
#include "timelinetext.h"

#include <QTest>

namespace {

using PS = ProvisioningSettings;

// Fills in a whole settings value so that a test names only the parts it cares about. The
// communities come first, so an SNMP case can leave out the account, while a NETCONF case has to
// pass all four.
PS::Values values(const QString &ro = QStringLiteral("harbor"),
                  const QString &rw = QStringLiteral("lantern"),
                  const QString &name = QStringLiteral("drovane-1"),
                  const QString &password = QStringLiteral("Velmora-8605"))
{
    // The order changes here: the braces fill name, password, read-only, read-write, while the
    // parameters arrive as read-only, read-write, name, password. All four are QString, so two of
    // them swapped would still compile and show up only as wrong text in a comparison.
    return { name, password, ro, rw };
}

QStringList describe(const Timeline &t)
{
    // TitleOnly keeps the closing step on one line. Its box text has line breaks in it and is
    // compared separately, split into lines, in the two timeline tests.
    return describeTimeline(t, ClosingText::TitleOnly);
}

} // namespace

// The slots call functions that return plain values, so no window, switch or timer takes part.
// Offsets are compared as numbers: the NETCONF timeline runs to 110000 ms, yet its test waits for
// none of it. A changed command, offset or text in a sequence needs the same change here.
class TestEnablingSequences : public QObject
{
    Q_OBJECT

private slots:
    void snmpConfirmation();
    void snmpTimelineAndClosing();
    void netconfConfirmation();
    void netconfTimelineAndClosing();
    // Qt Test finds this by the _data suffix, runs it first and then calls
    // valuesTheSwitchWouldMisread once for each row. The two names have to change together.
    void valuesTheSwitchWouldMisread_data();
    void valuesTheSwitchWouldMisread();
    void refreshTimeline();
};

// confirmation() takes no settings, so the box can show the communities only as placeholders, not
// as the values that will be sent.
void TestEnablingSequences::snmpConfirmation()
{
    const MessageBoxSpec box = SnmpEnabling::confirmation();
    QCOMPARE(box.title, QStringLiteral("SNMP Not Responding"));
    QCOMPARE(box.icon, MessageBoxSpec::Icon::Question);
    QCOMPARE(box.text, QStringLiteral("<b>SNMP is not responding on the switch.</b>"));
    QCOMPARE(box.informativeText,
             QStringLiteral("SNMP may not be enabled. Would you like to enable it now?\n\n"
                            "This will configure SNMPv2c with a read-only community string\n"
                            "via the serial console."));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.buttons.first().text, QStringLiteral("Enable SNMP"));
    QCOMPARE(box.buttons.first().role, MessageBoxSpec::Role::Accept);
    // Compared as a list, the text fails with the first index that differs instead of two long
    // strings. Blank lines survive the split as empty entries, so the expected list needs them
    // too.
    QCOMPARE(box.detailedText.split(u'\n'),
             (QStringList{ QStringLiteral("The following commands will be sent:"), QString(),
                           QStringLiteral("  enable"), QStringLiteral("  configure terminal"),
                           QStringLiteral("  snmp-server community <read-only community> RO"),
                           QStringLiteral("  snmp-server community <read-write community> RW"),
                           QStringLiteral("  snmp-server enable traps"), QStringLiteral("  end"),
                           QStringLiteral("  write memory") }));
    QCOMPARE(SnmpEnabling::notConnectedText(),
             QStringLiteral("SNMP is not responding and no serial connection is available.\n\n"
                            "Connect via serial first to enable SNMP on the switch."));
    QCOMPARE(SnmpEnabling::startStatus(), QStringLiteral("Enabling SNMP on switch via serial..."));
    // Ten seconds is longer than the SNMP timeline, whose closing step comes at 8000 ms, so a
    // start text shown as the timeline begins lasts until the closing status follows it.
    QCOMPARE(SnmpEnabling::StartStatusMs, 10000);
}

void TestEnablingSequences::snmpTimelineAndClosing()
{
    // Values copied into the steps: changing them afterwards changes nothing.
    PS::Values v = values(QStringLiteral("ro-Kx41"), QStringLiteral("rw-Kx42"));
    // The two communities differ from each other and from the defaults, so a swapped or hard-wired
    // one would show in the steps at 2500 and 3500 ms.
    const Timeline t = SnmpEnabling::timeline(v);
    v.readOnlyCommunity.clear();
    // Each line starts with its offset from the start of the timeline in ms, not the gap to the
    // step before: write memory goes out at 6500 and the box follows 1500 ms later, at 8000. A
    // secret line holds what is sent, then a bar, then what is shown, which has to carry asterisks
    // in place of the community.
    QCOMPARE(describe(t),
             (QStringList{
                 QStringLiteral("0 raw 0d0a"),
                 QStringLiteral("500 echoed enable"),
                 QStringLiteral("1500 echoed configure terminal"),
                 QStringLiteral("2500 secret snmp-server community ro-Kx41 RO | "
                                "snmp-server community ******** RO"),
                 QStringLiteral("3500 secret snmp-server community rw-Kx42 RW | "
                                "snmp-server community ******** RW"),
                 QStringLiteral("4500 echoed snmp-server enable traps"),
                 QStringLiteral("5500 echoed end"),
                 QStringLiteral("6500 echoed write memory"),
                 QStringLiteral("8000 closing SNMP enabled. Try starting SNMP monitoring again. "
                                "(5000) box SNMP Enabled"),
             }));
    // The box says where the communities come from and leaves their values out, so neither ro-Kx41
    // nor rw-Kx42 may turn up in it.
    QCOMPARE(t.steps.last().boxText.split(u'\n'),
             (QStringList{ QStringLiteral("SNMP has been enabled on the switch with:"), QString(),
                           QStringLiteral("  Read-only community: from the provisioning settings"),
                           QStringLiteral("  Read-write community: from the provisioning settings"),
                           QString(),
                           QStringLiteral("Click 'Start Monitoring' in the SNMP Monitor tab to "
                                          "connect.") }));
}

void TestEnablingSequences::netconfConfirmation()
{
    // Only the account name is handed over. It appears in the username line, while the password,
    // which confirmation() never gets, stays a placeholder.
    const MessageBoxSpec box = NetconfEnabling::confirmation(QStringLiteral("field-ops"));
    QCOMPARE(box.title, QStringLiteral("NETCONF Not Responding"));
    QCOMPARE(box.icon, MessageBoxSpec::Icon::Question);
    QCOMPARE(box.text, QStringLiteral("<b>NETCONF is not responding on the switch.</b>"));
    QCOMPARE(box.informativeText,
             QStringLiteral("NETCONF requires SSH and AAA to be configured on the switch.\n\n"
                            "This will set up all prerequisites and enable NETCONF-YANG\n"
                            "via the serial console. The process takes about 90 seconds."));
    QCOMPARE(box.buttons.first().text, QStringLiteral("Enable NETCONF"));
    const QStringList details = box.detailedText.split(u'\n');
    const QStringList expected{
        QStringLiteral("The following commands will be sent:"), QString(),
        QStringLiteral("  enable"), QStringLiteral("  configure terminal"), QString(),
        QStringLiteral("  ! Enable AAA (required for NETCONF)"), QStringLiteral("  aaa new-model"),
        QStringLiteral("  aaa authentication login default local"),
        QStringLiteral("  aaa authorization exec default local"), QString(),
        QStringLiteral("  ! Ensure local user exists"),
        QStringLiteral("  username field-ops privilege 15 secret <password>"), QString(),
        QStringLiteral("  ! Generate SSH RSA keys (required for SSH server)"),
        QStringLiteral("  crypto key generate rsa modulus 2048"), QString(),
        QStringLiteral("  ! Enable SSH v2"), QStringLiteral("  ip ssh version 2"),
        QStringLiteral("  ip ssh time-out 60"), QStringLiteral("  ip ssh authentication-retries 3"),
        QString(), QStringLiteral("  ! Configure VTY lines for SSH"),
        QStringLiteral("  line vty 0 15"), QStringLiteral("  transport input ssh"),
        QStringLiteral("  login local"), QStringLiteral("  exit"), QString(),
        QStringLiteral("  ! Enable NETCONF-YANG"), QStringLiteral("  netconf-yang"),
        QStringLiteral("  netconf-yang feature candidate-datastore"), QString(),
        QStringLiteral("  ! Enable RESTCONF"), QStringLiteral("  restconf"),
        QStringLiteral("  ip http secure-server"), QString(), QStringLiteral("  end"),
        QStringLiteral("  write memory") };
    QCOMPARE(details.size(), 37);
    QCOMPARE(details, expected);
    QCOMPARE(NetconfEnabling::notConnectedText(),
             QStringLiteral("NETCONF is not responding and no serial connection is available.\n\n"
                            "Connect via serial first to enable NETCONF on the switch.\n\n"
                            "Prerequisites:\n"
                            "  1. Connect serial cable to the switch console port\n"
                            "  2. Open a serial connection in the Terminal tab\n"
                            "  3. Then try NETCONF Connect again"));
    QCOMPARE(NetconfEnabling::startStatus(),
             QStringLiteral("Enabling NETCONF on switch via serial (this takes ~90 seconds)..."));
    QCOMPARE(NetconfEnabling::StartStatusMs, 95000);
}

void TestEnablingSequences::netconfTimelineAndClosing()
{
    // The communities play no part in this sequence, so only the account is given. Its password
    // has blanks in it, which must reach the command unchanged and unquoted, as the step at 6500
    // ms shows.
    const Timeline t = NetconfEnabling::timeline(
        values(QString(), QString(), QStringLiteral("field-ops"), QStringLiteral("Pw 9 x")));
    // Raw steps are printed as hex, two digits a byte. The one at 13000 ms comes 5 s after the key
    // command, and the next command waits another 15 s, until 28000. The status at 50000 is given
    // 65000 ms, so it would last until 115000, past the closing step at 110000; the 60 s it speaks
    // of are the gap between the two steps.
    QCOMPARE(describe(t),
             (QStringList{
                 QStringLiteral("0 raw 0d0a"),
                 QStringLiteral("500 echoed enable"),
                 QStringLiteral("2000 echoed configure terminal"),
                 QStringLiteral("3500 echoed aaa new-model"),
                 QStringLiteral("4500 echoed aaa authentication login default local"),
                 QStringLiteral("5500 echoed aaa authorization exec default local"),
                 QStringLiteral("6500 secret username field-ops privilege 15 secret Pw 9 x | "
                                "username field-ops privilege 15 secret ********"),
                 QStringLiteral("8000 echoed crypto key generate rsa modulus 2048"),
                 QStringLiteral("13000 raw 7965730d0a"),
                 QStringLiteral("28000 echoed ip ssh version 2"),
                 QStringLiteral("29000 echoed ip ssh time-out 60"),
                 QStringLiteral("30000 echoed ip ssh authentication-retries 3"),
                 QStringLiteral("31000 echoed line vty 0 15"),
                 QStringLiteral("32000 echoed transport input ssh"),
                 QStringLiteral("33000 echoed login local"),
                 QStringLiteral("34000 echoed exit"),
                 QStringLiteral("35500 echoed netconf-yang"),
                 QStringLiteral("40500 echoed netconf-yang feature candidate-datastore"),
                 QStringLiteral("42500 echoed restconf"),
                 QStringLiteral("44000 echoed ip http secure-server"),
                 QStringLiteral("45500 echoed end"),
                 QStringLiteral("47000 echoed write memory"),
                 QStringLiteral("50000 status NETCONF configuration saved. Waiting for NETCONF "
                                "subsystem to start (60s)... (65000)"),
                 QStringLiteral("110000 closing NETCONF should now be ready. (5000) box "
                                "NETCONF Enabled"),
             }));
    const QStringList info = t.steps.last().boxText.split(u'\n');
    QCOMPARE(info.size(), 15);
    QCOMPARE(info,
             (QStringList{ QStringLiteral("NETCONF-YANG has been fully configured on the switch:"),
                           QString(), QStringLiteral("  \u2713 AAA authentication (local)"),
                           QStringLiteral("  \u2713 SSH RSA keys (2048-bit)"),
                           QStringLiteral("  \u2713 SSH version 2 enabled"),
                           QStringLiteral("  \u2713 VTY lines configured for SSH"),
                           QStringLiteral("  \u2713 Local user: field-ops (privilege 15)"),
                           QStringLiteral("  \u2713 NETCONF over SSH (port 830)"),
                           QStringLiteral("  \u2713 Candidate datastore enabled"),
                           QStringLiteral("  \u2713 RESTCONF (HTTPS)"), QString(),
                           QStringLiteral("Click 'Connect' in the NETCONF tab to start managing "
                                          "the switch."),
                           QString(),
                           QStringLiteral("If connection still fails, verify the switch "
                                          "management IP"),
                           QStringLiteral("is reachable from this computer.") }));
}

// snmp decides which sequence's check a row goes to: the SNMP rows vary the communities, and the
// NETCONF rows vary the account name and the password.
void TestEnablingSequences::valuesTheSwitchWouldMisread_data()
{
    QTest::addColumn<bool>("snmp");
    QTest::addColumn<QString>("ro");
    QTest::addColumn<QString>("rw");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");   // empty: accepted
    using B = ConfigValue::Field;
    const QString ok = QStringLiteral("harbor");
    QTest::newRow("defaults") << true << ok << QStringLiteral("lantern") << QString() << QString()
                              << QString();
    // The expected text comes from ConfigValue::invalidValueText itself, so the refusal rows test
    // the label, the value and the field kind that a sequence reports, not the wording of the
    // message.
    QTest::newRow("question mark") << true << QStringLiteral("ab?c") << QStringLiteral("lantern")
                                   << QString() << QString()
                                   << ConfigValue::invalidValueText(
                                          QStringLiteral("read-only community"),
                                          QStringLiteral("ab?c"), B::OneWord);
    QTest::newRow("outside ASCII") << true << QStringLiteral("h\u00e5rbor")
                                   << QStringLiteral("lantern") << QString() << QString()
                                   << ConfigValue::invalidValueText(
                                          QStringLiteral("read-only community"),
                                          QStringLiteral("h\u00e5rbor"), B::OneWord);
    // The read-only community is valid here, so the message has to name the second value; a check
    // that stopped after the first would return nothing.
    QTest::newRow("blank in read-write") << true << ok << QStringLiteral("lan tern") << QString()
                                         << QString()
                                         << ConfigValue::invalidValueText(
                                                QStringLiteral("read-write community"),
                                                QStringLiteral("lan tern"), B::OneWord);
    // A password is free text: it stands last in the username command, so a blank does not cut off
    // anything behind it.
    QTest::newRow("blank in password is fine")
        << false << QString() << QString() << QStringLiteral("drovane-1")
        << QStringLiteral("Pw 9 x") << QString();
    // The name stands in the middle of the command, so drovane 1 would be read as two words, with
    // 1 where privilege is expected.
    QTest::newRow("blank in account name")
        << false << QString() << QString() << QStringLiteral("drovane 1")
        << QStringLiteral("Velmora-8605")
        << ConfigValue::invalidValueText(QStringLiteral("account name"),
                                         QStringLiteral("drovane 1"), B::OneWord);
    // Free text still has to stay on one line. Sent as it is, this password would end the username
    // command after Velmora and enter end as a command of its own.
    QTest::newRow("line break in password")
        << false << QString() << QString() << QStringLiteral("drovane-1")
        << QStringLiteral("Velmora\nend")
        << ConfigValue::invalidValueText(QStringLiteral("provisioning account password"),
                                         QStringLiteral("Velmora\nend"), B::FreeText);
}

void TestEnablingSequences::valuesTheSwitchWouldMisread()
{
    QFETCH(bool, snmp);
    QFETCH(QString, ro);
    QFETCH(QString, rw);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    const PS::Values v = values(ro, rw, name, password);
    QCOMPARE(snmp ? SnmpEnabling::invalidValueText(v) : NetconfEnabling::invalidValueText(v),
             expected);
}

void TestEnablingSequences::refreshTimeline()
{
    // The two colons are needed: inside the class, the plain name means the test slot, which
    // returns nothing. The five show commands are 500 ms apart, and there is neither a leading raw
    // step nor a closing box, unlike in the enabling timelines.
    QCOMPARE(describe(::refreshTimeline()),
             (QStringList{ QStringLiteral("0 echoed show version"),
                           QStringLiteral("500 echoed show interfaces status"),
                           QStringLiteral("1000 echoed show processes cpu | include CPU"),
                           QStringLiteral("1500 echoed show environment all"),
                           QStringLiteral("2000 echoed show banner motd") }));
}

KESTRUNE_TEST_MAIN(TestEnablingSequences)
#include "tst_enablingsequences.moc"
