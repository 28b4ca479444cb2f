// The NETCONF tab's session against OpenSSH's sshd with the scripted NETCONF server: login by
// key and by password, the hello exchange and its timeline, the system information on the
// panel, failed connects and their texts, ends the tab asked for, and the operations' RPCs
// as the server received them.

#include "netconfrig.h"

#include "netconf/netconfoperations.h"
#include "testmain.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

using namespace netconftest;

namespace {

// Ends a test row that needs the throwaway account on a machine where it can't be used. qSkip()
// called directly records the skip but doesn't leave the test function as the QSKIP macro would,
// so a caller has to return when this gives true. Key rows get false without the peer being asked.
bool needsAccount(bool password)
{
    if (password && !NetconfPeer::canUseThrowawayAccount()) {
        QTest::qSkip(qPrintable(NetconfPeer::skipReason()), __FILE__, __LINE__);
        return true;
    }
    return false;
}

} // namespace

class TestNetconfSession : public QObject
{
    Q_OBJECT
private slots:
    void connectsAndFetchesSystemInformation_data();
    void connectsAndFetchesSystemInformation();
    void stateDisplay_data();
    void stateDisplay();
    void helloVariants_data();
    void helloVariants();
    void failedConnects_data();
    void failedConnects();
    void endsAskedForAreNotDiagnosed_data();
    void endsAskedForAreNotDiagnosed();
    void disconnectClosesAndLeavesNoChild_data();
    void disconnectClosesAndLeavesNoChild();
    void disconnectWithinBudget_data();
    void disconnectWithinBudget();
    void optionLikeHostIsRefused();
    void oversizedReplyEndsTheSession();
    void shutdownCommitsOnceAndNotAfterRefusal();
    void rpcConsoleSends();
};

void TestNetconfSession::connectsAndFetchesSystemInformation_data()
{
    QTest::addColumn<bool>("password");
    QTest::newRow("key") << false;
    QTest::newRow("password through sshpass") << true;
}

