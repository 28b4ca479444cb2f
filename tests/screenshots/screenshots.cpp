// Opens the main window, brings each page to the front in turn and saves a PNG of it.
//   kestrune_screenshots OUTDIR [PAGE...]     (no PAGE: every page; "--list" names them)
// A page is one line in `pages` below: a name and how to bring it up. A dialog is created
// with the window as parent and shown without blocking; the driver closes it afterwards.

#include "app/accessworkflows.h"
#include "app/enablingsequences.h"
#include "app/mainwindow.h"
#include "app/oeminfodialog.h"
#include "app/startup.h"
#include "bandwidth/iperftab.h"
#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "common/provisioningsettingsdialog.h"
#include "configmgmt/configbackupdialog.h"
#include "configmgmt/configdiffdialog.h"
#include "configmgmt/configtemplatesdialog.h"
#include "configmgmt/firmwareupdatedialog.h"
#include "console/connectiondialog.h"
#include "console/serialmanager.h"
#include "netconf/netconfsession.h"
#include "netconf/netconftab.h"
#include "netconfpeer.h"
#include "editors/acleditordialog.h"
#include "editors/dot1xdialog.h"
#include "editors/portsecuritydialog.h"
#include "editors/snmpconfigdialog.h"
#include "editors/spanningtreedialog.h"
#include "editors/syslogviewerdialog.h"
#include "editors/vlaneditordialog.h"
#include "panel/portconfigdialog.h"
#include "panel/switchpanelwidget.h"
#include "panel/switchsettingsdialog.h"
#include "iperfpeer.h"
#include "monitorkit.h"
#include "samplepanel.h"
#include "snmpdpeer.h"
#include "switchconsole.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The window's own tab widget: the one whose first page is "Welcome".
QTabWidget *mainTabs(MainWindow &w)
{
    // findChildren searches the whole widget tree, so the inner tab widgets of the NETCONF and
    // SNMP pages turn up here as well. The label of the first page tells the window's own one
    // apart. If no widget matches, the null result makes a page built on tab() fail.
    for (QTabWidget *tabs : w.findChildren<QTabWidget *>())
        if (tabs->count() > 0 && tabs->tabText(0) == QLatin1String("Welcome"))
            return tabs;
    return nullptr;
}

// Brings up the main-window tab with this label.
std::function<QWidget *(MainWindow &)> tab(const char *label)
{
    // Runs when the page is shown, not when the table is built: `pages` is filled before main,
    // when there is no window yet. The closure keeps the bare pointer, so the label must be a
    // string that lives as long as the program, such as a literal.
    return [label](MainWindow &w) -> QWidget * {
        QTabWidget *tabs = mainTabs(w);
        // A null `tabs` ends the loop before its first pass and falls through to the null result.
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QLatin1String(label)) {
                tabs->setCurrentIndex(i);
                // The window itself is returned, not the tab, so the picture covers the whole
                // window and main neither closes nor deletes it.
                return &w;
            }
        }
        return nullptr;
    };
}

// The scripted switch console on a pty, for the pages that show a live session. Stopped
// by its pid before the program ends.
using ConsoleRig = kestrune::testkit::SwitchConsole;
// Shared by the pages that need a live session. It is set after a fully answered refresh, so a
// non-null value means the window is connected and the panel's data has come in.
std::unique_ptr<ConsoleRig> consoleRig;

// Connects the window to the scripted console, lets the automatic "terminal length 0" go
// out and runs the panel's Refresh until the five answers are in; null when that fails.
ConsoleRig *connectedConsole(MainWindow &w)
{
    if (consoleRig)
        return consoleRig.get();
    // The rig stays local until the session is proven. If a step below fails it is destroyed on
    // return, and the next page that needs it starts again with a new one.
    auto rig = std::make_unique<ConsoleRig>();
    // The order matters: the pty must exist before the window can connect to it, and the automatic
    // command must be answered before the refresh, because the prompt count below relies on it.
    if (!rig->start(QStringLiteral("default"))
        || !rig->connect(*w.findChild<SerialManager *>())
        || !rig->sw.waitForSent("terminal length 0\r\nSwitch>", 10000))
        return nullptr;
    emit w.findChild<SwitchPanelWidget *>()->refreshRequested();
    // Two prompts before the refresh, one after each of its five lines.
    const bool answered = [&] {
        QDeadlineTimer deadline(15000);
        // The count runs over the text sent since the start, so the target is 2 + 5 = 7: two
        // prompts from connecting and one after each refresh command.
        while (rig->sw.sent().count("Switch>") < 7) {
            if (deadline.hasExpired())
                return false;
            // qWait keeps the event loop running, so the window can go on reading the port and
            // sending its next command. A plain sleep would stall the exchange being waited for.
            QTest::qWait(20);
        }
        return true;
    }();
    if (!answered)
        return nullptr;
    // The loop above watches what the console has sent, not what the window has handled. This
    // pause gives the window time to read and parse the last answer.
    QTest::qWait(300);
    consoleRig = std::move(rig);
    return consoleRig.get();
}

