// The NETCONF tab without a peer: its pages and what is available, the defaults it takes from
// the provisioning settings, its settings keys, the reply dispatch on reply texts, and the
// RPC log's bound.

#include "common/provisioningsettings.h"
#include "netconf/netconfsession.h"
#include "netconf/netconftab.h"
#include "panel/switchpanelwidget.h"
#include "testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// Wraps raw XML in a reply. The two-argument form of arg() fills both places in one pass, so a
// percent sign in the inner text is not replaced. The id must stay in the second pair of quotes,
// because dispatch() cuts it out of the message by counting quotes.
QString reply(const QString &id, const QString &inner)
{
    return QStringLiteral("<rpc-reply xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                          "message-id=\"%1\">%2</rpc-reply>").arg(id, inner);
}

// Finds a widget by type and object name. The result is null if either does not match, and most
// callers use it without a check.
template<typename T>
T *child(const NetconfTab &tab, const char *name)
{
    return tab.findChild<T *>(QLatin1String(name));
}

} // namespace

class TestNetconfTab : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. Tabs save their fields to the
    // default QSettings, so without the clearing one test's values would become the next one's
    // defaults.
    void init()
    {
        QSettings().clear();
    }

    void pagesAndAvailability()
    {
        NetconfTab tab;
        auto *inner = child<QTabWidget>(tab, "innerTabs");
        const QStringList titles = { "Configuration", "Interfaces", "VLANs", "Multicast",
                                     "YANG Browser", "RPC Console" };
        QCOMPARE(inner->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(inner->tabText(i), titles.at(i));
        // All pages can be opened without a connection, and Compare is enabled too. Only
        // Disconnect is expected to be unavailable.
        for (int i = 0; i < titles.size(); ++i)
            QVERIFY(inner->isTabEnabled(i));
        QVERIFY(child<QPushButton>(tab, "compareButton")->isEnabled());
        QVERIFY(!child<QPushButton>(tab, "disconnectButton")->isEnabled());
        auto *panel = child<SwitchPanelWidget>(tab, "netconfInterfacePanel");
        QVERIFY(panel);
        // isHidden() tells whether the button itself was hidden. The tab is never shown here, so
        // isVisible() would be false for any button and prove nothing.
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            QVERIFY(!b->text().contains(QLatin1String("Refresh")) || b->isHidden());
        QCOMPARE(child<QLabel>(tab, "connectionStatusLabel")->text(), QStringLiteral("Disconnected"));
    }

    // An empty account name means that the setting is not written at all, so the first row tests
    // the built-in default.
    void provisioningDefaults_data()
    {
        QTest::addColumn<QString>("accountName");
        QTest::addColumn<QString>("user");
        QTest::newRow("default account") << QString() << "drovane-1";
        QTest::newRow("account set") << "ops-admin" << "ops-admin";
    }

    void provisioningDefaults()
    {
        QFETCH(QString, accountName);
        QFETCH(QString, user);
        // Written before the tab is created, because the tab fills its fields while it is being
        // constructed.
        if (!accountName.isEmpty())
            QSettings().setValue(QStringLiteral("Provisioning/accountName"), accountName);
        ProvisioningSettings ps;
        ps.load();
        NetconfTab tab;
        QCOMPARE(child<QLineEdit>(tab, "usernameEdit")->text(), user);
        auto *password = child<QLineEdit>(tab, "passwordEdit");
        // The same default password is expected in both rows: setting another account name does
        // not change it.
        QCOMPARE(password->text(), QString(ProvisioningSettings::kDefaultAccountPassword));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(password->placeholderText().isEmpty());
    }

    void settingsKeepTheHostAsTyped()
    {
        {
            // The inner scope destroys this tab before the settings are read, so values written as
            // late as its destruction are included.
            NetconfTab tab;
            QCOMPARE(tab.getHost(), QStringLiteral("192.168.1.1"));
            QSignalSpy changed(&tab, &NetconfTab::hostChanged);
            child<QLineEdit>(tab, "hostEdit")->setText(QStringLiteral(" 10,0,0,9 "));
            // Spaces are trimmed and commas become dots for users of the address, while the text
            // as typed goes to the settings.
            QCOMPARE(changed.last().at(0).toString(), QStringLiteral("10.0.0.9"));
            QCOMPARE(tab.getHost(), QStringLiteral("10.0.0.9"));
            child<QLineEdit>(tab, "usernameEdit")->setText(QStringLiteral("admin"));
        }
        QSettings s;
        QCOMPARE(s.value(QStringLiteral("SwitchConnection/host")).toString(), QStringLiteral(" 10,0,0,9 "));
        QCOMPARE(s.value(QStringLiteral("NETCONF/username")).toString(), QStringLiteral("admin"));
        // The port was not touched, yet it is stored with its default.
        QCOMPARE(s.value(QStringLiteral("NETCONF/port")).toInt(), 830);
        // The second tab starts from the stored " 10,0,0,9 " and must arrive at the same address,
        // so the conversion also applies to a loaded value.
        NetconfTab again;
        QCOMPARE(again.getHost(), QStringLiteral("10.0.0.9"));
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("remember"); // id remembered for the system configuration
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("configShown");
        QTest::addColumn<QString>("hostname");
        QTest::newRow("ok") << "" << reply("3", "<ok/>")
                            << "NETCONF RPC 3 completed successfully"
                            << "RPC 3 completed successfully" << false << "";
        // The XML parser turns the entities into a literal <b>no</b>. The label must show these
        // characters, which is why the test also checks that its format is plain text.
        QTest::newRow("error, markup shown as text")
            << "" << reply("4", "<rpc-error><error-message>&lt;b&gt;no&lt;/b&gt;</error-message></rpc-error>")
            << "NETCONF RPC error: <b>no</b>" << "RPC 4 error: <b>no</b>" << false << "";
        // The reply's id matches the remembered one, so only the host name reaches the panel. The
        // page keeps its "Ready", the view stays empty and no status message is sent.
        QTest::newRow("remembered id: only its branch")
            << "5" << reply("5", "<data><native xmlns=\"http://cisco.com/ns/yang/Cisco-IOS-XE-native\">"
                                 "<hostname>lab-7</hostname><interface><GigabitEthernet><name>1/8</name>"
                                 "</GigabitEthernet></interface></native></data>")
            << "" << "Ready" << false << "lab-7";
        // Id 6 is not the remembered 5, so the data goes to the configuration view and lab-8 must
        // not reach the panel.
        QTest::newRow("unmatched data: shown indented")
            << "5" << reply("6", "<data><native><hostname>lab-8</hostname></native></data>")
            << "" << "Retrieved config (5 bytes)" << true << "";
        QTest::newRow("remembered id without data")
            << "7" << reply("7", "<data/>") << "" << "Ready" << false << "";
    }

    void dispatch()
    {
        QFETCH(QString, remember);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QFETCH(QString, page);
        QFETCH(bool, configShown);
        QFETCH(QString, hostname);
        NetconfTab tab;
        QSignalSpy statusSpy(&tab, &NetconfTab::statusMessage);
        if (!remember.isEmpty())
            tab.netconfOperations()->pendingIds().remember(NetconfRequest::SystemConfig, remember);
        // Emitting the session's signal hands the text to the tab as if it had been received,
        // without a process. The id has to be remembered before this.
        emit tab.netconfSession()->messageReceived(message);
        if (status.isEmpty())
            QCOMPARE(statusSpy.count(), 0);
        else
            QCOMPARE(statusSpy.last().at(0).toString(), status);
        auto *label = child<QLabel>(tab, "configStatusLabel");
        QCOMPARE(label->text(), page);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QString shown = child<QPlainTextEdit>(tab, "configView")->toPlainText();
        QCOMPARE(!shown.isEmpty(), configShown);
        // Two spaces for each level: data lies one level inside the reply, so native is indented
        // by four and hostname by six.
        if (configShown)
            QVERIFY2(shown.contains(QLatin1String("<data>\n    <native>\n      <hostname>lab-8</hostname>")),
                     qPrintable(shown));
        QCOMPARE(child<SwitchPanelWidget>(tab, "netconfInterfacePanel")->switchInfo().hostname, hostname);
        const QString log = child<QPlainTextEdit>(tab, "rpcLog")->toPlainText();
        if (message.contains(QLatin1String("<data/>")))
            QVERIFY(log.contains(QLatin1String("[WARN] System info config response had no data")));
        // A remembered id is used once.
        QVERIFY(tab.netconfOperations()->pendingIds().id(NetconfRequest::SystemConfig).isEmpty()
                || remember != message.section(QLatin1Char('"'), 3, 3));
    }

    void logKeepsItsLastLines()
    {
        NetconfTab tab;
        auto *log = child<QPlainTextEdit>(tab, "rpcLog");
        for (int i = 0; i < 26000; ++i)
            tab.netconfSession()->log(QStringLiteral("INFO"), QStringLiteral("line %1").arg(i));
        QVERIFY(log->document()->blockCount() <= 50000);
        QVERIFY(log->toPlainText().contains(QLatin1String("[INFO] line 25999")));
        QVERIFY(!log->toPlainText().contains(QLatin1String("[INFO] line 0\n")));
        // A large text is cut in the log, not in what is handled.
        tab.netconfSession()->log(QStringLiteral("RECV"), QString(70000, QLatin1Char('x')));
        // The shortened entry ends with the full size of the text. The x is a one-byte character,
        // so 70000 characters are 70000 bytes.
        QVERIFY(log->toPlainText().contains(QStringLiteral("… (70000 bytes)")));
    }
};

KESTRUNE_TEST_MAIN(TestNetconfTab)
#include "tst_netconftab.moc"
