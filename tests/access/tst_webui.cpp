// Opening the web UI from the main window, with the web-server state the console parses from
// the switch's "show ip http server status": the browser gets the address and nothing is
// typed; an unknown address offers the management-IP workflow; a server that is off is
// enabled over the console, and its last answer makes the next run open the browser.

#include "accessrig.h"

#include "app/accessworkflows.h"
#include "console/sessionengine.h"

#include <QPushButton>

namespace {

using Kind = ScriptedPrompter::Kind;

QPushButton *webButton(const EnablingRig &r)
{
    return r.child<QPushButton>("webUiButton");
}

} // namespace

class TestWebUi : public QObject
{
    Q_OBJECT

private slots:
    void opensTheKnownAddress_data();
    void opensTheKnownAddress();
    void unknownAddressOffersTheManagementIp();
    void offerAcceptedWhileDisconnected();
    void enablesTheServerOverTheConsole_data();
    void enablesTheServerOverTheConsole();
    void refusedLoginWritesNothing();
};

void TestWebUi::opensTheKnownAddress_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("host");   // the SNMP tab's host, which the parser takes
    QTest::addColumn<QString>("url");    // empty: not opened
    QTest::newRow("https") << "show_ip_http_server_status.txt" << "192.168.1.1"
                           << "https://192.168.1.1";
    QTest::newRow("http") << "show_ip_http_server_status_http.txt" << "192.168.1.1"
                          << "http://192.168.1.1";
    QTest::newRow("ipv6") << "show_ip_http_server_status.txt" << "fe80::1" << "https://[fe80::1]";
    QTest::newRow("a port in the host field")
        << "show_ip_http_server_status.txt" << "192.168.1.1:8443" << "";
}

// Feeds the switch's printed status to the console and then opens the web UI. The host has to be
// set before the output arrives, since the parser takes it at that moment. The window's slot is
// run directly, without a click on the button.
void TestWebUi::opensTheKnownAddress()
{
    QFETCH(QString, fixture);
    QFETCH(QString, host);
    QFETCH(QString, url);
    BrowserCatcher browser;
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.connectAndSettle("Switch#"));
    r.snmpTab()->setHost(host);
    // The output appears without any command having been typed, as if somebody had asked for it at
    // the switch itself.
    r.sw.say(printedFixture(fixture));
    // Asks whether the button would show within the window, so the result does not depend on the
    // window itself being on screen.
    QTRY_VERIFY(webButton(r)->isVisibleTo(r.w.get()));
    if (!url.isEmpty()) {
        QVERIFY(webButton(r)->isEnabled());
        QCOMPARE(webButton(r)->toolTip(),
                 QStringLiteral("Open %1 in browser (%2 active)")
                     .arg(url, url.startsWith(QLatin1String("https")) ? QStringLiteral("HTTPS")
                                                                     : QStringLiteral("HTTP"))
                     .replace(QLatin1String("[fe80::1]"), QLatin1String("fe80::1")));
    }

    const double t0 = monotonicMs();
    run(r.w.get(), "onOpenWebUi");
    // Gives a wrongly started console script time to type something, so that the empty comparison
    // below means something.
    QTest::qWait(200);
    QCOMPARE(receivedSince(r.sw.transcript(), t0), QByteArray());
    QVERIFY(r.prompter.calls().isEmpty());
    // The row with the port in its host: no browser and no prompt, just the status bar naming the
    // text as it was entered.
    if (url.isEmpty()) {
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(r.w->statusBar()->currentMessage(),
                 QStringLiteral("Cannot open the web UI: \"%1\" is not a valid address").arg(host));
        return;
    }
    QCOMPARE(browser.opened, QStringList{ url });
    QCOMPARE(r.w->statusBar()->currentMessage(), QStringLiteral("Opened %1 in browser").arg(url));
}

