// Text from outside (typed, the switch's, a server's, a file's) in the lines that carry it,
// each place reached the way the user reaches it. In a line of several placeholders a "%"
// sequence of an earlier value stays as it was; in labels, status lines, logs, tooltips and
// boxes tags and entities show as characters.

#include "accessrig.h"
#include "netconfrig.h"
#include "testmain.h"

#include "bandwidth/iperftab.h"
#include "configmgmt/configtemplatesdialog.h"
#include "editors/acleditordialog.h"
#include "editors/stpconfig.h"
#include "editors/syslogviewerdialog.h"
#include "common/configvalue.h"
#include "netconf/netconfssh.h"
#include "switchconsole.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <map>

namespace {

using Place = std::function<void(const QString &value)>;

// What a widget shows of a text in this format: Qt reads it as markup when the format says
// so, or when it guesses so under Qt::AutoText (labels, tooltips).
QString shown(const QString &text, Qt::TextFormat format)
{
    // Under Qt::AutoText a tag such as "<b>" or the entity "&lt;" is enough for Qt to guess
    // markup. An unescaped "<b>x</b>" then comes back as "x" and "a&lt;b" as "a<b", so comparing
    // the result with the value tells whether the user saw the real characters.
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// Goes by the label's own format, so a label set to Qt::PlainText passes with the raw value, while
// one left on the default Qt::AutoText passes only if its text was escaped or isn't taken for
// markup.
QString shown(const QLabel *label)
{
    return shown(label->text(), label->textFormat());
}

// The text of a plain box as the real box (not the scripted one) shows it.
QString shownInBox(const ScriptedPrompter::Call &call)
{
    // Information stands for each kind the switch doesn't name.
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (call.kind) {
    case ScriptedPrompter::Kind::Warning: icon = QMessageBox::Warning; break;
    case ScriptedPrompter::Kind::Critical: icon = QMessageBox::Critical; break;
    case ScriptedPrompter::Kind::Question: icon = QMessageBox::Question; break;
    default: break;
    }
    // The box is built from the recorded call but never shown, and it has no parent, so the
    // unique_ptr is its only owner. The label found below dies with it; only the returned string
    // outlives this function.
    const std::unique_ptr<QMessageBox> box =
        createStandardBox(nullptr, icon, call.title, call.text, call.buttons, call.defaultButton);
    return shown(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
}

// Ends the whole run when the widget is missing, so callers use the result without a null check.
// QVERIFY can't serve here, because on failure it returns without a value.
template<typename T>
T *named(const QObject &root, const char *name)
{
    T *found = root.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// Matches the complete button text, including any "&" for a shortcut, and clicks the first button
// that has it. The function returns right after the click, so a handler that changes the dialog's
// buttons doesn't disturb the loop.
void clickText(QWidget &root, const QString &text)
{
    for (QAbstractButton *b : root.findChildren<QAbstractButton *>())
        if (b->text() == text) {
            b->click();
            return;
        }
    qFatal("no button %s", qPrintable(text));
}

// The ACL name the editor makes of a typed one.
QString aclName(const QString &typed)
{
    // The expected texts must go through the same change as the typed name: "<b>x</b>" becomes
    // "<B>X</B>", and the blank in the img value becomes "-".
    return typed.toUpper().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Offline, the server block goes to the "Configuration" box.
QString syslogServerBlock(const QString &address, int port)
{
    // The dialog isn't handed the prompter, so it has to exist before the click for the box to be
    // recorded. The text is returned by value because the prompter ends with this function.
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
    // The reply below carries message-id 7, so that id is first noted as belonging to a VLAN
    // request. The two numbers must stay equal.
    tab.netconfOperations()->pendingIds().remember(NetconfRequest::Vlans, QStringLiteral("7"));
    // Emitting the session's signal feeds the reply in without a connection. The name is escaped
    // so that the XML stays well formed: "a&lt;b" travels as "a&amp;lt;b" and is "a&lt;b" again
    // once parsed. The single arg() call doesn't look again at what it inserted, so a name "%1"
    // survives.
    emit tab.netconfSession()->messageReceived(
        QStringLiteral("<rpc-reply xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                       "message-id=\"7\"><data><native xmlns=\"http://cisco.com/ns/yang/"
                       "Cisco-IOS-XE-native\"><vlan><vlan-list><id>10</id><name>%1</name>"
                       "</vlan-list></vlan></native></data></rpc-reply>")
            .arg(name.toHtmlEscaped()));
    auto *table = named<QTableWidget>(tab, "vlanTable");
    // Exactly one row means that row 0, selected next, is VLAN 10.
    if (table->rowCount() != 1)
        qFatal("VLAN reply not shown");
    table->selectRow(0);
    // The answer is set before the click, because the question is asked and answered while click()
    // runs.
    prompter.answer(QMessageBox::No);
    named<QPushButton>(tab, "removeVlanButton")->click();
    return prompter.lastCall();
}

// The main window connected to the scripted console at "Switch#".
bool startWindow(EnablingRig &r)
{
    // Connects only if the start succeeded. The result is a bool so that the caller can check it
    // with QVERIFY and stop its own place.
    return r.start(QStringLiteral("privileged")) && r.connectAndSettle("Switch#");
}

// Built once, on first use. The keys serve twice: addRows() puts them into the "place" column, and
// the test looks its function up by them again. As the map is sorted, rows run in the order of the
// names.
const std::map<QString, Place> &placeholderPlaces()
{
    static const std::map<QString, Place> places = {
        { "syslog server line", [](const QString &v) {
              // Chained arg() calls would put the port into an address of "%1" and give "logging
              // host 1514 transport udp port %2". The expected line is joined with "+" so that it
              // can't suffer the same, and the line breaks at both ends pin the complete line.
              const QString block = syslogServerBlock(v, 1514);
              QVERIFY2(block.contains(QStringLiteral("\nlogging host ") + v
                                      + QStringLiteral(" transport udp port 1514\n")),
                       qPrintable(block));
          } },
        { "ssh-keygen hint", [](const QString &v) {
              // ssh exits with 255 for its own errors, as opposed to those of a remote command. It
              // records a host on a port other than 22 as "[host]:port", hence the brackets
              // expected with 2830.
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
              // The priority is the second value in the line, so a bridge id of "%1" would be the
              // first to take 32769 if the values were filled in one after the other.
              QCOMPARE(stpBridgeText(instance), v + QStringLiteral(" (priority 32769)"));
          } },
        { "NETCONF VLAN removal question", [](const QString &v) {
              QCOMPARE(vlanRemovalQuestion(v).text, QStringLiteral("Remove VLAN 10 (%1)?").arg(v));
          } },
        { "NETCONF session line and log", [](const QString &v) {
              netconftest::Rig rig;
              // The scripted peer announces the value as its session id, so it arrives as a
              // server's text does. A start failure is reported with the peer's own error.
              QVERIFY2(rig.start({ { "sessionId", v } }), qPrintable(rig.peer.error()));
              rig.useKey();
              rig.connect();
              const QString logged = QStringLiteral("Connected! Session ID: %1, 8 capabilities");
              // Connecting goes on in the background, so the log is read again until the line
              // appears or the time is up. The label after it is compared once, without a further
              // wait.
              QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(logged.arg(v)),
                                        qPrintable(rig.log() + rig.peer.log()),
                                        netconftest::kWaitMs);
              QCOMPARE(named<QLabel>(*rig.tab, "sessionInfoLabel")->text(),
                       QStringLiteral("Session: %1 | Capabilities: 8").arg(v));
          } },
    };
    return places;
}

// Each place here compares what the user sees, through shown(), shownInBox() or toPlainText(),
// with the value as it was typed or received. A place may also check that a value with a blank is
// refused before it is displayed.
const std::map<QString, Place> &markupPlaces()
{
    static const std::map<QString, Place> places = {
        { "bandwidth log: typed address", [](const QString &v) {
              // A scoped IPv6 literal whose scope is the value: the resolver itself refuses
              // it, so the test fails at once and nothing leaves the machine.
              const QString host = QStringLiteral("::1%") + v;
              IperfTab tab;
              named<QLineEdit>(tab, "hostEdit")->setText(host);
              named<QSpinBox>(tab, "portSpin")->setValue(1);
              auto *start = named<QPushButton>(tab, "startButton");
              start->click();
              // The start button is enabled again when the test has ended, so this waits for the
              // failure. The address lines are looked for only after that.
              QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 20000);
              // Markup taken as such would be missing from the plain text. With "<b>x</b>" the
              // address has to read "::1%<b>x</b>:1" in both lines.
              const QString log = named<QTextEdit>(tab, "resultsText")->toPlainText();
              for (const QString &line : { QStringLiteral("] Starting test to %1:1").arg(host),
                                           QStringLiteral("] Server: %1:1").arg(host) })
                  QVERIFY2(log.contains(line), qPrintable(log));
          } },
        { "bandwidth log: library error", [](const QString &v) {
              IperfTab tab;
              tab.onTestError(v);
              const QString log = named<QTextEdit>(tab, "resultsText")->toPlainText();
              // The line is compared from its "]" on, which leaves what stands before it open.
              QVERIFY2(log.endsWith(QStringLiteral("] ERROR: ") + v), qPrintable(log));
          } },
        { "syslog status line", [](const QString &v) {
              // With an open link the dialog configures the switch itself and reports in its
              // status label, unlike the offline case in syslogServerBlock(), which reports in a
              // box.
              kestrune::testkit::ConsoleLink c;
              QVERIFY(c.open());
              ScriptedPrompter prompter;
              SyslogViewerDialog d(&c.link);
              named<QLineEdit>(d, "serverIpEdit")->setText(v);
              clickText(d, QStringLiteral("Configure Syslog Server"));
              // Of the three values only the img tag holds a blank.
              if (v.contains(QLatin1Char(' '))) {
                  // An address with a blank is refused before anything is written or shown.
                  QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
                  // Gives a line sent by mistake time to reach the switch; checked at once, its
                  // absence would prove little.
                  QTest::qWait(100);
                  QVERIFY(!c.sw.received().contains("logging"));
                  return;
              }
              QCOMPARE(shown(named<QLabel>(d, "statusLabel")),
                       QStringLiteral("Configured syslog server: ") + v);
              QVERIFY(prompter.calls().isEmpty());
          } },
        { "ACL deletion question", [](const QString &v) {
              ScriptedPrompter prompter;
              AclEditorDialog d(nullptr);
              // The typed name is queued before "New" is clicked, since the click itself asks for
              // it. The "No" for the deletion is queued only after that, ahead of its own click.
              prompter.answerText(v);
              clickText(d, QStringLiteral("New"));
              prompter.answer(QMessageBox::No);
              named<QPushButton>(d, "deleteAclButton")->click();
              QCOMPARE(prompter.lastCall().title, QStringLiteral("Delete ACL"));
              QCOMPARE(shownInBox(prompter.lastCall()),
                       QStringLiteral("Delete ACL '%1'?").arg(aclName(v)));
          } },
        { "ACL applied box", [](const QString &v) {
              kestrune::testkit::ConsoleLink c;
              QVERIFY(c.open());
              ScriptedPrompter prompter;
              AclEditorDialog d(&c.link);
              prompter.answerText(v);
              clickText(d, QStringLiteral("New"));
              clickText(d, QStringLiteral("Apply ACL"));
              QCOMPARE(prompter.lastCall().title, QStringLiteral("ACL Applied"));
              // Interface and direction aren't chosen in this test, so the expected text depends
              // on what the dialog has preselected.
              QCOMPARE(shownInBox(prompter.lastCall()),
                       QStringLiteral("ACL '%1' applied to GigabitEthernet1/3 (in)").arg(aclName(v)));
          } },
        { "template saved box and tooltip", [](const QString &v) {
              ScriptedPrompter prompter;
              ConfigTemplatesDialog d(nullptr);
              // The same value goes into both fields: the name is checked in the box and in the
              // list, the description in the tooltip.
              named<QLineEdit>(d, "nameEdit")->setText(v);
              named<QLineEdit>(d, "descriptionEdit")->setText(v);
              named<QPushButton>(d, "saveButton")->click();
              QCOMPARE(prompter.lastCall().title, QStringLiteral("Saved"));
              QCOMPARE(shownInBox(prompter.lastCall()), QStringLiteral("Template '%1' saved.").arg(v));
              const QList<QListWidgetItem *> items =
                  named<QListWidget>(d, "templateList")->findItems(v, Qt::MatchExactly);
              // Must hold before first() is used, which needs a list that isn't empty.
              QCOMPARE(items.size(), 1);
              QCOMPARE(shown(items.first()->toolTip(), Qt::AutoText), v);
          } },
        { "NETCONF VLAN removal question", [](const QString &v) {
              QCOMPARE(shownInBox(vlanRemovalQuestion(v)), QStringLiteral("Remove VLAN 10 (%1)?").arg(v));
          } },
        { "credentials question", [](const QString &v) {
              EnablingRig r;
              QVERIFY(startWindow(r));
              r.setCredentials(v, QStringLiteral("Kr-pw-1"), QString());
              // Taken before the slot runs, so the comparison below covers what the switch got
              // from then on and leaves out the login and setup traffic.
              const double t0 = monotonicMs();
              run(r.w.get(), "onSetCredentials");
              QTest::qWait(100);
              QCOMPARE(receivedSince(r.sw.transcript(), t0), QByteArray());   // declined
              if (v.contains(QLatin1Char(' '))) {
                  // A user name with a blank never reaches the question.
                  QCOMPARE(r.prompter.lastCall().title, ConfigValue::invalidValueTitle());
                  return;
              }
              QCOMPARE(r.prompter.lastCall().kind, ScriptedPrompter::Kind::Question);
              const QString text = shownInBox(r.prompter.lastCall());
              QVERIFY2(text.contains(QStringLiteral("\n  Username: %1\n").arg(v)), qPrintable(text));
          } },
        { "web UI tooltip", [](const QString &v) {
              EnablingRig r;
              QVERIFY(startWindow(r));
              r.snmpTab()->setHost(v);
              r.sw.say(printedFixture(QStringLiteral("show_ip_http_server_status.txt")));
              auto *button = r.child<QPushButton>("webUiButton");
              // isVisibleTo() asks whether the button would show if the window did, so it also
              // works for a window that isn't on screen. Both conditions are awaited because the
              // switch's output is handled in the background.
              QTRY_VERIFY(!button->toolTip().isEmpty() && button->isVisibleTo(r.w.get()));
              QCOMPARE(shown(button->toolTip(), Qt::AutoText),
                       QStringLiteral("Open https://%1 in browser (HTTPS active)").arg(v));
          } },
        { "port badge", [](const QString &v) {
              EnablingRig r;
              QVERIFY(r.start(QStringLiteral("privileged")));
              // The typed device path holds the value: a link to the console's pty.
              const QTemporaryDir dir;
              // Two of the values hold slashes. "<b>x</b>" makes a directory "<b>x<" with a link
              // "b>" in it, which is why the parent path is created before the link.
              const QString path = dir.path() + QLatin1Char('/') + v;
              QVERIFY(QDir().mkpath(QFileInfo(path).path()));
              QVERIFY(QFile::link(r.pty.secondPath(), path));
              r.serial()->setPortName(path);
              QVERIFY(r.serial()->connect());
              auto *badge = r.child<QLabel>("portLabel");
              QTRY_VERIFY(badge->isVisibleTo(r.w.get()));
              QCOMPARE(shown(badge), QLatin1Char(' ') + path + QLatin1Char(' '));
              // The temporary directory is declared after the rig and so is removed first; the
              // port is closed before its link disappears.
              r.serial()->disconnect();
          } },
    };
    return places;
}

} // namespace

// Qt Test runs each test slot once for each row that the slot of the same name with "_data" has
// added.
class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row, so that settings stored by one row can't change the next.
    void init() { QSettings().clear(); }

    void placeholders_data();
    void placeholders();
    void markup_data();
    void markup();
};

namespace {

// One row for each place and value.
void addRows(const std::map<QString, Place> &places, std::initializer_list<const char *> values)
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("value");
    // Every place meets every value: 5 places and 3 values give 15 placeholder rows, 10 places
    // give 30 markup rows. The value is an argument of the row name's format and not part of it,
    // so a "%1" is printed as it is.
    for (const auto &place : places)
        for (const char *value : values)
            QTest::addRow("%s: %s", qPrintable(place.first), value)
                << place.first << QString::fromLatin1(value);
}

} // namespace

void TestOutsideText::placeholders_data()
{
    // "%1" and "%2" would be filled by a later arg() call, and "%%" would shrink to "%" in
    // printf-style formatting.
    addRows(placeholderPlaces(), { "%1", "%2", "%%" });
}

void TestOutsideText::placeholders()
{
    QFETCH(QString, place);
    QFETCH(QString, value);
    // A failed check inside the place leaves only that function, so nothing may follow here that
    // relies on its success.
    placeholderPlaces().at(place)(value);
}

void TestOutsideText::markup_data()
{
    // A tag pair that would vanish, a single tag with a blank, quotes and slashes, and an entity
    // that would turn into another character.
    addRows(markupPlaces(), { "<b>x</b>", "<img src=\"/etc/hostname\">", "a&lt;b" });
}

void TestOutsideText::markup()
{
    QFETCH(QString, place);
    QFETCH(QString, value);
    markupPlaces().at(place)(value);
}

// The class is defined in a .cpp file, so the moc output has to be included after it.
KESTRUNE_TEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