// A main-window tab after the live session above.
std::function<QWidget *(MainWindow &)> liveTab(const char *label)
{
    return [label](MainWindow &w) -> QWidget * {
        // The session comes first. The tab is switched after it succeeds, and a failure is passed
        // on as null so that main counts the page as failed.
        return connectedConsole(w) ? tab(label)(w) : nullptr;
    };
}

// sshd with the scripted NETCONF server, reached by key login through the client wrapper.
std::unique_ptr<kestrune::testkit::NetconfPeer> netconfPeer;

// Polls `done` about every 20 ms with the event loop running. The condition is tested before the
// deadline, so one that already holds returns true at once. Once `ms` has passed, a false result
// gives up.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The NETCONF tab connected to the scripted server, the system information and the
// interface requests answered; null when that fails.
NetconfTab *connectedNetconf(MainWindow &w)
{
    // This local name hides the function tab() inside this method; callers switch to the NETCONF
    // tab themselves.
    auto *tab = w.findChild<NetconfTab *>();
    if (!tab)
        return nullptr;
    // The peer is stored after a successful connect, so its presence means that the tab has a
    // session to reuse and the form must not be filled in again.
    if (netconfPeer)
        return tab;
    auto peer = std::make_unique<kestrune::testkit::NetconfPeer>();
    if (!peer->start() || !peer->setScenario(QJsonObject()))
        return nullptr;
    peer->useClientWrapper(false);
    // The fields are found by object name and the button is clicked, so the connection takes the
    // same path as one made by hand. The values must be in place before the click.
    tab->findChild<QLineEdit *>(QStringLiteral("hostEdit"))->setText(peer->host());
    tab->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(peer->port());
    tab->findChild<QLineEdit *>(QStringLiteral("usernameEdit"))->setText(peer->login());
    // The login is by key, so the password field is emptied.
    tab->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->clear();
    tab->findChild<QPushButton *>(QStringLiteral("connectButton"))->click();
    const auto *log = tab->findChild<QPlainTextEdit *>(QStringLiteral("rpcLog"));
    // The text of the RPC log serves as the progress marker: the wait ends when message-id 4
    // appears in it, or fails after 20 seconds. On failure the local peer is destroyed and
    // `netconfPeer` stays null, so a later page tries again.
    if (!waitFor([&] { return log->toPlainText().contains(QLatin1String("message-id=\"4\"")); }, 20000))
        return nullptr;
    netconfPeer = std::move(peer);
    return tab;
}

// The NETCONF tab on one of its inner pages, after `prepare` (which may fail).
std::function<QWidget *(MainWindow &)> netconfPage(const char *title,
                                                   std::function<bool(NetconfTab *)> prepare = {})
{
    // Title and `prepare` are copied into the closure, since it is called long after this function
    // has returned. An empty `prepare` means that the page is shown as it stands.
    return [title, prepare](MainWindow &w) -> QWidget * {
        NetconfTab *page = connectedNetconf(w);
        // The connection is made first, then the outer tab is brought to the front; the inner page
        // is chosen below.
        if (!page || !tab("NETCONF")(w))
            return nullptr;
        auto *inner = page->findChild<QTabWidget *>(QStringLiteral("innerTabs"));
        for (int i = 0; inner && i < inner->count(); ++i) {
            if (inner->tabText(i) != QLatin1String(title))
                continue;
            inner->setCurrentIndex(i);
            // The || binds tighter than the ?:, so this yields the window when there is nothing to
            // prepare or the preparation succeeded, and null otherwise. The inner page is already
            // in front while `prepare` runs.
            return !prepare || prepare(page) ? &w : nullptr;
        }
        return nullptr;
    };
}