// Follows one login from the Connect button to the filled panel, then checks the order and spacing
// of the automatic requests by the times the server recorded, not by the client's log.
void TestNetconfSession::connectsAndFetchesSystemInformation()
{
    QFETCH(bool, password);
    if (needsAccount(password))
        return;
    Rig rig;
    // 90061 s is 86400 + 3600 + 60 + 1, which the panel must show as "1d 1h 1m"; the odd second is
    // dropped.
    QVERIFY2(rig.start({ { "bootSecondsAgo", 90061 } }), qPrintable(rig.peer.error()));
    if (password)
        rig.usePassword(rig.peer.password());
    else
        rig.useKey();
    rig.connect();
    QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(QLatin1String("Connected! Session ID: 4242, 8 capabilities")),
                              qPrintable(rig.log() + rig.peer.log()), kWaitMs);
    QCOMPARE(rig.state(), NetconfSessionState::Connected);
    auto *info = rig.tab->findChild<QLabel *>(QStringLiteral("sessionInfoLabel"));
    QCOMPARE(info->text(), QStringLiteral("Session: 4242 | Capabilities: 8"));
    // Checked on the key row too. contains() is true for an empty string, so this needs the peer
    // to have a password even when the login doesn't use it.
    QVERIFY(!rig.log().contains(rig.peer.password()));
    if (password) {
        // Neither sshpass nor the ssh it runs holds the password in its environment.
        const qint64 pid = rig.tab->netconfSession()->processId();
        // On this row the session's process is sshpass and ssh is its child, so both pids have to
        // be looked at.
        const QList<qint64> children = NetconfPeer::childrenOf(pid);
        QVERIFY(!children.isEmpty());
        for (const qint64 p : QList<qint64>{ pid } + children) {
            QFile environ(QStringLiteral("/proc/%1/environ").arg(p));
            QVERIFY(environ.open(QIODevice::ReadOnly));
            // The entries in /proc/<pid>/environ end in NUL bytes. Splitting an empty read still
            // gives one empty entry, so asking for more than one keeps the loop below from passing
            // on nothing.
            const QList<QByteArray> entries = environ.readAll().split('\0');
            QVERIFY(entries.size() > 1);
            // A failure prints just the part before '=', so the variable is named without its
            // value reaching the test output.
            for (const QByteArray &e : entries)
                QVERIFY2(!e.startsWith("SSHPASS=") && !e.contains(rig.peer.password().toUtf8()),
                         e.left(e.indexOf('=')).constData());
        }
    }
    // With -d, sshpass takes the password from a file descriptor, so the command line shows a
    // number and no password. The number can differ between runs, hence the pattern.
    static const QRegularExpression command(QStringLiteral("Command: sshpass -d \\d+ ssh -o"));
    QVERIFY(password ? rig.log().contains(command) : rig.log().contains(QLatin1String("Command: ssh -o")));

    // Client hello, then ids 1, 2, 3 at 200, 500 and 700 ms, id 4 1500 ms after id 3.
    QTRY_VERIFY_WITH_TIMEOUT(rig.receivedAt(QStringLiteral("4")) > 0, kWaitMs);
    const QList<QJsonObject> hellos = rig.receivedOps(QStringLiteral("hello"));
    QCOMPARE(hellos.size(), 1);
    // Times count from the arrival of the client's hello at the server, which leaves the time for
    // process start and login out of the measurement.
    const double t0 = hellos.first().value(QStringLiteral("t")).toDouble();
    // Both ends are included: 200 with a slack of 100 accepts 100 to 300.
    const auto near = [](double actual, double expected, double slack) {
        return actual >= expected - slack && actual <= expected + slack;
    };
    const double t1 = rig.receivedAt(QStringLiteral("1")) - t0;
    const double t2 = rig.receivedAt(QStringLiteral("2")) - t0;
    const double t3 = rig.receivedAt(QStringLiteral("3")) - t0;
    // Measured from the arrival of id 3, not from the hello, so a late id 3 doesn't also count
    // against id 4.
    const double t4 = rig.receivedAt(QStringLiteral("4")) - rig.receivedAt(QStringLiteral("3"));
    const QString times = QStringLiteral("%1 %2 %3 +%4").arg(t1).arg(t2).arg(t3).arg(t4);
    QVERIFY2(near(t1, 200, 100) && near(t2, 500, 100) && near(t3, 700, 100) && near(t4, 1500, 100),
             qPrintable(times));
    QCOMPARE(rig.received(QStringLiteral("1")).value(QStringLiteral("op")).toString(), QStringLiteral("get-config"));
    QCOMPARE(rig.received(QStringLiteral("2")).value(QStringLiteral("op")).toString(), QStringLiteral("get"));
    QCOMPARE(rig.received(QStringLiteral("3")).value(QStringLiteral("op")).toString(), QStringLiteral("get-config"));

    // The server having received the requests doesn't mean the tab has handled the replies, so the
    // panel is read after this log line has appeared.
    QTRY_VERIFY_WITH_TIMEOUT(rig.log().contains(QLatin1String("Hardware: ")), kWaitMs);
    const SwitchInfo sw = rig.panel()->switchInfo();
    QCOMPARE(sw.hostname, QStringLiteral("ie3300-lab"));
    QCOMPARE(sw.iosVersion, QStringLiteral("17.9"));
    QCOMPARE(sw.model, QStringLiteral("IE-3300-8T2S"));
    QCOMPARE(sw.serialNumber, QStringLiteral("FOC2233X0AB"));
    QCOMPARE(sw.uptime, QStringLiteral("1d 1h 1m"));
    QCOMPARE(sw.managementIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(sw.totalPorts, 27);
    // A successful connect must not raise the offer to set up NETCONF.
    QCOMPARE(rig.setupSpy->count(), 0);
}

