// The SNMP page when the agent does not answer: time-outs after snmpd is stopped by its pid
// (texts, colours, one setup request per start, nothing from a run that was stopped), a host
// that is no address (refused here, so no setup request), a silent scripted agent that sees
// each request only once however often the cycle comes round, and an emptied community.
#include "monitorkit.h"
#include "scriptedprompter.h"
#include "scriptedsnmpagent.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>

using kestrune::testkit::ScriptedSnmpAgent;
using kestrune::testkit::SnmpdPeer;
using namespace monitorkit;
using Kit = SnmpMonitorTabTest;

namespace {

const QString kTimedOut = QStringLiteral("Request timed out");
const QString kRedLed = QStringLiteral("color: #ff0000; font-size: 16px;");

void pointAt(SnmpMonitorTab &tab, const QString &host, quint16 port)
{
    tab.setHost(host);
    child<QSpinBox>(tab, "portSpin")->setValue(port);
}

} // namespace

class SnmpMonitorFailuresTest : public QObject
{
    Q_OBJECT
private slots:
    void timeOutsAfterTheAgentStopped();
    void hostThatIsNoAddress();
    void emptyHostIsRefused();
    void silentAgentSeesEachRequestOnce();
    void emptiedCommunityAsksWithTheDefault();
};

void SnmpMonitorFailuresTest::timeOutsAfterTheAgentStopped()
{
    SnmpdPeer peer;
    QVERIFY2(peer.start(), qPrintable(peer.error()));
    const quint16 port = peer.port();
    const qint64 pid = peer.pid();
    peer.stop();
    QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1);
    // Held by a socket that never answers, so no other test's agent can take the port.
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::LocalHost, port));

    SnmpMonitorTab tab;
    tab.setRequestTiming(300, 0);
    pointAt(tab, SnmpdPeer::host(), port);
    QSignalSpy messages(&tab, &SnmpMonitorTab::statusMessage);
    QSignalSpy setup(&tab, &SnmpMonitorTab::snmpSetupRequested);
    auto *status = child<QLabel>(tab, "statusLabel");

    tab.startMonitoring();
    QCOMPARE(status->text(), QStringLiteral("Connecting..."));
    QVERIFY(waitUntilIdle(tab, 10000));
    QCOMPARE(messages.size(), kSnmpPollRequestCount);
    for (const QList<QVariant> &m : std::as_const(messages))
        QCOMPARE(m.at(0).toString(), QStringLiteral("SNMP Error: ") + kTimedOut);
    QCOMPARE(status->text(), QStringLiteral("Error: ") + kTimedOut);
    QCOMPARE(status->styleSheet(), QStringLiteral("color: red;"));
    QCOMPARE(ledStyle(tab), kRedLed);
    QCOMPARE(setup.size(), 1);

    // Further cycles of the same run time out again without asking again.
    tab.refreshNow();
    QVERIFY(waitUntilIdle(tab, 10000));
    QCOMPARE(messages.size(), 2 * kSnmpPollRequestCount);
    QCOMPARE(setup.size(), 1);

    // Stopped and started while requests are out: the old ones' time-outs belong to nobody.
    tab.stopMonitoring();
    tab.startMonitoring();
    tab.stopMonitoring();
    messages.clear();
    QSignalSpy clientErrors(Kit::client(tab), &SnmpClient::errorOccurred);
    QTRY_COMPARE_WITH_TIMEOUT(clientErrors.size(), kSnmpPollRequestCount, 10000);
    QVERIFY(messages.isEmpty());
    QCOMPARE(status->text(), QStringLiteral("Stopped"));
    QCOMPARE(setup.size(), 1);

    // A new start may ask once more.
    tab.startMonitoring();
    QVERIFY(waitUntilIdle(tab, 10000));
    QCOMPARE(messages.size(), kSnmpPollRequestCount);
    QCOMPARE(setup.size(), 2);
    tab.stopMonitoring();
}

void SnmpMonitorFailuresTest::hostThatIsNoAddress()
{
    SnmpMonitorTab tab;
    pointAt(tab, QStringLiteral("switch.example"), 161);
    QSignalSpy messages(&tab, &SnmpMonitorTab::statusMessage);
    QSignalSpy setup(&tab, &SnmpMonitorTab::snmpSetupRequested);
    tab.startMonitoring();
    // Nothing went out; the system request's own error is shown instead of "Connecting...".
    QVERIFY(Kit::idle(tab));
    const QString why = QStringLiteral("Invalid target address \"switch.example\"");
    QCOMPARE(child<QLabel>(tab, "statusLabel")->text(), QStringLiteral("Error: ") + why);
    QCOMPARE(child<QLabel>(tab, "statusLabel")->styleSheet(), QStringLiteral("color: red;"));
    QCOMPARE(ledStyle(tab), kRedLed);
    QCOMPARE(messages.size(), kSnmpPollRequestCount);
    QCOMPARE(messages.first().at(0).toString(), QStringLiteral("SNMP Error: ") + why);
    // Refused before anything left: that says nothing about the switch's agent.
    tab.refreshNow();
    QTest::qWait(50);
    QCOMPARE(messages.size(), 2 * kSnmpPollRequestCount);
    QCOMPARE(setup.size(), 0);
}