// Get Config of the running configuration, shown, with a sample edit beside it.
bool retrievedRunning(NetconfTab *page)
{
    // The source has to be chosen before the click on Get Config below.
    page->findChild<QComboBox *>(QStringLiteral("configSourceCombo"))->setCurrentText(QStringLiteral("running"));
    // This text is there for the picture: nothing in this function applies it, so the server's
    // configuration is not changed here.
    page->findChild<QPlainTextEdit *>(QStringLiteral("configEditor"))->setPlainText(QStringLiteral(
        "<config xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n"
        "  <native xmlns=\"http://cisco.com/ns/yang/Cisco-IOS-XE-native\">\n"
        "    <hostname>ie3300-lab</hostname>\n  </native>\n</config>"));
    page->findChild<QPushButton *>(QStringLiteral("getConfigButton"))->click();
    const auto *status = page->findChild<QLabel *>(QStringLiteral("configStatusLabel"));
    return waitFor([&] { return status->text().startsWith(QLatin1String("Retrieved config (")); }, 10000);
}

// Waits for an exact match of the whole label text, so a different count in the label is a
// failure, not a near hit. A missing label gives false at once, because the null test comes before
// the wait that reads it.
bool labelReads(NetconfTab *page, const char *label, const QString &text, int ms = 10000)
{
    const auto *l = page->findChild<QLabel *>(QLatin1String(label));
    return l && waitFor([&] { return l->text() == text; }, ms);
}

// The 26 interfaces with their link states, the first loaded into the form.
bool interfacesLoaded(NetconfTab *page)
{
    // Another page's configuration reply may have replaced the records since the connect.
    page->findChild<QPushButton *>(QStringLiteral("ifRefreshButton"))->click();
    // The expected text holds both the count and the note on link status, so a list that has come
    // in without its link states does not end the wait.
    if (!labelReads(page, "selectedInterfaceLabel", QStringLiteral("26 interfaces loaded (with link status)")))
        return false;
    auto *table = page->findChild<QTableWidget *>(QStringLiteral("interfaceTable"));
    table->selectRow(0);
    // Selecting a row from code does not emit cellClicked, so the signal is sent by hand to load
    // the first interface into the form.
    emit table->cellClicked(0, 0);
    return table->rowCount() == 26;
}

bool vlansLoaded(NetconfTab *page)
{
    // The count in the label below is that of the scripted server's data; if its VLANs change, the
    // text must change with them.
    page->findChild<QPushButton *>(QStringLiteral("refreshVlansButton"))->click();
    return labelReads(page, "vlanStatusLabel", QStringLiteral("2 VLANs loaded"));
}

bool multicastLoaded(NetconfTab *page)
{
    // As with the VLANs, the expected label is tied to the scripted data: two VLANs and one
    // multicast group.
    page->findChild<QPushButton *>(QStringLiteral("refreshMulticastButton"))->click();
    return labelReads(page, "multicastStatusLabel", QStringLiteral("Loaded 2 VLAN(s), 1 multicast group(s)"));
}