// Each expected string has the six fields that display() in the test joins with '|', in the same
// order. A row lists the four displays in sequence: connecting, hello exchange, the outcome, and
// disconnected after the click.
void TestNetconfSession::stateDisplay_data()
{
    QTest::addColumn<QString>("hello");
    QTest::addColumn<QStringList>("shown");
    // label | its style | Connect | Disconnect | session line | the panel's sys LED
    const QString disconnected = QStringLiteral("Disconnected|font-weight: bold; color: #888;|on|off|hidden|"
                                                "color: #ff0000; font-size: 16px;");
    const QString connecting = QStringLiteral("Connecting...|font-weight: bold; color: #f90;|off|on|hidden|"
                                              "color: #ff9900; font-size: 16px;");
    const QString hello = QStringLiteral("Hello exchange...|font-weight: bold; color: #f90;|off|on|hidden|"
                                         "color: #ff9900; font-size: 16px;");
    QTest::newRow("hello accepted")
        << "normal"
        << QStringList{ connecting, hello,
                        "Connected|font-weight: bold; color: #0a0;|off|on|shown|color: #00ff00; font-size: 16px;",
                        disconnected };
    // An unusable hello leaves the tab in Error with both buttons enabled; it goes to Disconnected
    // when the button is clicked, not by itself.
    QTest::newRow("hello without capabilities")
        << "nocaps"
        << QStringList{ connecting, hello,
                        "Error|font-weight: bold; color: #f00;|on|on|hidden|color: #ff0000; font-size: 16px;",
                        disconnected };
}

void TestNetconfSession::stateDisplay()
{
    QFETCH(QString, hello);
    QFETCH(QStringList, shown);
    Rig rig;
    QVERIFY2(rig.start({ { "hello", hello } }), qPrintable(rig.peer.error()));
    rig.useKey();
    auto *label = rig.tab->findChild<QLabel *>(QStringLiteral("connectionStatusLabel"));
    auto *info = rig.tab->findChild<QLabel *>(QStringLiteral("sessionInfoLabel"));
    auto *led = rig.panel()->findChild<QLabel *>(QStringLiteral("sysLed"));
    QVERIFY(led);
    // Reads the live widgets at each call and packs them into one string, so a state counts as
    // shown correctly only if all six fields agree. isHidden() reports the label's own flag, while
    // isVisible() would also depend on its parents being shown.
    const auto display = [&] {
        const auto onOff = [](const QWidget *w) { return w->isEnabled() ? "on" : "off"; };
        return QStringList{ label->text(), label->styleSheet(), onOff(rig.button("connectButton")),
                            onOff(rig.button("disconnectButton")), info->isHidden() ? "hidden" : "shown",
                            led->styleSheet() }
            .join(QLatin1Char('|'));
    };
    // Sections 0 to 4 are the first five fields. The LED style is left out here because no state
    // change has been signalled yet.
    QCOMPARE(display().section(QLatin1Char('|'), 0, 4), shown.last().section(QLatin1Char('|'), 0, 4));
    // What the tab shows once it has taken each state in (a state set twice shows once).
    QStringList seen;
    // Directly connected slots run in the order they were connected. This one relies on the tab
    // having connected its own handler earlier, so that the widgets are already updated when it
    // reads them.
    QObject::connect(rig.tab->netconfSession(), &NetconfSession::stateChanged, rig.tab.get(), [&] {
        if (seen.isEmpty() || seen.last() != display())
            seen << display();
    });
    rig.connect();
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 3, kWaitMs);
    // Gives an unexpected fourth display time to turn up before the click, where the exact
    // comparison of the lists would catch it.
    QTest::qWait(100);
    // The list is compared with no wait after the click, so Disconnected must have been signalled
    // by the time click() returns.
    rig.button("disconnectButton")->click();
    QCOMPARE(seen, shown);
}

// Varies what the hello says and how the server cuts its output into writes. The split row can
// divide an end marker, or the two UTF-8 bytes of an "ö", between reads. The joined row delivers
// bytes past the end of the hello that must be kept as the start of the first reply.
void TestNetconfSession::helloVariants_data()
{
    QTest::addColumn<QString>("hello");
    QTest::addColumn<QString>("writes");
    QTest::addColumn<bool>("connects");
    QTest::newRow("prefixed elements") << "prefixed" << "whole" << true;
    QTest::newRow("split in 7-byte writes") << "normal" << "split" << true;
    QTest::newRow("hello held and joined with the first reply") << "normal" << "joined" << true;
    QTest::newRow("no capabilities") << "nocaps" << "whole" << false;
    QTest::newRow("not xml") << "garbage" << "whole" << false;
}