// Three runs of the same slot on one rig: cancel the offer, accept it and configure an address,
// then open the browser with that address. Each run builds on the state the one before it left.
void TestWebUi::unknownAddressOffersTheManagementIp()
{
    BrowserCatcher browser;
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.connectAndSettle("Switch#"));
    // Emptied before the status output arrives, so the server is known to be on while its address
    // is not. That is the state in which the button is visible but disabled.
    r.snmpTab()->setHost(QString());
    r.sw.say(printedFixture(QStringLiteral("show_ip_http_server_status.txt")));
    QTRY_VERIFY(webButton(r)->isVisibleTo(r.w.get()));
    QVERIFY(!webButton(r)->isEnabled());

    // Cancel: nothing more.
    r.prompter.answerCancel();
    run(r.w.get(), "onOpenWebUi");
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().kind, Kind::Box);
    QCOMPARE(r.prompter.lastCall().box.title, QStringLiteral("IP Address Unknown"));

    // "Configure IP": the management-IP workflow as its own button runs it.
    r.prompter.clear();
    // Answers are queued in the order of the prompts: the offer's button, then the address, then
    // the subnet mask. That makes the three calls counted below.
    r.prompter.answerButton(QStringLiteral("Configure IP"));
    r.prompter.answerText(QStringLiteral("10.1.2.3"));
    r.prompter.answerText(QStringLiteral("255.255.255.0"));
    const double t0 = monotonicMs();
    run(r.w.get(), "onOpenWebUi");
    QCOMPARE(r.prompter.calls().size(), 3);
    QCOMPARE(r.prompter.calls().at(1).title, QStringLiteral("Configure Management IP"));
    // The value offered in the address prompt, although the host field is empty.
    QCOMPARE(r.prompter.calls().at(1).value, QStringLiteral("192.168.1.1"));
    QCOMPARE(r.prompter.calls().at(2).title, QStringLiteral("Subnet Mask"));
    // The script runs in real time here, with a scale of 1.0, and its offsets are compared after
    // "end" has gone out.
    QTRY_VERIFY_WITH_TIMEOUT(r.sw.received().contains("end\r"), 5000);
    const QString fault = timelineKeptItsOffsets(
        r.sw.transcript(), t0,
        ManagementIp::timeline(QStringLiteral("10.1.2.3"), QStringLiteral("255.255.255.0")), 1.0,
        100);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(webButton(r)->isEnabled());
    // The address now comes from the workflow and not from parsed output, and the tooltip carries
    // no "(HTTPS active)" as it does after parsing.
    QCOMPARE(webButton(r)->toolTip(), QStringLiteral("Open https://10.1.2.3 in browser"));
    QCOMPARE(r.snmpTab()->getHost(), QStringLiteral("10.1.2.3"));

    // Now the address is known: the browser opens it.
    run(r.w.get(), "onOpenWebUi");
    // The list holds a single entry, which also proves that the two earlier runs opened nothing.
    QCOMPARE(browser.opened, QStringList{ QStringLiteral("https://10.1.2.3") });
}

// The port is never connected and no server status has been seen, so the offer to enable the
// server comes first. The connection is checked only after the offer is accepted, which gives two
// prompts: the box, then the warning. Nothing may be typed and the start status must not appear.
void TestWebUi::offerAcceptedWhileDisconnected()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("web-server-off")));
    r.prompter.answerButton(QStringLiteral("Enable Web Server"));
    run(r.w.get(), "onOpenWebUi");
    QCOMPARE(r.prompter.calls().size(), 2);
    const ScriptedPrompter::Call offer = r.prompter.calls().first();
    QCOMPARE(offer.kind, Kind::Box);
    QCOMPARE(offer.box.title, QStringLiteral("Web UI Not Available"));
    QCOMPARE(offer.box.detailedText, WebUi::notAvailable().detailedText);
    QCOMPARE(offer.parent, r.w.get());
    QCOMPARE(r.prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Not Connected"));
    QCOMPARE(r.prompter.lastCall().text, QStringLiteral("Please connect to a serial port first."));
    QTest::qWait(200);
    QCOMPARE(r.sw.received(), QByteArray());
    QCOMPARE(r.statusCount(WebUi::startStatus()), 0);
}

// Each login field falls back on its own: a password in the tab is kept even when the user is
// missing, and then goes with the fallback user.
void TestWebUi::enablesTheServerOverTheConsole_data()
{
    QTest::addColumn<QString>("tabUser");
    QTest::addColumn<QString>("tabPassword");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("the tab's login") << "webadmin" << "Web-Pass1" << "webadmin" << "Web-Pass1";
    QTest::newRow("no user in the tab") << "" << "Web-Pass1" << "drovane-1" << "Web-Pass1";
    QTest::newRow("nothing in the tab") << "" << "" << "drovane-1" << "Velmora-8605";
}

