// Port security and 802.1X without a screen: the example rows, the colour rules and the
// blocks each dialog sends.

#include "editors/dot1xmodel.h"
#include "editors/portsecuritymodel.h"
#include "testmain.h"

#include <QTest>

// Tests the data behind the two dialogs without any widget, link or message box. The row tests
// flatten each example record into one string, so a single list comparison covers the values and
// their order. The block tests fill a Settings value, pass it with a short port name to applyLines
// and compare the commands that come back. CellTone has to be declared as a meta type because
// statusTone carries it through a QtTest data column, which stores its values as variants.
Q_DECLARE_METATYPE(CellTone)

class TestPortAccessModel : public QObject
{
    Q_OBJECT

private slots:
    void portSecurityRows();
    void statusTone_data();
    void statusTone();
    void portSecurityLines_data();
    void portSecurityLines();
    void dot1xRows();
    void dot1xLines();
};

void TestPortAccessModel::portSecurityRows()
{
    const QList<PortSecurityInfo> rows = PortSecurity::exampleRows();
    QCOMPARE(rows.size(), 15);
    QStringList names, summary;
    for (const PortSecurityInfo &p : rows) {
        names << p.interfaceName;
        summary << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(p.enabled ? "on" : "off")
                       .arg(p.maxMacs)
                       .arg(p.currentMacs)
                       .arg(p.violationAction, p.status);
    }
    // Gi1/5 is left out of the example data, so a port's number and its row index do not run in
    // step.
    QCOMPARE(names, (QStringList{"Gi1/3", "Gi1/4", "Gi1/6", "Gi1/7", "Gi1/8", "Gi1/9", "Gi1/10",
                                 "Gi2/1", "Gi2/2", "Gi2/3", "Gi2/4", "Gi2/5", "Gi2/6", "Gi2/7",
                                 "Gi2/8"}));
    // Three patterns cover all rows but one. Every third row, 0, 3, 6, 9 and 12, is enabled, with
    // the current count going 1, 2, 1, 2, 1. The exception is row 5, Gi1/9, which is disabled but
    // in Secure-shutdown.
    const QString on1 = "on 2 1 restrict Secure-up", on2 = "on 2 2 restrict Secure-up",
                  off = "off 1 0 shutdown Disabled";
    QCOMPARE(summary, (QStringList{on1, off, off, on2, off, "off 1 0 shutdown Secure-shutdown",
                                   on1, off, off, on2, off, off, on1, off, off}));
}

void TestPortAccessModel::statusTone_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<CellTone>("tone");
    QTest::newRow("Secure-shutdown") << "Secure-shutdown" << CellTone::Red;
    QTest::newRow("Secure-up") << "Secure-up" << CellTone::Green;
    QTest::newRow("Disabled") << "Disabled" << CellTone::Default;
    // Statuses are matched exactly: one capital letter is enough to fall through to the default
    // tone.
    QTest::newRow("case-sensitive") << "Secure-Shutdown" << CellTone::Default;
}

void TestPortAccessModel::statusTone()
{
    QFETCH(QString, status);
    QFETCH(CellTone, tone);
    QCOMPARE(PortSecurity::statusTone(status), tone);
}

void TestPortAccessModel::portSecurityLines_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("on, sticky")
        << true << true
        << QStringList{"configure terminal", "interface GigabitEthernet2/3",
                       " switchport port-security", " switchport port-security maximum 132",
                       " switchport port-security violation protect",
                       " switchport port-security mac-address sticky", "end"};
    QTest::newRow("on, not sticky")
        << true << false
        << QStringList{"configure terminal", "interface GigabitEthernet2/3",
                       " switchport port-security", " switchport port-security maximum 132",
                       " switchport port-security violation protect", "end"};
    // Sticky is on and the slot also sets 132 and protect, yet none of them may show in the block
    // of a disabled port.
    QTest::newRow("off ignores the rest")
        << false << true
        << QStringList{"configure terminal", "interface GigabitEthernet2/3",
                       " no switchport port-security", "end"};
}