void TestNetconfSession::helloVariants()
{
    QFETCH(QString, hello);
    QFETCH(QString, writes);
    QFETCH(bool, connects);
    Rig rig;
    QVERIFY2(rig.start({ { "hello", hello }, { "writes", writes } }), qPrintable(rig.peer.error()));
    rig.useKey();
    rig.connect();
    // The failing hellos end in Error and stay there, so the test clicks Disconnect itself before
    // it checks the final state and that no setup was offered.
    if (!connects) {
        QTRY_VERIFY2_WITH_TIMEOUT(rig.state() == NetconfSessionState::Error, qPrintable(rig.log()), kWaitMs);
        QVERIFY(rig.log().contains(QLatin1String("[ERROR] Failed to parse server hello or no capabilities received.")));
        rig.button("disconnectButton")->click();
        QCOMPARE(rig.state(), NetconfSessionState::Disconnected);
        QCOMPARE(rig.setupSpy->count(), 0);
        return;
    }
    // Both system replies reach the panel whatever the pieces they came in.
    QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(QLatin1String("Hardware: IE-3300-8T2S")),
                              qPrintable(rig.log()), kWaitMs);
    QCOMPARE(rig.panel()->switchInfo().hostname, QStringLiteral("ie3300-lab"));
    QVERIFY(rig.panel()->switchInfo().model == QLatin1String("IE-3300-8T2S"));
    // The Drövane description of the power supply came through whole.
    QVERIFY(rig.log().contains(QStringLiteral("PSU1 Drövane")));
}

// The column error is text the log must contain, status is a status bar message (empty where none
// is checked), and offers is how often setup must be offered. Just the closed port and the silent
// server lead to an offer; failed logins and a changed host key don't. The closed row's error
// stops before the port number, which is known only at run time.
void TestNetconfSession::failedConnects_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("offers");
    QTest::newRow("wrong password") << "password"
                                    << "Authentication failed - check username and password."
                                    << "NETCONF authentication failed - check credentials" << 0;
    QTest::newRow("refused key") << "key"
                                 << "Authentication failed - check username and password."
                                 << "NETCONF authentication failed - check credentials" << 0;
    QTest::newRow("changed host key") << "hostkey"
                                      << "Host key verification failed - the switch's SSH key has changed."
                                      << "NETCONF: host key mismatch" << 0;
    QTest::newRow("closed port") << "closed" << "Connection refused on port " << "" << 1;
    QTest::newRow("silent server") << "silent" << "Connection timeout - NETCONF server not responding."
                                   << "NETCONF connection timeout" << 1;
}

void TestNetconfSession::failedConnects()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QFETCH(QString, status);
    QFETCH(int, offers);
    if (needsAccount(kind == QLatin1String("password")))
        return;
    Rig rig;
    QVERIFY2(rig.start(kind == QLatin1String("silent") ? QJsonObject{ { "hello", "silent" } }
                                                       : QJsonObject()),
             qPrintable(rig.peer.error()));
    QSignalSpy statusSpy(rig.tab.get(), &NetconfTab::statusMessage);
    // The offer opens a box in the window: it comes from the event loop, after the child's
    // handlers have returned (and released the child).
    int offeredInsideHandler = 0;
    // A process still held by the session when the offer arrives means it was raised from inside
    // the child's handlers; the counter must stay at 0.
    QObject::connect(rig.tab.get(), &NetconfTab::netconfSetupRequested, rig.tab.get(),
                     [&rig, &offeredInsideHandler] {
                         if (rig.tab->netconfSession()->process())
                             ++offeredInsideHandler;
                     });
    // The starting point for all kinds; the password row replaces it below.
    rig.useKey();
    // Read before the closed row stops the peer, and needed afterwards for the expected log texts.
    int port = rig.peer.port();
    if (kind == QLatin1String("password")) {
        // Appending a character makes the password wrong whatever the peer's real one is.
        rig.usePassword(rig.peer.password() + QStringLiteral("x"));
    } else if (kind == QLatin1String("key")) {
        QVERIFY(rig.peer.refuseClientKey());
    } else if (kind == QLatin1String("hostkey")) {
        QVERIFY(rig.peer.recordWrongHostKey());
    } else if (kind == QLatin1String("closed")) {
        // With the server stopped nothing listens on its port, so the connect is refused instead
        // of timing out.
        rig.peer.stop();
        rig.tab->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(port);
    }
    rig.connect();
    // Waits for both the text and the state, as the two need not change at the same moment.
    QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(error) && rig.state() == NetconfSessionState::Disconnected,
                              qPrintable(rig.log()), kWaitMs);
    // For a port other than 22, known_hosts stores the host as [host]:port, so the suggested
    // command must name it in that form to remove the right entry.
    if (kind == QLatin1String("hostkey"))
        QVERIFY(rig.log().contains(QStringLiteral("ssh-keygen -R \"[127.0.0.1]:%1\"").arg(port)));
    if (kind == QLatin1String("closed"))
        QVERIFY(rig.log().contains(QStringLiteral("Connection refused on port %1.\nNETCONF-YANG may not "
                                                  "be enabled on the switch.").arg(port)));
    // The offer comes after the end, once; nothing comes later.
    QTest::qWait(300);
    QCOMPARE(rig.setupSpy->count(), offers);
    QCOMPARE(offeredInsideHandler, 0);
    QStringList statuses;
    for (const QList<QVariant> &args : statusSpy)
        statuses << args.at(0).toString();
    if (!status.isEmpty())
        QVERIFY2(statuses.contains(status), qPrintable(statuses.join(QLatin1Char('|'))));
    QVERIFY(!rig.tab->netconfSession()->process());
}