// Starts from a switch at its unprivileged prompt with both servers off, lets the offer run the
// script, and takes the button becoming enabled as the sign that the last status answer was
// parsed. A second run must then go straight to the browser.
void TestWebUi::enablesTheServerOverTheConsole()
{
    QFETCH(QString, tabUser);
    QFETCH(QString, tabPassword);
    QFETCH(QString, user);
    QFETCH(QString, password);
    constexpr double scale = 0.1;
    BrowserCatcher browser;
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("web-server-off"), scale));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.setCredentials(tabUser, tabPassword, QString());
    // The switch's first answer: both servers off.
    r.child<QLineEdit>("commandInput")->setText(QStringLiteral("show ip http server status"));
    QTest::keyClick(r.child<QLineEdit>("commandInput"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(webButton(r)->isVisibleTo(r.w.get()), 5000);
    // A server known to be off shows the button but leaves it disabled, the same look as an
    // unknown address.
    QVERIFY(!webButton(r)->isEnabled());

    r.prompter.answerButton(QStringLiteral("Enable Web Server"));
    const double t0 = monotonicMs();
    run(r.w.get(), "onOpenWebUi");
    QTRY_VERIFY_WITH_TIMEOUT(webButton(r)->isEnabled(), 5000);

    const QString line = QStringLiteral("username %1 privilege 15 secret %2").arg(user, password);
    WebUi::Login login;
    login.user = user;
    login.password = password;
    // The trailing carriage return makes this the complete line, so a longer password or a line
    // cut off half way would not match.
    QVERIFY(r.sw.received().contains(line.toLatin1() + '\r'));
    const QString fault = timelineKeptItsOffsets(r.sw.transcript(), t0, WebUi::timeline(login),
                                                 scale, 500);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The password belongs in the username line alone; a second copy would mean it was also typed
    // somewhere else.
    QCOMPARE(r.sw.received().count(password.toLatin1()), 1);
    QVERIFY(r.statusAt(WebUi::startStatus()) >= t0);
    QCOMPARE(webButton(r)->toolTip(),
             QStringLiteral("Open https://192.168.1.1 in browser (HTTPS active)"));

    QTest::qWait(SessionEngine::HoldBackFlushMs + 50);
    const QString shown = r.terminalText();
    // The echoed line stays readable up to the user name, and eight asterisks stand in for the
    // password whatever its length.
    QVERIFY2(shown.contains(QStringLiteral("username %1 privilege 15 secret ********").arg(user)),
             qPrintable(shown));
    QVERIFY(!shown.contains(password));

    // The next run opens the browser and types nothing.
    const double t1 = monotonicMs();
    run(r.w.get(), "onOpenWebUi");
    // A single entry for the whole test: the run that enabled the server did not open the browser
    // itself.
    QCOMPARE(browser.opened, QStringList{ QStringLiteral("https://192.168.1.1") });
    QTest::qWait(100);
    QCOMPARE(receivedSince(r.sw.transcript(), t1), QByteArray());
}

// The user name is plain ASCII and the password has one letter outside it, so the password alone
// causes the refusal. The login has to be checked before the script starts, because a refusal half
// way would leave the switch with part of the configuration.
void TestWebUi::refusedLoginWritesNothing()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("web-server-off"), 0.1));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.setCredentials(QStringLiteral("webadmin"), QStringLiteral("P\u00e4sswort1"), QString());
    const QByteArray before = r.sw.received();
    r.prompter.answerButton(QStringLiteral("Enable Web Server"));
    run(r.w.get(), "onOpenWebUi");
    // Waits for the warning because it need not be up when the slot returns.
    QTRY_COMPARE(r.calls(Kind::Warning).size(), 1);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Invalid Value"));
    QVERIFY(r.prompter.lastCall().text.startsWith(QStringLiteral("The password cannot be typed")));
    QTest::qWait(300);
    QCOMPARE(r.sw.received(), before);   // not even the leading line end
}

KESTRUNE_TEST_MAIN(TestWebUi)
#include "tst_webui.moc"