void TestPortAccessModel::portSecurityLines()
{
    QFETCH(bool, enabled);
    QFETCH(bool, sticky);
    QFETCH(QStringList, lines);
    PortSecurity::Settings s;
    // Only the enabled and sticky flags vary by row; the other two settings are fixed, which is
    // why 132 and protect appear in the expected lines.
    s.enabled = enabled;
    s.maxMacs = 132;
    s.violationAction = QStringLiteral("protect");
    s.sticky = sticky;
    QCOMPARE(PortSecurity::applyLines(QStringLiteral("Gi2/3"), s), lines);
    // Does not depend on the data row and is simply repeated with each. Gi1/10 shows that a
    // two-digit port number is expanded whole.
    QCOMPARE(PortSecurity::clearViolationLines(QStringLiteral("Gi1/10")),
             (QStringList{"configure terminal", "interface GigabitEthernet1/10", "shutdown",
                          "no shutdown", "end"}));
}

void TestPortAccessModel::dot1xRows()
{
    const QList<Dot1xPortInfo> rows = Dot1x::exampleRows();
    QCOMPARE(rows.size(), 12);
    QStringList summary;
    // The six texts are filled in by one call. The number follows in its own call and takes %7,
    // the only placeholder left by then.
    for (const Dot1xPortInfo &p : rows)
        summary << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(p.interfaceName, p.authState, p.controlMode, p.supplicantMac, p.vlan,
                            Dot1x::hostModeText(p.multiHost))
                       .arg(p.reauthPeriod);
    // The states repeat in threes, and the host mode alternates between multi-host and
    // single-host. Only authorized ports have an address and a VLAN; the fifth byte of the address
    // repeats the row index as two digits, so row 3 gives 33 and row 9 gives 99.
    QCOMPARE(summary,
             (QStringList{
                 "Gi1/3 Authorized auto AA:BB:CC:00:00:00 10 multi-host 3600",
                 "Gi1/4 Unauthorized auto - - single-host 3600",
                 "Gi1/6 Force-authorized force-authorized - - multi-host 3600",
                 "Gi1/7 Authorized auto AA:BB:CC:00:33:00 10 single-host 3600",
                 "Gi1/8 Unauthorized auto - - multi-host 3600",
                 "Gi1/9 Force-authorized force-authorized - - single-host 3600",
                 "Gi1/10 Authorized auto AA:BB:CC:00:66:00 10 multi-host 3600",
                 "Gi2/1 Unauthorized auto - - single-host 3600",
                 "Gi2/2 Force-authorized force-authorized - - multi-host 3600",
                 "Gi2/3 Authorized auto AA:BB:CC:00:99:00 10 single-host 3600",
                 "Gi2/4 Unauthorized auto - - multi-host 3600",
                 "Gi2/5 Force-authorized force-authorized - - single-host 3600"}));
    QCOMPARE(Dot1x::stateTone(QStringLiteral("Authorized")), CellTone::Green);
    QCOMPARE(Dot1x::stateTone(QStringLiteral("Unauthorized")), CellTone::Red);
    QCOMPARE(Dot1x::stateTone(QStringLiteral("Force-authorized")), CellTone::Orange);
    // Matching is case-sensitive here too, but the fallback differs from port security: an unknown
    // state turns orange instead of keeping the default tone.
    QCOMPARE(Dot1x::stateTone(QStringLiteral("authorized")), CellTone::Orange);
}

void TestPortAccessModel::dot1xLines()
{
    Dot1x::Settings s;
    s.controlMode = QStringLiteral("force-unauthorized");
    s.hostMode = QStringLiteral("multi-auth");
    // A period of 0 must still be written out as its own line rather than be taken for "not set".
    s.reauthPeriod = 0;
    QCOMPARE(Dot1x::applyLines(QStringLiteral("Gi2/3"), s),
             (QStringList{"configure terminal", "interface GigabitEthernet2/3",
                          " dot1x pae authenticator",
                          " authentication port-control force-unauthorized",
                          " authentication host-mode multi-auth",
                          " dot1x timeout reauth-period 0", "end"}));
    // The function takes no arguments, so the block cannot carry a server address. Joining the
    // lines lets one search cover them all for a "radius-server" command.
    const QStringList global = Dot1x::enableGlobalLines();
    QCOMPARE(global.size(), 5);
    QCOMPARE(global.at(1), QStringLiteral("aaa new-model"));
    QVERIFY(!global.join('\n').contains(QLatin1String("radius-server")));
}

KESTRUNE_TEST_MAIN(TestPortAccessModel)
#include "tst_portaccessmodel.moc"