// The unconnected rows use a silent server, which holds the session in the hello exchange while it
// is ended.
void TestNetconfSession::endsAskedForAreNotDiagnosed_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::addColumn<bool>("connected");
    QTest::newRow("Disconnect in hello exchange") << false << false;
    QTest::newRow("tab destroyed while connecting") << true << false;
    QTest::newRow("tab destroyed while connected") << true << true;
}

// An end the user or the tab's destruction causes must not be reported as a failed connect: no
// error in the log, no setup offer, and no child process left behind.
void TestNetconfSession::endsAskedForAreNotDiagnosed()
{
    QFETCH(bool, destroy);
    QFETCH(bool, connected);
    Rig rig;
    QVERIFY2(rig.start(connected ? QJsonObject() : QJsonObject{ { "hello", "silent" } }),
             qPrintable(rig.peer.error()));
    rig.useKey();
    int offers = 0;
    int signalsRaised = 0;
    // Receiver for the counting lambdas, independent of the tab. Declared after the rig and the
    // counters, it is destroyed before them, which cuts the connections before the rig's teardown
    // could make a lambda write to counters that are gone.
    QObject counter;
    QObject::connect(rig.tab.get(), &NetconfTab::netconfSetupRequested, &counter, [&offers] { ++offers; });
    // The braced list compiles because both signals have the same member pointer type; a signal
    // with other parameters would need its own connect().
    for (auto signal : { &NetconfTab::statusMessage, &NetconfTab::hostChanged })
        QObject::connect(rig.tab.get(), signal, &counter, [&signalsRaised] { ++signalsRaised; });
    rig.connect();
    if (connected)
        QTRY_VERIFY_WITH_TIMEOUT(rig.receivedAt(QStringLiteral("3")) > 0, kWaitMs);
    else
        QTRY_COMPARE_WITH_TIMEOUT(rig.state(), NetconfSessionState::HelloExchange, kWaitMs);
    // Saved now, because the session that knows the pid is gone once the tab is destroyed.
    const qint64 pid = rig.tab->netconfSession()->processId();
    QVERIFY(pid > 0);
    // The id the next RPC will take. No event loop runs between here and the end of the session,
    // so a timed request can't take it first, and the close-session must carry it.
    const QString closeId = rig.tab->netconfSession()->peekMessageId();
    if (destroy) {
        // The spy goes before the tab it watches, and the count restarts at 0 so that signals from
        // connecting aren't held against the destruction. After the reset, the checks use the peer
        // and the saved pid and id, not the tab.
        rig.setupSpy.reset();
        signalsRaised = 0;
        // Replies read while the tab closes its session reach nothing of it.
        rig.tab.reset();
        QCOMPARE(signalsRaised, 0);
    } else {
        rig.button("disconnectButton")->click();
        QCOMPARE(rig.state(), NetconfSessionState::Disconnected);
        QVERIFY(rig.log().contains(QLatin1String("Session disconnected.")));
        QVERIFY(!rig.log().contains(QLatin1String("[ERROR]")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!NetconfPeer::processAlive(pid), 5000);
    // A close-session is expected just where the session had got past the hello exchange.
    if (connected)
        QCOMPARE(rig.received(closeId).value(QStringLiteral("op")).toString(), QStringLiteral("close-session"));
    // Leaves time for a late offer to arrive before the count is checked.
    QTest::qWait(kHelloTimeoutMs / 2);
    QCOMPARE(offers, 0);
}

void TestNetconfSession::disconnectClosesAndLeavesNoChild_data()
{
    QTest::addColumn<bool>("password");
    QTest::newRow("ssh") << false;
    QTest::newRow("sshpass and its ssh") << true;
}

void TestNetconfSession::disconnectClosesAndLeavesNoChild()
{
    QFETCH(bool, password);
    if (needsAccount(password))
        return;
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    if (password)
        rig.usePassword(rig.peer.password());
    else
        rig.useKey();
    rig.connect();
    QTRY_COMPARE_WITH_TIMEOUT(rig.state(), NetconfSessionState::Connected, kWaitMs);
    const qint64 pid = rig.tab->netconfSession()->processId();
    // Collected while sshpass is alive: once it exits, its child gets another parent and could no
    // longer be found through this pid.
    const QList<qint64> children = NetconfPeer::childrenOf(pid);
    if (password)
        QVERIFY2(!children.isEmpty(), "sshpass runs ssh as its child");
    // Peeked right before the click with no event loop between, so the id belongs to the
    // close-session.
    const QString closeId = rig.tab->netconfSession()->peekMessageId();
    rig.button("disconnectButton")->click();
    QCOMPARE(rig.state(), NetconfSessionState::Disconnected);
    QTRY_VERIFY2_WITH_TIMEOUT(rig.received(closeId).value(QStringLiteral("op")).toString()
                                  == QLatin1String("close-session"),
                              qPrintable(QString::fromUtf8(rig.peer.transcriptText()) + rig.log()), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!NetconfPeer::processAlive(pid), 5000);
    // The end of sshpass doesn't prove that ssh ended too, so each child is waited for separately.
    for (const qint64 child : children)
        QTRY_VERIFY_WITH_TIMEOUT(!NetconfPeer::processAlive(child), 5000);
    QCOMPARE(rig.setupSpy->count(), 0);
    QVERIFY(!rig.log().contains(QLatin1String("[ERROR]")));
}

void TestNetconfSession::disconnectWithinBudget_data()
{
    QTest::addColumn<bool>("ignoreTerm");
    QTest::newRow("peer ignores the end of its input") << false;
    QTest::newRow("ssh also ignores SIGTERM") << true;
}

// Measures how long a click on Disconnect holds up the window when the other side won't go away by
// itself.
void TestNetconfSession::disconnectWithinBudget()
{
    QFETCH(bool, ignoreTerm);
    Rig rig;
    // The server lingers for 8 s, well past the 4000 ms accepted below, so a close that simply
    // waited for it would fail.
    QVERIFY2(rig.start({ { "lingerSeconds", 8 } }), qPrintable(rig.peer.error()));
    rig.useKey();
    QVERIFY(rig.peer.setClientIgnoresTerm(ignoreTerm));
    rig.connect();
    QTRY_VERIFY_WITH_TIMEOUT(rig.receivedAt(QStringLiteral("3")) > 0, kWaitMs);
    const qint64 pid = rig.tab->netconfSession()->processId();

    QElapsedTimer clock;
    qint64 resumed = -1;
    // Queued before the click, the zero timer can fire only when the event loop runs again, so the
    // time it records is how long the click blocked. The start value -1 means not yet fired, since
    // 0 is a possible result.
    QTimer::singleShot(0, rig.tab.get(), [&] { resumed = clock.elapsed(); });
    clock.start();
    rig.button("disconnectButton")->click();
    QTRY_VERIFY(resumed >= 0);
    qInfo("Disconnect, %s: %lld ms from the click until the event loop ran again",
          QTest::currentDataTag(), resumed);
    // The close keeps to 3000 ms; the rest is room for a loaded machine.
    QVERIFY2(resumed <= 4000, qPrintable(QString::number(resumed)));
    QCOMPARE(rig.state(), NetconfSessionState::Disconnected);
    // Checked without waiting: the child must be gone by the time the event loop is back, unlike
    // in the tests that poll for its end.
    QVERIFY(!NetconfPeer::processAlive(pid));
    // The warning must appear exactly when ssh ignores SIGTERM; the other row must end without a
    // kill.
    QCOMPARE(rig.log().contains(QLatin1String("[WARN] SSH process did not exit; killed.")), ignoreTerm);
    QVERIFY(rig.log().contains(QLatin1String("Session disconnected.")));
    QCOMPARE(rig.setupSpy->count(), 0);
}

// ssh would read a host starting with "-o" as an option, and a ProxyCommand is run as a command.
// The marker file would show that this happened.
void TestNetconfSession::optionLikeHostIsRefused()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("touched"));
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    rig.useKey();
    rig.edit("hostEdit")->setText(QStringLiteral("-oProxyCommand=touch ") + marker);
    rig.connect();
    // Compared straight after the click, so the refusal must come before connect() returns, not
    // from a later event.
    QCOMPARE(rig.prompter.count(ScriptedPrompter::Kind::Warning), 1);
    QCOMPARE(rig.prompter.lastCall().title, QStringLiteral("NETCONF"));
    QCOMPARE(rig.prompter.lastCall().text,
             QStringLiteral("The switch address must not start with '-' or contain spaces or control characters."));
    QCOMPARE(rig.state(), NetconfSessionState::Disconnected);
    QVERIFY(!rig.tab->netconfSession()->process());
    // Gives a command that had been started time to create the marker before its absence is taken
    // as proof.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(marker));
}