void SnmpMonitorFailuresTest::emptyHostIsRefused()
{
    ScriptedPrompter prompter;
    SnmpMonitorTab tab;
    tab.setHost(QStringLiteral("   "));
    QSignalSpy messages(&tab, &SnmpMonitorTab::statusMessage);
    tab.startMonitoring();
    QVERIFY(!tab.isMonitoring());
    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Error"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Please enter a host address"));
    QCOMPARE(child<QPushButton>(tab, "connectButton")->text(), QStringLiteral("Start Monitoring"));
    QVERIFY(messages.isEmpty());
}

void SnmpMonitorFailuresTest::silentAgentSeesEachRequestOnce()
{
    ScriptedSnmpAgent agent;
    QVERIFY2(agent.start(), qPrintable(agent.error()));
    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    SnmpMonitorTab tab;
    pointAt(tab, ScriptedSnmpAgent::host(), agent.port());
    tab.startMonitoring();
    QVERIFY(agent.waitForReceived(kSnmpPollRequestCount, 5000));
    // Two more cycles while everything is still unanswered send nothing new.
    child<QPushButton>(tab, "refreshButton")->click();
    child<QPushButton>(tab, "refreshButton")->click();
    QVERIFY(!agent.waitForReceived(kSnmpPollRequestCount + 1, 500));
    const QList<ScriptedSnmpAgent::Received> got = agent.received();
    QCOMPARE(got.size(), kSnmpPollRequestCount);
    // One GET per GET row, one first walk step per walk row, in the cycle's order.
    int row = 0;
    for (const SnmpPollRequestSpec &spec : SnmpPoll::plan()) {
        const QByteArray d = got.at(row++).datagram;
        int pos = 1;
        SnmpCodec::decodeLength(d, pos);
        SnmpCodec::decodeInteger(d, pos);
        QCOMPARE(SnmpCodec::decodeOctetString(d, pos), SnmpClient::defaultCommunity().toUtf8());
        QCOMPARE(uchar(d.at(pos)), uchar(spec.walk ? SnmpDataType::GetBulkRequest
                                                   : SnmpDataType::GetRequest));
        QVERIFY2(d.endsWith(SnmpCodec::encodeVarBindList(spec.oids)), qPrintable(spec.oids.first()));
    }
    tab.stopMonitoring();
}

// The field emptied by hand: Start asks with the default community, as the settings keep it,
// and nothing is refused or offered.
void SnmpMonitorFailuresTest::emptiedCommunityAsksWithTheDefault()
{
    ScriptedSnmpAgent agent;
    QVERIFY2(agent.start(), qPrintable(agent.error()));
    SnmpMonitorTab tab;
    pointAt(tab, ScriptedSnmpAgent::host(), agent.port());
    auto *edit = child<QLineEdit>(tab, "communityEdit");
    QTRY_VERIFY(edit->isEnabled());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(edit->text().isEmpty());
    QSignalSpy messages(&tab, &SnmpMonitorTab::statusMessage);
    QSignalSpy setup(&tab, &SnmpMonitorTab::snmpSetupRequested);

    tab.startMonitoring();
    QVERIFY(waitUntilIdle(tab));
    QTest::qWait(50);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).value(0).toString()));
    QCOMPARE(setup.size(), 0);
    const QList<ScriptedSnmpAgent::Received> got = agent.received();
    QVERIFY(got.size() >= kSnmpPollRequestCount);
    for (const ScriptedSnmpAgent::Received &r : got) {
        int pos = 1;
        SnmpCodec::decodeLength(r.datagram, pos);
        SnmpCodec::decodeInteger(r.datagram, pos);
        QCOMPARE(SnmpCodec::decodeOctetString(r.datagram, pos), SnmpClient::defaultCommunity().toUtf8());
    }
    tab.stopMonitoring();
}

KESTRUNE_TEST_MAIN(SnmpMonitorFailuresTest)
#include "tst_snmpmonitor_failures.moc"