// The whole running configuration as a tree, the host name leaf selected.
bool yangLoaded(NetconfTab *page)
{
    auto *tree = page->findChild<QTreeWidget *>(QStringLiteral("yangTree"));
    // Emptied first so that the wait below can be met by the new load alone. With a tree left from
    // before, its count would be 1 already and the wait would end too early.
    tree->clear();
    page->findChild<QPushButton *>(QStringLiteral("loadYangTreeButton"))->click();
    if (!waitFor([&] { return tree->topLevelItemCount() == 1; }, 10000))
        return false;
    // The search is recursive because the leaf lies deep under the single top-level item; without
    // that flag only the top level would be compared.
    const QList<QTreeWidgetItem *> found = tree->findItems(QStringLiteral("hostname"),
                                                           Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    // If several leaves have this name, the first one found is selected.
    tree->setCurrentItem(found.first());
    return true;
}

// Running fetched, an uncommitted description in the candidate, Compare.
bool compared(NetconfTab *page)
{
    page->findChild<QComboBox *>(QStringLiteral("configSourceCombo"))->setCurrentText(QStringLiteral("running"));
    page->findChild<QPushButton *>(QStringLiteral("getConfigButton"))->click();
    const auto *status = page->findChild<QLabel *>(QStringLiteral("configStatusLabel"));
    if (!waitFor([&] { return status->text().startsWith(QLatin1String("Retrieved config (")); }, 10000))
        return false;
    // Unlike the sample in retrievedRunning, this edit is sent: the click on Apply below puts the
    // description into the candidate, which gives Compare a difference to show.
    page->findChild<QPlainTextEdit *>(QStringLiteral("configEditor"))->setPlainText(QStringLiteral(
        "<config xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n"
        "  <native xmlns=\"http://cisco.com/ns/yang/Cisco-IOS-XE-native\">\n    <interface>\n"
        "      <GigabitEthernet>\n        <name>1/8</name>\n        <description>uplink to cabinet 3"
        "</description>\n      </GigabitEthernet>\n    </interface>\n  </native>\n</config>"));
    page->findChild<QPushButton *>(QStringLiteral("applyEditButton"))->click();
    // The edit must be confirmed before Compare is clicked, or the two configurations could still
    // be equal when they are read.
    if (!waitFor([&] { return status->text().endsWith(QLatin1String("completed successfully")); }, 10000))
        return false;
    page->findChild<QPushButton *>(QStringLiteral("compareButton"))->click();
    if (!waitFor([&] { return status->text().startsWith(QLatin1String("Compare: ")); }, 10000))
        return false;
    auto *view = page->findChild<QPlainTextEdit *>(QStringLiteral("configView"));
    // Scrolled to the change.
    view->moveCursor(QTextCursor::Start);
    // Moves the cursor to the first removed line, which centerCursor then brings to the middle of
    // the view. With no match the cursor stays at the top.
    view->find(QStringLiteral("- "));
    view->centerCursor();
    // The message for identical configurations also begins with "Compare: " and so passes the wait
    // above. It is ruled out here, since a picture without a difference would not show what the
    // page is for.
    return status->text() != QLatin1String("Compare: running and candidate are identical");
}

// The SNMP tab monitoring snmpd on loopback with the switch's objects, after three answered
// poll cycles. The peer is stopped by its pid before the program ends.
std::unique_ptr<kestrune::testkit::SnmpdPeer> snmpPeer;

SnmpMonitorTab *monitoredSnmp(MainWindow &w)
{
    auto *snmp = w.findChild<SnmpMonitorTab *>();
    if (!snmp)
        return nullptr;
    // Set after the three cycles have succeeded, so a later SNMP page finds the tab already
    // monitoring and merely switches the sub-page.
    if (snmpPeer)
        return snmp;
    auto peer = std::make_unique<kestrune::testkit::SnmpdPeer>();
    if (!peer->start())
        return nullptr;
    // Host and port are set before monitoring starts, so that the first poll goes to the local
    // peer.
    snmp->setHost(kestrune::testkit::SnmpdPeer::host());
    snmp->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(peer->port());
    auto *start = snmp->findChild<QPushButton *>(QStringLiteral("connectButton"));
    // The tab may need a moment before it accepts a start, so the enabled state of its button is
    // awaited for up to 5 seconds.
    if (!QTest::qWaitFor([&] { return start->isEnabled(); }, 5000))
        return nullptr;
    snmp->startMonitoring();
    // The first pass just waits for the poll begun by startMonitoring. The second and third each
    // wait a second and ask for a new one, which gives three answered cycles over at least two
    // seconds.
    for (int cycle = 0; cycle < 3; ++cycle) {
        if (cycle > 0) {
            QTest::qWait(1000);   // a second apart, so the rates and charts move
            snmp->refreshNow();
        }
        if (!monitorkit::waitUntilIdle(*snmp))
            return nullptr;
    }
    snmpPeer = std::move(peer);
    return snmp;
}

// The SNMP tab's sub-page with this index, monitoring.
std::function<QWidget *(MainWindow &)> snmpPage(int index)
{
    return [index](MainWindow &w) -> QWidget * {
        SnmpMonitorTab *snmp = monitoredSnmp(w);
        if (!snmp || !tab("SNMP")(w))
            return nullptr;
        // The index is the position of the sub-page, so the numbers 0 to 3 in `pages` depend on
        // the order of the tabs in this widget.
        snmp->findChild<QTabWidget *>(QStringLiteral("snmpSubTabs"))->setCurrentIndex(index);
        return &w;
    };
}

// An iperf3 server for the bandwidth page, stopped by its pid before the program ends.
std::unique_ptr<kestrune::testkit::IperfPeer> iperfPeer;

// The Bandwidth Test tab after a 2-second test against that server; null when it fails.
QWidget *bandwidthResult(MainWindow &w)
{
    // Stored before it is started, unlike the other peers, so it is held after a failure too and
    // is released by main at the end. A single page uses it, hence no test for an earlier one.
    iperfPeer = std::make_unique<kestrune::testkit::IperfPeer>();
    auto *page = w.findChild<IperfTab *>();
    if (!page || !iperfPeer->start() || !tab("Bandwidth Test")(w))
        return nullptr;
    page->findChild<QLineEdit *>(QStringLiteral("hostEdit"))->setText(iperfPeer->host());
    page->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(iperfPeer->port());
    // Two seconds of traffic give a result to show and stay well inside the 20-second deadline
    // below.
    page->findChild<QSpinBox *>(QStringLiteral("durationSpin"))->setValue(2);
    auto *status = page->findChild<QLabel *>(QStringLiteral("statusLabel"));
    auto *start = page->findChild<QPushButton *>(QStringLiteral("startButton"));
    start->click();
    QDeadlineTimer deadline(20000);
    // Both the text and the button are awaited, so the picture shows the tab at rest, ready for
    // another run.
    while (!(status->text() == QLatin1String("Completed") && start->isEnabled())) {
        // An error ends the wait at once instead of using up the whole deadline.
        if (deadline.hasExpired() || status->text() == QLatin1String("Error"))
            return nullptr;
        QTest::qWait(50);
    }
    return &w;
}

// The Bandwidth Test tab after a start towards a typed address that is markup: the log shows
// the tags as characters. Null when the test does not end.
QWidget *bandwidthTypedMarkup(MainWindow &w)
{
    auto *page = w.findChild<IperfTab *>();
    if (!page || !tab("Bandwidth Test")(w))
        return nullptr;
    page->findChild<QLineEdit *>(QStringLiteral("hostEdit"))->setText(QStringLiteral("<b>lab</b>"));
    page->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(1);
    auto *start = page->findChild<QPushButton *>(QStringLiteral("startButton"));
    start->click();
    QDeadlineTimer deadline(20000);
    while (!start->isEnabled()) {
        if (deadline.hasExpired())
            return nullptr;
        QTest::qWait(50);
    }
    return &w;
}

// The syslog viewer's logging page after "Configure Syslog Server" with a typed address that
// is markup, sent to the scripted console: the status line shows the tags as characters.
QWidget *syslogStatusMarkup(MainWindow &w);

// Clicks the dialog's button of that object name; false when there is none.
bool clickChild(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    if (button)
        button->click();
    // The pointer converts to bool: true means that the button was found and clicked, and says
    // nothing about what the click achieved.
    return button;
}

// The backup window on a temporary folder that holds two backups.
QWidget *backupPage(MainWindow &w)
{
    // Static, so the folder outlives this call: the dialog is shown and photographed after the
    // function has returned. The folder is removed when the program ends.
    static QTemporaryDir folder;
    const char *const names[] = { "Drovane-Switch_config_20240115_143005.txt",
                                  "Drovane-Switch_config_20240116_090000.txt" };
    for (const char *name : names) {
        QFile f(folder.filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write("! Drovane Configuration Backup\n");
        f.close();
        QTest::qWait(20);   // distinct modification times, newest last
    }
    // QSettings without arguments uses the organization and application names set at the start of
    // main. The folder is stored before the dialog is created, so that the dialog can find it.
    QSettings().setValue(QStringLiteral("ConfigBackup/backupFolder"), folder.path());
    return new ConfigBackupDialog(w.findChild<SerialManager *>(), &w);
}

// The diff window's Unified Diff tab after a Fetch against the scripted console.
QWidget *diffPage(MainWindow &w)
{
    // The fetch below needs a console that answers, so the page fails early without a live
    // session.
    if (!connectedConsole(w))
        return nullptr;
    auto *dialog = new ConfigDiffDialog(w.findChild<SerialManager *>(), &w);
    auto *tabs = dialog->findChild<QTabWidget *>();
    // The click comes first in this condition, so the fetch has already been started when a
    // missing tab widget is noticed. The dialog is deleted here because main gets null and has
    // nothing to clean up.
    if (!clickChild(dialog, "fetchButton") || !tabs) {
        delete dialog;
        return nullptr;
    }
    tabs->setCurrentIndex(1);
    return dialog;
}

QWidget *syslogStatusMarkup(MainWindow &w)
{
    if (!connectedConsole(w))
        return nullptr;
    auto *dialog = new SyslogViewerDialog(w.findChild<SerialManager *>(), &w);
    auto *tabs = dialog->findChild<QTabWidget *>();
    auto *server = dialog->findChild<QLineEdit *>(QStringLiteral("serverIpEdit"));
    if (!tabs || !server) {
        delete dialog;
        return nullptr;
    }
    tabs->setCurrentIndex(1);
    server->setText(QStringLiteral("<b>lab</b>"));
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Configure Syslog Server"))
            b->click();
    return dialog;
}

QWidget *templatesPage(MainWindow &w)
{
    auto *dialog = new ConfigTemplatesDialog(w.findChild<SerialManager *>(), &w);
    // Selects the first template so that the picture does not show an empty selection. Without a
    // list the dialog is still returned.
    if (auto *list = dialog->findChild<QListWidget *>())
        list->setCurrentRow(0);
    return dialog;
}

// Offline, so Check Version shows its example values.
QWidget *firmwarePage(MainWindow &w)
{
    // The null manager is what makes this offline. In a full run the window's own manager is
    // already connected to the scripted console by the time this page comes up.
    auto *dialog = new FirmwareUpdateDialog(nullptr, &w);
    if (!clickChild(dialog, "checkVersionButton")) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

// A confirmation box as the prompter builds it, shown without blocking, its details open.
QWidget *confirmationBox(MainWindow &w, const MessageBoxSpec &spec)
{
    // The unique_ptr gives up the box, which then belongs to its parent window until main closes
    // it and schedules its deletion.
    QMessageBox *box = createMessageBox(&w, spec).release();
    // Set before show(), because a change of modality has no effect on a window that is already
    // visible. A non-modal box leaves the main window usable and lets the driver go on.
    box->setWindowModality(Qt::NonModal);
    box->show();
    for (QAbstractButton *b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::ActionRole)
            b->click();   // "Show Details..."
    return box;
}

// One entry of the table. `show` returns either the main window itself or a separate widget, which
// main then shows, photographs, closes and deletes. Null means failure, so a page that gives up
// halfway must not return its widget.
struct Page
{
    // Used on the command line and as the file name of the picture without its suffix, so it must
    // be unique and valid in a path.
    const char *name;
    std::function<QWidget *(MainWindow &)> show;   // returns what to photograph
};

const Page pages[] = {
    { "main-window", [](MainWindow &w) -> QWidget * { return &w; } },
    { "welcome", tab("Welcome") },
    { "terminal", tab("Terminal") },
    { "serial", tab("Serial") },
    { "snmp", tab("SNMP") },
    { "netconf", tab("NETCONF") },
    { "bandwidth", tab("Bandwidth Test") },
    { "credentials", tab("Credentials") },
    { "front-panel", [](MainWindow &w) -> QWidget * {
          QWidget *panel = kestrune::testkit::createSamplePanel(&w);
          panel->setWindowFlag(Qt::Window);
          panel->resize(panel->sizeHint());
          return panel;
      } },
    { "port-config", [](MainWindow &w) -> QWidget * {
          return new PortConfigDialog(QStringLiteral("GigabitEthernet1/8"), panelPortRecord(1), &w);
      } },
    { "switch-settings", [](MainWindow &w) -> QWidget * {
          SwitchInfo info;
          info.hostname = QStringLiteral("DRV-LINE4-SW01");
          info.managementIp = QStringLiteral("192.168.1.10");
          info.defaultGateway = QStringLiteral("192.168.1.1");
          return new SwitchSettingsDialog(info, &w);
      } },
    { "serial-port-settings", [](MainWindow &w) -> QWidget * {
          return new ConnectionDialog(w.findChild<SerialManager *>(), &w);
      } },
    // The editors on their example data, as a fresh opening shows them.
    { "vlan-editor", [](MainWindow &w) -> QWidget * {
          return new VlanEditorDialog(w.findChild<SerialManager *>(), &w);
      } },
    { "spanning-tree", [](MainWindow &w) -> QWidget * {
          return new SpanningTreeDialog(w.findChild<SerialManager *>(), &w);
      } },
    { "snmp-config", [](MainWindow &w) -> QWidget * {
          return new SnmpConfigDialog(w.findChild<SerialManager *>(), &w);
      } },
    { "snmp-mib-reference", [](MainWindow &w) -> QWidget * {
          auto *dialog = new SnmpConfigDialog(w.findChild<SerialManager *>(), &w);
          auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabs"));
          auto *list = dialog->findChild<QListWidget *>(QStringLiteral("mibList"));
          const QList<QListWidgetItem *> items =
              list ? list->findItems(QStringLiteral("CISCO-PROCESS-MIB"), Qt::MatchExactly)
                   : QList<QListWidgetItem *>();
          if (!tabs || items.isEmpty())
              return nullptr;
          tabs->setCurrentIndex(tabs->indexOf(tabs->findChild<QWidget *>(QStringLiteral("mibPage"))));
          list->setCurrentItem(items.first());
          return dialog;
      } },
    { "provisioning-settings", [](MainWindow &w) -> QWidget * {
          auto *settings = w.findChild<ProvisioningSettings *>(QStringLiteral("provisioningSettings"));
          return settings ? new ProvisioningSettingsDialog(*settings, &w) : nullptr;
      } },
    { "oem-info", [](MainWindow &w) -> QWidget * {
          auto *dialog = new OemInfoDialog(&w);
          if (auto *serial = dialog->findChild<QLineEdit *>(QStringLiteral("serialEdit")))
              serial->setText(QStringLiteral("DRVN-0001"));
          return dialog;
      } },
    { "snmp-setup", [](MainWindow &w) { return confirmationBox(w, SnmpEnabling::confirmation()); } },
    { "netconf-setup", [](MainWindow &w) {
          return confirmationBox(w, NetconfEnabling::confirmation(
                                        ProvisioningSettings::kDefaultAccountName));
      } },
    { "factory-reset", [](MainWindow &w) { return confirmationBox(w, FactoryReset::confirmation()); } },
    { "snake-test", [](MainWindow &w) { return confirmationBox(w, SnakeTest::choice()); } },
    { "web-ui-not-available", [](MainWindow &w) { return confirmationBox(w, WebUi::notAvailable()); } },
    { "help-quick-start", [](MainWindow &w) -> QWidget * {
          w.showHelpDocument(QStringLiteral("Quick Start Guide"),
                             QStringLiteral("docs/help-quick-start.md"));
          const QList<QDialog *> viewers = w.findChildren<QDialog *>(QStringLiteral("helpViewer"));
          return viewers.isEmpty() ? nullptr : viewers.last();
      } },
    { "syslog-viewer", [](MainWindow &w) -> QWidget * {
          auto *dialog = new SyslogViewerDialog(w.findChild<SerialManager *>(), &w);
          if (auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("messageTable")))
              table->setCurrentCell(1, 0);
          return dialog;
      } },
    { "acl-editor", [](MainWindow &w) -> QWidget * {
          auto *dialog = new AclEditorDialog(w.findChild<SerialManager *>(), &w);
          const QList<QListWidgetItem *> items =
              dialog->findChild<QListWidget *>(QStringLiteral("aclList"))
                  ->findItems(QStringLiteral("MGMT-ACCESS"), Qt::MatchExactly);
          if (!items.isEmpty())
              items.first()->listWidget()->setCurrentItem(items.first());
          for (QPushButton *b : dialog->findChildren<QPushButton *>())
              if (b->text() == QLatin1String("Generate Config"))
                  b->click();
          return dialog;
      } },
    { "port-security", [](MainWindow &w) -> QWidget * {
          auto *dialog = new PortSecurityDialog(w.findChild<SerialManager *>(), &w);
          auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("portTable"));
          for (int row = 0; row < table->rowCount(); ++row)
              if (table->item(row, 0)->text() == QLatin1String("Gi1/9"))
                  table->selectRow(row);
          return dialog;
      } },
    { "dot1x", [](MainWindow &w) -> QWidget * {
          return new Dot1xDialog(w.findChild<SerialManager *>(), &w);
      } },
    // The console panel filled by the parsers from the scripted console's answers.
    { "console-panel", liveTab("Serial") },
    { "console-terminal", liveTab("Terminal") },
    { "netconf-configuration", netconfPage("Configuration", retrievedRunning) },
    { "netconf-panel", netconfPage("Interfaces") },
    { "netconf-rpc-console", netconfPage("RPC Console") },
    { "netconf-interfaces", netconfPage("Interfaces", interfacesLoaded) },
    { "netconf-vlans", netconfPage("VLANs", vlansLoaded) },
    { "netconf-multicast", netconfPage("Multicast", multicastLoaded) },
    { "netconf-yang", netconfPage("YANG Browser", yangLoaded) },
    { "netconf-compare", netconfPage("Configuration", compared) },
    // The SNMP tab's four pages against snmpd.
    { "snmp-dashboard", snmpPage(0) },
    { "snmp-interfaces", snmpPage(1) },
    { "snmp-environment", snmpPage(2) },
    { "snmp-multicast", snmpPage(3) },
    { "config-backup", backupPage },
    { "config-diff", diffPage },
    { "config-templates", templatesPage },
    { "firmware-update", firmwarePage },
    { "bandwidth-result", bandwidthResult },
    // Typed text that is markup, shown as typed.
    { "bandwidth-typed-markup", bandwidthTypedMarkup },
    { "syslog-status-markup", syslogStatusMarkup },
};

// Runs the event loop for the given time, so that layouts, repaints, timers and posted deletions
// are carried out before the caller goes on.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Returns 0 when the requested pages were saved or the names listed, 1 when the folder could not
// be made or a page failed, and 2 for missing arguments or an unknown page.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The names are set before the window or a dialog is created, because QSettings without
    // arguments depends on them.
    QApplication::setApplicationName(Startup::applicationName());
    QApplication::setApplicationVersion(Startup::applicationVersion());
    QApplication::setOrganizationName(Startup::organizationName());
    QApplication::setOrganizationDomain(Startup::organizationDomain());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/drovane-icon.png")));
    // Fusion is drawn by Qt itself, so the pictures look much the same on different desktops. If
    // the style is not available, the default one stays.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QTextStream out(stdout), err(stderr);
    QStringList args = QApplication::arguments().mid(1);
    // value(0) gives an empty string when there are no arguments, where indexing would be out of
    // range; the empty case is then caught by the usage message below.
    if (args.value(0) == QLatin1String("--list")) {
        for (const Page &p : pages)
            out << p.name << "\n";
        return 0;
    }
    if (args.isEmpty()) {
        err << "usage: kestrune_screenshots OUTDIR [PAGE...] | --list\n";
        return 2;
    }
    // takeFirst also removes the folder from the list, so that `args` holds nothing but page names
    // from here on.
    const QDir dir(args.takeFirst());
    // mkpath creates missing parent folders too and succeeds when the folder already exists.
    if (!QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }
    // The names are checked before the window opens, so a mistyped one ends the run at once with
    // nothing written.
    for (const QString &name : args) {
        if (std::none_of(std::begin(pages), std::end(pages),
                         [&](const Page &p) { return name == QLatin1String(p.name); })) {
            err << "unknown page " << name << " (see --list)\n";
            return 2;
        }
    }

    MainWindow window;
    window.show();
    settle(800);

    int failures = 0;
    for (const Page &page : pages) {
        // The loop runs over the table, not over the arguments: a name given twice yields one
        // picture, and no names at all means the full set.
        if (!args.isEmpty() && !args.contains(QLatin1String(page.name)))
            continue;
        QWidget *shown = page.show(window);
        if (!shown) {
            err << page.name << ": could not be brought up\n";
            ++failures;
            continue;
        }
        // Tab pages return the window itself, which is already visible; dialogs and boxes have to
        // be shown here.
        if (shown != &window) {
            shown->show();
            shown->raise();
        }
        // Gives the page time to lay itself out, repaint and take in late replies before it is
        // photographed.
        settle(500);
        const QString path = dir.filePath(QString::fromLatin1(page.name) + QStringLiteral(".png"));
        // grab() renders the widget itself rather than copying the screen, so other windows on top
        // do not spoil the picture. The .png suffix selects the format.
        if (shown->grab().save(path)) {
            out << path << "\n";
        } else {
            err << page.name << ": cannot write " << path << "\n";
            ++failures;
        }
        if (shown != &window) {
            shown->close();
            // The deletion is carried out once an event loop runs again, that is during the next
            // page. Whatever is still left after the last page goes with the window, its parent.
            shown->deleteLater();
        }
    }
    // Flushed ahead of the teardown, so the list of written files is out even if stopping the
    // peers takes a while.
    out.flush();
    // In what follows the client side lets go before its peer is stopped, so the window does not
    // see a live connection break off.
    window.findChild<SerialManager *>()->disconnect();
    consoleRig.reset();
    if (netconfPeer) {
        window.findChild<NetconfTab *>()->disconnectSession();
        netconfPeer.reset();
    }
    if (auto *snmp = window.findChild<SnmpMonitorTab *>())
        snmp->stopMonitoring();
    // The peers are released here rather than left to static destruction, which would come after
    // main has returned and the QApplication is gone.
    snmpPeer.reset();
    iperfPeer.reset();
    return failures ? 1 : 0;
}
