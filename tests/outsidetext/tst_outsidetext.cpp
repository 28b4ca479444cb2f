// Text from outside (typed, the switch's, a server's) in the lines that carry it, each place
// reached the way the user reaches it: in a line of several placeholders a "%" sequence of
// an earlier value stays as it was.

#include "netconfrig.h"
#include "testmain.h"

#include "editors/stpconfig.h"
#include "editors/syslogviewerdialog.h"
#include "netconf/netconfssh.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableWidget>

#include <functional>
#include <map>

namespace {

using Place = std::function<void(const QString &value)>;

template<typename T>
T *named(const QObject &root, const char *name)
{
    T *found = root.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

void clickText(QWidget &root, const QString &text)
{
    for (QAbstractButton *b : root.findChildren<QAbstractButton *>())
        if (b->text() == text) {
            b->click();
            return;
        }
    qFatal("no button %s", qPrintable(text));
}

// Offline, the server block goes to the "Configuration" box.
QString syslogServerBlock(const QString &address, int port)
{
    ScriptedPrompter prompter;
    SyslogViewerDialog d(nullptr);
    named<QLineEdit>(d, "serverIpEdit")->setText(address);
    named<QSpinBox>(d, "serverPortSpin")->setValue(port);
    clickText(d, QStringLiteral("Configure Syslog Server"));
    return prompter.lastCall().text;
}

// The NETCONF tab after a VLAN reply naming VLAN 10 so, asked to remove it (answered No).
ScriptedPrompter::Call vlanRemovalQuestion(const QString &name)
{
    ScriptedPrompter prompter;
    NetconfTab tab;
    tab.netconfOperations()->pendingIds().remember(NetconfRequest::Vlans, QStringLiteral("7"));
    emit tab.netconfSession()->messageReceived(
        QStringLiteral("<rpc-reply xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                       "message-id=\"7\"><data><native xmlns=\"http://cisco.com/ns/yang/"
                       "Cisco-IOS-XE-native\"><vlan><vlan-list><id>10</id><name>%1</name>"
                       "</vlan-list></vlan></native></data></rpc-reply>")
            .arg(name.toHtmlEscaped()));
    auto *table = named<QTableWidget>(tab, "vlanTable");
    if (table->rowCount() != 1)
        qFatal("VLAN reply not shown");
    table->selectRow(0);
    prompter.answer(QMessageBox::No);
    named<QPushButton>(tab, "removeVlanButton")->click();
    return prompter.lastCall();
}

const std::map<QString, Place> &placeholderPlaces()
{
    static const std::map<QString, Place> places = {
        { "syslog server line", [](const QString &v) {
              const QString block = syslogServerBlock(v, 1514);
              QVERIFY2(block.contains(QStringLiteral("\nlogging host ") + v
                                      + QStringLiteral(" transport udp port 1514\n")),
                       qPrintable(block));
          } },
        { "ssh-keygen hint", [](const QString &v) {
              const auto failure = netconf::diagnoseSshExit(
                  255, QStringLiteral("Host key verification failed.\n"), v, 2830);
              QVERIFY(failure);
              QVERIFY2(failure->errorText.endsWith(QStringLiteral("ssh-keygen -R \"[") + v
                                                   + QStringLiteral("]:2830\"")),
                       qPrintable(failure->errorText));
          } },
        { "spanning-tree bridge", [](const QString &v) {
              StpInstance instance;
              instance.bridgeId = v;
              instance.bridgePriority = 32769;
              QCOMPARE(stpBridgeText(instance), v + QStringLiteral(" (priority 32769)"));
          } },
        { "NETCONF VLAN removal question", [](const QString &v) {
              QCOMPARE(vlanRemovalQuestion(v).text, QStringLiteral("Remove VLAN 10 (%1)?").arg(v));
          } },
        { "NETCONF session line and log", [](const QString &v) {
              netconftest::Rig rig;
              QVERIFY2(rig.start({ { "sessionId", v } }), qPrintable(rig.peer.error()));
              rig.useKey();
              rig.connect();
              const QString logged = QStringLiteral("Connected! Session ID: %1, 8 capabilities");
              QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(logged.arg(v)),
                                        qPrintable(rig.log() + rig.peer.log()),
                                        netconftest::kWaitMs);
              QCOMPARE(named<QLabel>(*rig.tab, "sessionInfoLabel")->text(),
                       QStringLiteral("Session: %1 | Capabilities: 8").arg(v));
          } },
    };
    return places;
}

} // namespace

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }

    void placeholders_data();
    void placeholders();
};

namespace {

// One row for each place and value.
void addRows(const std::map<QString, Place> &places, std::initializer_list<const char *> values)
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("value");
    for (const auto &place : places)
        for (const char *value : values)
            QTest::addRow("%s: %s", qPrintable(place.first), value)
                << place.first << QString::fromLatin1(value);
}

} // namespace

void TestOutsideText::placeholders_data()
{
    addRows(placeholderPlaces(), { "%1", "%2", "%%" });
}

void TestOutsideText::placeholders()
{
    QFETCH(QString, place);
    QFETCH(QString, value);
    placeholderPlaces().at(place)(value);
}

KESTRUNE_TEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
