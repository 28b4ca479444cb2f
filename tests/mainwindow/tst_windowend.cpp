// The end of the main window with every network page busy: the NETCONF session connected to
// sshd with the scripted server, SNMP monitoring snmpd, and a bandwidth test against a
// listener that never answers. The window is closed and destroyed as File > Exit does it;
// nothing may crash, every page's settings are saved and no ssh or sshpass child is left.
// KESTRUNE_WINDOW_ROUNDS sets how many windows go that way (default 2).

#include "app/mainwindow.h"
#include "bandwidth/iperftab.h"
#include "iperfpeer.h"
#include "netconf/netconfsession.h"
#include "netconf/netconftab.h"
#include "netconfpeer.h"
#include "scriptedprompter.h"
#include "snmp/snmpmonitortab.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

using kestrune::testkit::IperfPeer;
using kestrune::testkit::NetconfPeer;
using kestrune::testkit::SnmpdPeer;

namespace {

constexpr int kWaitMs = 20000;

template<typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

class TestWindowEnd : public QObject
{
    Q_OBJECT
private slots:
    void closesWithEveryPageBusy();
};

void TestWindowEnd::closesWithEveryPageBusy()
{
    NetconfPeer netconf;
    QVERIFY2(netconf.start(), qPrintable(netconf.error()));
    SnmpdPeer snmpd;
    QVERIFY2(snmpd.start(), qPrintable(snmpd.error()));
    IperfPeer silent(IperfPeer::Kind::Silent);
    QVERIFY2(silent.start(), qPrintable(silent.error()));
    ScriptedPrompter prompter;
    const bool passwordLogin = NetconfPeer::canUseThrowawayAccount();

    const int rounds = qEnvironmentVariableIsSet("KESTRUNE_WINDOW_ROUNDS")
        ? qMax(1, qEnvironmentVariableIntValue("KESTRUNE_WINDOW_ROUNDS"))
        : 2;
    for (int round = 0; round < rounds; ++round) {
        QSettings().clear();
        auto *window = new MainWindow;
        window->show();

        auto *nc = window->findChild<NetconfTab *>();
        child<QLineEdit>(nc, "hostEdit")->setText(NetconfPeer::host());
        child<QSpinBox>(nc, "portSpin")->setValue(netconf.port());
        child<QLineEdit>(nc, "usernameEdit")->setText(netconf.login());
        // Password rounds go through sshpass; the others log in by key.
        const bool password = passwordLogin && round % 2 == 0;
        netconf.useClientWrapper(password);
        child<QLineEdit>(nc, "passwordEdit")->setText(password ? netconf.password() : QString());
        child<QPushButton>(nc, "connectButton")->click();

        auto *snmp = window->findChild<SnmpMonitorTab *>();
        snmp->setHost(SnmpdPeer::host());
        child<QSpinBox>(snmp, "portSpin")->setValue(snmpd.port());
        child<QSpinBox>(snmp, "pollIntervalSpin")->setValue(6 + round);
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(snmp, "connectButton")->isEnabled(), kWaitMs);
        snmp->startMonitoring();
        QVERIFY(snmp->isMonitoring());

        auto *iperf = window->findChild<IperfTab *>();
        child<QLineEdit>(iperf, "hostEdit")->setText(IperfPeer::host());
        child<QSpinBox>(iperf, "portSpin")->setValue(silent.port());
        child<QSpinBox>(iperf, "durationSpin")->setValue(20 + round);
        const int accepted = silent.acceptedConnections();
        child<QPushButton>(iperf, "startButton")->click();

        QTRY_VERIFY2_WITH_TIMEOUT(nc->state() == NetconfSessionState::Connected,
                                  qPrintable(child<QPlainTextEdit>(nc, "rpcLog")->toPlainText()), kWaitMs);
        // The requests after the hello are on their way when the window goes.
        QTest::qWait(600);
        QTRY_VERIFY_WITH_TIMEOUT(silent.acceptedConnections() > accepted, kWaitMs);
        const qint64 sshPid = nc->netconfSession()->processId();
        QVERIFY(sshPid > 0);
        const QList<qint64> sshChildren = NetconfPeer::childrenOf(sshPid);

        window->close();
        delete window;

        QSettings s;
        QCOMPARE(s.value(QStringLiteral("NETCONF/port")).toInt(), netconf.port());
        QCOMPARE(s.value(QStringLiteral("NETCONF/username")).toString(), netconf.login());
        QCOMPARE(s.value(QStringLiteral("SwitchConnection/host")).toString(), NetconfPeer::host());
        QCOMPARE(s.value(QStringLiteral("SNMPMonitor/port")).toInt(), int(snmpd.port()));
        QCOMPARE(s.value(QStringLiteral("SNMPMonitor/pollInterval")).toInt(), 6 + round);
        QCOMPARE(s.value(QStringLiteral("IperfTab/host")).toString(), IperfPeer::host());
        QCOMPARE(s.value(QStringLiteral("IperfTab/port")).toInt(), int(silent.port()));
        QCOMPARE(s.value(QStringLiteral("IperfTab/duration")).toInt(), 20 + round);
        QTRY_VERIFY_WITH_TIMEOUT(!NetconfPeer::processAlive(sshPid), 5000);
        for (const qint64 pid : sshChildren)
            QTRY_VERIFY_WITH_TIMEOUT(!NetconfPeer::processAlive(pid), 5000);
        // The bandwidth test's thread and worker go by themselves once the library lets go.
        QTest::qWait(200);
    }
}

KESTRUNE_TEST_MAIN(TestWindowEnd)
#include "tst_windowend.moc"