void TestNetconfSession::oversizedReplyEndsTheSession()
{
    Rig rig;
    // 65 is just above the 64 MiB limit named in the awaited message.
    QVERIFY2(rig.start({ { "flood", 65 } }), qPrintable(rig.peer.error()));
    rig.useKey();
    rig.connect();
    // Taking in that much data can be slow, so the limit is 60 s, and a failure prints just the
    // last 2000 characters of the log.
    QTRY_VERIFY2_WITH_TIMEOUT(
        rig.log().contains(QLatin1String("[ERROR] Reply larger than 64 MiB without an end marker - disconnecting."))
            && rig.state() == NetconfSessionState::Disconnected,
        qPrintable(rig.log().right(2000)), 60000);
    QVERIFY(!rig.tab->netconfSession()->process());
    QCOMPARE(rig.setupSpy->count(), 0);
}

// Three presses of three edits each: the first is committed, the second has a refused edit and
// must not be, the third is committed and reports its text. The counts are totals for the session:
// 3, 6 and 9 edits against 1, 1 and 2 commits.
void TestNetconfSession::shutdownCommitsOnceAndNotAfterRefusal()
{
    Rig rig;
    // The second press's middle edit (the fifth of the session) is refused.
    QVERIFY2(rig.start({ { "editErrors", QJsonArray{ 5 } } }), qPrintable(rig.peer.error()));
    rig.useKey();
    rig.connect();
    // The automatic requests after login draw on the same id counter, so they are let through
    // before ids are predicted.
    QTRY_VERIFY_WITH_TIMEOUT(rig.receivedAt(QStringLiteral("4")) > 0, kWaitMs);
    NetconfOperations *ops = rig.tab->netconfOperations();
    QList<NetconfInterfaceConfig> rows(3);
    rows[0].name = QStringLiteral("Gi1/8");
    rows[1].name = QStringLiteral("Gi1/4");
    rows[2].name = QStringLiteral("Te1/1");
    for (NetconfInterfaceConfig &r : rows)
        r.mode = QStringLiteral("access");

    // This will be the id of the first edit, from whose arrival the delay of the commit is
    // measured.
    const QString first = rig.tab->netconfSession()->peekMessageId();
    ops->setShutdown(rows, 3, true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.receivedOps(QStringLiteral("commit")).size() == 1, kWaitMs);
    const QList<QJsonObject> edits = rig.receivedOps(QStringLiteral("edit-config"));
    QCOMPARE(edits.size(), 3);
    for (const QJsonObject &e : edits)
        QVERIFY(e.value(QStringLiteral("shutdown")).toBool());
    // Both times are the server's, so the window bounds the real gap between the first edit and
    // the commit.
    const double delay = rig.receivedOps(QStringLiteral("commit")).first().value(QStringLiteral("t")).toDouble()
        - rig.receivedAt(first);
    QVERIFY2(delay >= 1400 && delay <= 1650, qPrintable(QString::number(delay)));

    // Second press: its middle edit is refused, so nothing is committed for it.
    const QString refused = QString::number(rig.tab->netconfSession()->nextMessageId() + 1);
    rows[1].shutdown = true;
    ops->setShutdown(rows, 3, false);
    const QString warn = QStringLiteral("Not committed: RPC %1 did not return ok.").arg(refused);
    QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(warn), qPrintable(rig.log()), kWaitMs);
    // Longer than the 1650 ms allowed for the first commit, so a commit for this press would have
    // arrived by now.
    QTest::qWait(1800);
    QCOMPARE(rig.receivedOps(QStringLiteral("commit")).size(), 1);
    // All three edits of the refused press still went out; the refusal holds back the commit, not
    // the remaining edit.
    QCOMPARE(rig.receivedOps(QStringLiteral("edit-config")).size(), 6);

    // A press with a completion text shows it when its commit has returned ok.
    QSignalSpy status(ops, &NetconfOperations::pageStatus);
    ops->bulkVlanAssign(rows, 3, 30);
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), kWaitMs);
    QCOMPARE(status.last().at(1).toString(), QStringLiteral("Bulk VLAN assignment committed."));
    QCOMPARE(rig.receivedOps(QStringLiteral("commit")).size(), 2);
    QCOMPARE(rig.receivedOps(QStringLiteral("edit-config")).size(), 9);
}

void TestNetconfSession::rpcConsoleSends()
{
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    rig.useKey();
    QPlainTextEdit *input = rig.text("rpcInput");
    // Not connected: refused, the text stays for a later send.
    input->setPlainText(QStringLiteral("  <get/>  "));
    rig.button("sendRpcButton")->click();
    QVERIFY(rig.log().contains(QLatin1String("[ERROR] Cannot send RPC: not connected.")));
    QCOMPARE(input->toPlainText(), QStringLiteral("  <get/>  "));
    // The counter still stands at 2, so the refused send used up no id.
    QCOMPARE(rig.tab->netconfSession()->nextMessageId(), 2);

    rig.connect();
    // Lets the automatic requests go first, so that the id peeked next is the one the console's
    // RPC gets.
    QTRY_VERIFY_WITH_TIMEOUT(rig.receivedAt(QStringLiteral("5")) > 0, kWaitMs);
    const QString id = rig.tab->netconfSession()->peekMessageId();
    // The input holds just the operation. The server finds it under the peeked id, so the wrapper
    // with the message id is added on sending.
    input->setPlainText(QStringLiteral("<get-config><source><running/></source></get-config>"));
    rig.button("sendRpcButton")->click();
    // An accepted send clears the input at once, in contrast to the refused one above, which kept
    // it.
    QVERIFY(input->toPlainText().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(rig.received(id).value(QStringLiteral("op")).toString(),
                              QStringLiteral("get-config"), kWaitMs);
    // Whitespace only sends nothing and takes no id.
    input->setPlainText(QStringLiteral(" \n "));
    rig.button("sendRpcButton")->click();
    // One id for the RPC sent and none for the blank one: if the RPC had id 6, the next must be 7,
    // not 8.
    QCOMPARE(rig.tab->netconfSession()->peekMessageId(), QString::number(id.toInt() + 1));
}

KESTRUNE_TEST_MAIN(TestNetconfSession)
#include "tst_netconfsession.moc"
