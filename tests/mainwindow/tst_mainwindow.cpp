// The main window as the user meets it: a fresh window, the controls that follow the
// connection state on a real pty, the address kept equal between the SNMP and NETCONF
// pages, the menus with their shortcuts, command completion, the guides and the About box.

#include "app/buttonlabels.h"
#include "app/mainwindow.h"
#include "bandwidth/iperftab.h"
#include "console/credentialstab.h"
#include "common/prompter.h"
#include "console/serialmanager.h"
#include "console/terminalwidget.h"
#include "console/welcometab.h"
#include "netconf/netconftab.h"
#include "panel/switchpanelwidget.h"
#include "ptypair.h"
#include "scriptedprompter.h"
#include "snmp/snmpmonitortab.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QHash>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

using kestrune::testkit::PtyPair;

namespace {

// Puts the working directory back when it goes out of scope. QVERIFY and QCOMPARE return from the
// test function on failure, so a destructor is what still runs on every early exit. Without it, a
// failed guide test would leave the following tests running inside a temporary folder.
struct CwdGuard
{
    // Read at construction, so a guard has to exist before QDir::setCurrent is called. Created
    // afterwards, it would save the folder it is meant to leave.
    QString saved = QDir::currentPath();
    ~CwdGuard() { QDir::setCurrent(saved); }
};

// Creates the missing parent folders, then succeeds only if the file opens and the write takes the
// full byte count. Empty content also succeeds, since 0 bytes written equals size 0; the empty
// guide below is made that way. The file closes when the function returns, so a caller can read it
// back at once.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Every action of the menu bar with the path of menus above it, separators left out.
struct MenuRow
{
    // Menu titles joined with a slash, ampersands kept, such as "&Tools/&Network" for an entry two
    // levels down.
    QString menu;
    QString text;
    QKeySequence shortcut;
    // Not owned. It belongs to the window the row was collected from and dangles once that window
    // is gone.
    QAction *action = nullptr;
};

// Walks the menu depth first and appends a row for each leaf; a submenu gives no row of its own,
// only a longer path for its entries. Rows therefore come out in the order a reader meets them
// going down the menus, and menuActions compares them index by index on that basis.
void collectActions(QMenu *menu, const QString &path, QList<MenuRow> &rows)
{
    for (QAction *action : menu->actions()) {
        // Separators are QActions too. Kept in, they would add blank rows and shift every later
        // index in the comparison with the expected list.
        if (action->isSeparator())
            continue;
        if (action->menu())
            collectActions(action->menu(), path + QLatin1Char('/') + action->text(), rows);
        else
            rows.append({ path, action->text(), action->shortcut(), action });
    }
}

// Top-level actions without a menu are left out. The list is built anew on each call, so it shows
// the menus as they are at that moment.
QList<MenuRow> menuRows(QMainWindow &w)
{
    QList<MenuRow> rows;
    for (QAction *top : w.menuBar()->actions()) {
        if (top->menu())
            collectActions(top->menu(), top->text(), rows);
    }
    return rows;
}

// The text must match exactly, with the mnemonic ampersand and the trailing dots, and the first
// match in menu order wins. It returns null when nothing matches, so a caller that dereferences
// the result directly relies on the entry being there.
QAction *findAction(QMainWindow &w, const QString &text)
{
    for (const MenuRow &row : menuRows(w))
        if (row.text == text)
            return row.action;
    return nullptr;
}

// Tells a guide viewer from other dialogs by the text browser somewhere below it. Visibility is
// not looked at: a viewer that has been closed but not yet destroyed still counts, which is why
// the test that closes one first waits for its deletion.
QList<QDialog *> helpViewers(QWidget &w)
{
    QList<QDialog *> viewers;
    for (QDialog *d : w.findChildren<QDialog *>())
        if (d->findChild<QTextBrowser *>())
            viewers.append(d);
    return viewers;
}

// Runs fn on the modal box that opens next, then closes it.
void onNextModal(std::function<void(QWidget *)> fn)
{
    // Call this before the action that opens the box. A modal box runs its own event loop and
    // blocks the caller until it closes, so code placed after the trigger would be too late; this
    // timer keeps firing inside that nested loop, looking every 10 ms for an active modal widget.
    // The timer has no parent and frees itself after handling one box.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The lambda keeps its own copy of fn, since the function has returned long before the timer
    // fires. Whatever fn captures by reference must live until the box has closed; the callers'
    // locals do, because the trigger call waits for the box.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before fn runs: if fn lets events through, another timeout would run it a
            // second time on the same box. The deletion is deferred with deleteLater because this
            // code is executing in a slot of that very timer.
            timer->stop();
            fn(modal);
            modal->close();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

// Qt Test runs the private slots in the order they are declared; one with a "_data" twin runs once
// for each row of it. Each test builds its own window or page, so no widget state carries over and
// tests can be added or moved freely. What they do share is this object with openedUrls, and
// process-wide state such as the working directory and the URL handlers.
class MainWindowTest : public QObject
{
    Q_OBJECT

public slots:
    // Receives links the help viewer hands to the desktop.
    void openUrl(const QUrl &url) { openedUrls.append(url); }

private:
    // Filled by openUrl. The test object outlives single tests, so a test that counts entries
    // clears the list first.
    QList<QUrl> openedUrls;

    // Finds a descendant at any depth by object name and type, and gives null if either does not
    // match. Asking for QWidget accepts any kind of widget, which lets connectionStateTable mix
    // buttons, a combo box and a line edit in one table.
    template<typename T>
    static T *child(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QLatin1String(name));
    }

    // Command buttons are recognised by their dynamic "command" property. A button that never had
    // it set returns an invalid QVariant, which keeps the action buttons and everything else in
    // the window out of the list.
    static QList<QPushButton *> quickCommandButtons(QWidget &w)
    {
        QList<QPushButton *> buttons;
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->property("command").isValid())
                buttons.append(b);
        return buttons;
    }

private slots:
    void freshWindow()
    {
        MainWindow w;
        // Needed for the visibility checks further down: isVisible() is false for every child of a
        // window that has not been shown, so a hidden label could not be told from a visible one.
        w.show();

        auto *tabs = child<QTabWidget>(w, "tabWidget");
        QVERIFY(tabs);
        QCOMPARE(tabs->currentIndex(), 0);
        const QStringList labels = { QStringLiteral("Welcome"), QStringLiteral("Terminal"),
                                     QStringLiteral("Serial"), QStringLiteral("SNMP"),
                                     QStringLiteral("NETCONF"), QStringLiteral("Bandwidth Test"),
                                     QStringLiteral("Credentials") };
        // The count comes first, so that the loop and the fixed page indexes below stay in range.
        QCOMPARE(tabs->count(), labels.size());
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(tabs->tabText(i), labels.at(i));
        QVERIFY(qobject_cast<WelcomeTab *>(tabs->widget(0)));
        // Page 1 only contains the terminal, so the search starts inside the page; findChild never
        // returns the widget it is called on. Page 2 is the switch panel itself and is compared
        // directly.
        QCOMPARE(tabs->widget(1)->findChild<TerminalWidget *>(), w.findChild<TerminalWidget *>());
        QCOMPARE(tabs->widget(2), w.findChild<SwitchPanelWidget *>());
        QVERIFY(qobject_cast<SnmpMonitorTab *>(tabs->widget(3)));
        QVERIFY(qobject_cast<NetconfTab *>(tabs->widget(4)));
        QVERIFY(qobject_cast<IperfTab *>(tabs->widget(5)));
        QVERIFY(qobject_cast<CredentialsTab *>(tabs->widget(6)));

        // Only the Serial tab waits for a connection.
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->isTabEnabled(i) == (i != 2), qPrintable(tabs->tabText(i)));

        QVERIFY(!child<QPushButton>(w, "disconnectButton")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "breakButton")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "commandInput")->isEnabled());
        QVERIFY(child<QPushButton>(w, "connectButton")->isEnabled());

        auto *params = child<QLabel>(w, "serialParamsLabel");
        auto *state = child<QLabel>(w, "connectionStateLabel");
        auto *port = child<QLabel>(w, "portLabel");
        QVERIFY(params && state && port);
        QCOMPARE(params->text(), QStringLiteral(" 9600 8N1 "));
        QCOMPARE(state->text(), QStringLiteral(" \u25CF Disconnected "));
        QVERIFY(state->styleSheet().contains(QLatin1String("#DC3545")));
        QVERIFY(params->isVisible());
        QVERIFY(state->isVisible());
        QVERIFY(!port->isVisible());
        QVERIFY(port->text().isEmpty());
        // A widget added to a status bar becomes its child, so the parent shows that the label
        // really sits in the bar and not elsewhere in the window.
        QCOMPARE(params->parentWidget(), w.statusBar());

        // Compared index by index in the order findChildren returns the buttons, so a command that
        // is added, dropped or moved has to be changed in this list as well.
        const QList<QPushButton *> quick = quickCommandButtons(w);
        const QStringList lines = {
            "enable", "terminal length 0", "show version", "show running-config",
            "show startup-config", "show interfaces status", "show ip interface brief",
            "show vlan brief", "show mac address-table", "show spanning-tree",
            "show cdp neighbors", "show logging", "show inventory", "show environment all",
            "show power inline", "show interfaces transceiver",
            "show interfaces transceiver detail", "show ip http server status",
        };
        QCOMPARE(quick.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            // The label may be shortened to the button's width; the tooltip has it whole.
            QCOMPARE(quick.at(i)->toolTip(), lines.at(i));
            QCOMPARE(quick.at(i)->property("command").toString(), lines.at(i));
            QVERIFY(!quick.at(i)->isEnabled());
        }
        const struct { const char *name, *label, *tip; } actionButtons[] = {
            { "setCredentialsButton", "Set Username/Password",
              "Configure username and enable password on the switch using Credentials tab "
              "values" },
            { "managementIpButton", "Configure Management IP",
              "Set switch management IP via CLI and configure SNMP target" },
            { "applyOemButton", "Apply OEM Info",
              "Configure switch hostname, banners, and SNMP contact info" },
            { "factoryResetButton", "Factory Reset Switch",
              "Erase startup config and reload the switch (factory reset)" },
            { "webUiButton", "Open Web UI", "Open switch web interface in browser" },
        };
        // A null button is reported by name before it is used. Labels and tips are plain C strings
        // so that the table stays compact, and become QString only here.
        for (const auto &b : actionButtons) {
            auto *button = child<QPushButton>(w, b.name);
            QVERIFY2(button, b.name);
            // A shortened label stands whole in front of the tooltip.
            const QString label = QString::fromUtf8(b.label);
            // Two forms are accepted. If the whole label is on the button, the tooltip is the tip
            // alone; if the label was cut, the tooltip is the full label, a line break, then the
            // tip. Which one applies depends on the font the test runs with.
            const QString tip = QString::fromUtf8(b.tip);
            QVERIFY2(button->text() == label ? button->toolTip() == tip
                                             : button->toolTip() == label + QLatin1Char('\n') + tip,
                     b.name);
            // The web button is the exception: it stays enabled and is kept from the user by being
            // hidden, as the visibility check below and connectionStateTable show.
            if (button != child<QPushButton>(w, "webUiButton"))
                QVERIFY2(!button->isEnabled(), b.name);
        }
        QVERIFY(child<QPushButton>(w, "factoryResetButton")->styleSheet().contains(
            QLatin1String("#922B21")));
        QVERIFY(!child<QPushButton>(w, "webUiButton")->isVisible());

        QCOMPARE(w.windowTitle(), QStringLiteral("Kestrune - Cisco Catalyst IE3300 Rugged Series"));
        QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
        // The first size and the minimum size are also the two rows of
        // quickCommandButtonsKeepTheirTextHeight, so change them together.
        QCOMPARE(w.size(), QSize(1300, 800));
        QCOMPARE(w.minimumSize(), QSize(1100, 700));
    }

    // Buttons whose style sheet gives them a disabled grey show exactly that grey, and
    // their own colour when enabled: the platform's shading must not take over.
    void buttonColoursFollowTheirState_data()
    {
        // Only the enabled colour differs from row to row. The disabled grey is the same for all
        // of them and stands in the test itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("enabledColour");
        QTest::newRow("Connect") << "connectButton" << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("Break") << "breakButton" << QColor(0xE6, 0x7E, 0x22);
        QTest::newRow("Set Username/Password") << "setCredentialsButton" << QColor(0x1a, 0x52, 0x76);
        QTest::newRow("Configure Management IP") << "managementIpButton" << QColor(0x1a, 0x52, 0x76);
        QTest::newRow("Apply OEM Info") << "applyOemButton" << QColor(0x1a, 0x52, 0x76);
        QTest::newRow("Factory Reset Switch") << "factoryResetButton" << QColor(0x92, 0x2B, 0x21);
    }

    void buttonColoursFollowTheirState()
    {
        QFETCH(QString, name);
        QFETCH(QColor, enabledColour);
        MainWindow w;
        w.show();
        // The layout has given the button its real size by the time the window is exposed, so half
        // its height is a point on the button's middle line.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *button = w.findChild<QPushButton *>(name);
        QVERIFY(button);
        // Left of the label, clear of the border and its rounded corners.
        auto colourAt = [button] {
            // Each call renders the button again, so the pixel shows the state set just before.
            // Four pixels in from the left edge at mid-height is background, not text.
            return button->grab().toImage().pixelColor(4, button->height() / 2);
        };
        // The state is set on the button directly, with no connection involved, so the test
        // depends on the style alone and not on the window's rules for enabling.
        button->setEnabled(false);
        QCOMPARE(colourAt(), QColor(0x55, 0x55, 0x55));
        button->setEnabled(true);
        QCOMPARE(colourAt(), enabledColour);
    }

    void distinctLabels_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("all fit") << QStringList{ "enable", "show version" }
                                 << QStringList{ "enable", "show version" };
        // Cut at the right, all three would read "show interf~". Cut in the middle, the last five
        // characters survive: "eiver", "etail" and "tatus" tell them apart, so the middle cut is
        // the expected result for the whole group.
        QTest::newRow("same start: cut in the middle")
            << QStringList{ "show interfaces transceiver", "show interfaces transceiver detail",
                            "show interfaces status" }
            << QStringList{ "show i~eiver", "show i~etail", "show i~tatus" };
        // No cut can separate two equal texts, so here the plain right cut is expected and the
        // repeated label is allowed. Labels need to differ only where the texts do.
        QTest::newRow("one text twice keeps one label")
            << QStringList{ "show interfaces status", "show interfaces status" }
            << QStringList{ "show interf~", "show interf~" };
    }

    // With room for 12 characters and "~" for the ellipsis.
    void distinctLabels()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, labels);
        // The callback stands in for font metrics: it gets the index of a text and the mode to
        // shorten it with, and returns what would fit. Counting characters instead of pixels makes
        // the result the same with every font.
        const QStringList out = distinctElided(texts, [&](int i, Qt::TextElideMode mode) {
            const QString &t = texts.at(i);
            // Up to 12 characters the text comes back whole in any mode. The cuts below each fill
            // those 12 exactly: 11 + 1 on the right, 6 + 1 + 5 in the middle, 1 + 11 on the left.
            if (t.size() <= 12)
                return t;
            if (mode == Qt::ElideRight)
                return t.left(11) + u'~';
            if (mode == Qt::ElideMiddle)
                return t.left(6) + u'~' + t.right(5);
            return u'~' + t.right(11);
        });
        QCOMPARE(out, labels);
    }

    // The Quick Commands labels fit their buttons and never read the same.
    void quickCommandLabelsFitAndDiffer()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *group = child<QWidget>(w, "quickCommandsGroup");
        // Action buttons have no "command" property, so their full text is looked up by object
        // name. The web button is missing on purpose, being hidden and skipped. A new visible
        // button that is not listed gives an empty text and fails the check for it in the loop.
        const QHash<QString, QString> actionLabels = {
            { "setCredentialsButton", "Set Username/Password" },
            { "managementIpButton", "Configure Management IP" },
            { "applyOemButton", "Apply OEM Info" },
            { "factoryResetButton", "Factory Reset Switch" },
        };
        QStringList labels;
        int shortened = 0;
        for (QPushButton *b : group->findChildren<QPushButton *>()) {
            if (b->isHidden())
                continue;
            const QString full = b->property("command").isValid()
                ? b->property("command").toString() : actionLabels.value(b->objectName());
            QVERIFY2(!full.isEmpty(), qPrintable(b->objectName()));
            // The text as drawn must leave at least 10 pixels of the button's width free; with
            // less, the ends of the label could run under the border.
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= b->width() - 10,
                     qPrintable(b->text()));
            // Checked against the labels gathered so far, so each pair of visible buttons gets
            // compared once, commands and actions together.
            QVERIFY2(!labels.contains(b->text()), qPrintable(b->text()));
            labels << b->text();
            // A label that differs from its full text must be a real shortening: it contains the
            // ellipsis character U+2026, and the tooltip opens with the whole text so that the
            // user can still read it.
            if (b->text() != full) {
                ++shortened;
                QVERIFY2(b->toolTip().startsWith(full), qPrintable(b->toolTip()));
                QVERIFY(b->text().contains(QChar(0x2026)));
            }
        }
        // 18 commands and 4 actions. The total also shows that the loop did not pass merely by
        // finding few buttons.
        QCOMPARE(labels.size(), 22);
        QVERIFY(shortened >= 2);   // the two transceiver lines at least
    }

    // Every button of the column gets the height its text needs ("config" keeps its "g"),
    // at the window's first size and at its smallest.
    void quickCommandButtonsKeepTheirTextHeight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("first size") << QSize(1300, 800);
        QTest::newRow("smallest") << QSize(1100, 700);
    }

    void quickCommandButtonsKeepTheirTextHeight()
    {
        QFETCH(QSize, size);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(size);
        // A window system may apply a resize later than the call, so this waits for the size. The
        // processEvents() after it lets the layouts act on it before any height is read.
        QTRY_COMPARE(w.size(), size);
        QCoreApplication::processEvents();
        auto *group = child<QWidget>(w, "quickCommandsGroup");
        int checked = 0;
        for (QPushButton *b : group->findChildren<QPushButton *>()) {
            if (!b->isVisible())
                continue;
            ++checked;
            // The size hint is the height the button asks for; a layout short of space may give
            // less, which would cut the descenders off.
            QVERIFY2(b->height() >= b->sizeHint().height(),
                     qPrintable(QStringLiteral("%1: %2 of %3 px")
                                    .arg(b->text())
                                    .arg(b->height())
                                    .arg(b->sizeHint().height())));
            // The hint itself must hold one line of the font. Without this, a style sheet that
            // forces a small hint would let a button that is too low pass the check above.
            QVERIFY2(b->sizeHint().height() >= QFontMetrics(b->font()).height(),
                     qPrintable(b->text()));
        }
        // The same 22 buttons as in quickCommandLabelsFitAndDiffer. One that went missing at the
        // smaller size would otherwise just be skipped.
        QCOMPARE(checked, 22);
    }

    void welcomePage()
    {
        // The page is shown on its own as a top-level window of fixed size, so the geometry
        // checked below does not depend on the tabs and panels of the main window.
        WelcomeTab page;
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.objectName(), QStringLiteral("welcomeTab"));
        QCOMPARE(child<QLabel>(page, "titleLabel")->text(), QStringLiteral("Drovane"));
        QCOMPARE(child<QLabel>(page, "titleLabel")->font().pointSize(), 64);
        QCOMPARE(child<QLabel>(page, "titleLabel")->font().weight(), QFont::Bold);
        QCOMPARE(child<QLabel>(page, "versionLabel")->text(), QStringLiteral("Kestrune  v0.6.0"));
        QCOMPARE(child<QLabel>(page, "descriptionLabel")->text(),
                 QStringLiteral("Cisco Catalyst IE3300 Rugged Series Industrial Ethernet Switch "
                                "Manager"));
        QVERIFY(child<QLabel>(page, "footerLabel")->text().startsWith(
            QStringLiteral("Talnor Systems")));
        auto *picture = child<QLabel>(page, "productImageLabel");
        // Together these two lines say that the picture is scaled to fit a 450 x 370 box: it
        // exceeds neither side and reaches at least one. A 900 x 600 original, for example, would
        // come out as 450 x 300 and pass on its width.
        QVERIFY(picture->pixmap().width() <= 450 && picture->pixmap().height() <= 370);
        QVERIFY(picture->pixmap().width() == 450 || picture->pixmap().height() == 370);
        QVERIFY(picture->width() >= 300 && picture->height() >= 240);

        // The navy shows through everywhere, also around the labels.
        const QImage shot = page.grab().toImage();
        for (const QPoint &p : { QPoint(2, 2), QPoint(shot.width() - 3, shot.height() - 3),
                                 QPoint(shot.width() / 2, shot.height() - 5) })
            QCOMPARE(QColor(shot.pixel(p)), QColor(0x01, 0x21, 0x41));
        // More room below the block than above it.
        const int top = picture->geometry().top();
        // The distance from the footer's lower edge to the end of the page, compared with the
        // space above the picture. Both are in the page's own coordinates.
        const int bottom = page.height() - child<QLabel>(page, "footerLabel")->geometry().bottom();
        QVERIFY2(bottom > top, qPrintable(QStringLiteral("%1 above, %2 below").arg(top).arg(bottom)));
    }

    void connectionStateTable_data()
    {
        // "fresh" and "disconnected again" expect the same state, so what a connection changes in
        // the window has to be undone when it ends.
        QTest::addColumn<QString>("step");
        QTest::newRow("fresh") << QStringLiteral("fresh");
        QTest::newRow("connected") << QStringLiteral("connected");
        QTest::newRow("disconnected again") << QStringLiteral("disconnected");
    }

    void connectionStateTable()
    {
        QFETCH(QString, step);

        // Declared before the window and so destroyed after it: the pty still exists while the
        // window's destructor closes a port that is open.
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));

        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        QVERIFY(serial);
        // The "disconnected" step connects as well, and only then drops the connection; otherwise
        // it would repeat "fresh". The port name has to be set before connect().
        if (step != QLatin1String("fresh")) {
            serial->setPortName(pty.firstPath());
            QVERIFY2(serial->connect(), qPrintable(serial->lastError()));
        }
        if (step == QLatin1String("disconnected"))
            serial->disconnect();
        const bool connected = step == QLatin1String("connected");
        QCOMPARE(serial->isConnected(), connected);

        struct Row
        {
            const char *name;
            bool enabledWhenConnected;
            bool enabledWhenDisconnected;
        };
        // The port choice runs opposite to the rest: port list, refresh and Connect are locked
        // while a connection is up, so the port cannot be switched underneath it. Settings and
        // Clear work in both states.
        const Row widgetRows[] = {
            { "connectButton", false, true },
            { "disconnectButton", true, false },
            { "breakButton", true, false },
            { "portCombo", false, true },
            { "refreshPortsButton", false, true },
            { "commandInput", true, false },
            { "sendButton", true, false },
            { "setCredentialsButton", true, false },
            { "managementIpButton", true, false },
            { "applyOemButton", true, false },
            { "factoryResetButton", true, false },
            { "settingsButton", true, true },
            { "clearButton", true, true },
        };
        auto expected = [connected](const Row &row) {
            return connected ? row.enabledWhenConnected : row.enabledWhenDisconnected;
        };
        for (const Row &row : widgetRows) {
            auto *widget = child<QWidget>(w, row.name);
            QVERIFY2(widget, row.name);
            QVERIFY2(widget->isEnabled() == expected(row), row.name);
        }

        // The menu entries do not simply mirror the buttons. Send Break and Connect stay enabled
        // in both states here, while breakButton and connectButton in the table above change.
        const Row actionRows[] = {
            { "&Refresh Port Status", true, false },
            { "Apply &OEM Info...", true, false },
            { "&Factory Reset Switch...", true, false },
            // Follows the web-server state, which nothing has reported yet.
            { "Open &Web UI in Browser", false, false },
            { "Send &Break", true, true },
            { "&Connect", true, true },
            { "&Config Diff Tool...", true, true },
            { "Switch S&ettings...", true, true },
        };
        for (const Row &row : actionRows) {
            QAction *action = findAction(w, QString::fromUtf8(row.name));
            QVERIFY2(action, row.name);
            QVERIFY2(action->isEnabled() == expected(row), row.name);
        }

        auto *tabs = child<QTabWidget>(w, "tabWidget");
        // Page 2 is the Serial tab, the one freshWindow finds disabled.
        QCOMPARE(tabs->isTabEnabled(2), connected);
        for (QPushButton *b : quickCommandButtons(w))
            QCOMPARE(b->isEnabled(), connected);
        // The web button is hidden until the switch reports its web server; the connection
        // state leaves it alone meanwhile.
        auto *web = child<QPushButton>(w, "webUiButton");
        QVERIFY(web->isHidden());
        QVERIFY(web->isEnabled());

        auto *state = child<QLabel>(w, "connectionStateLabel");
        auto *port = child<QLabel>(w, "portLabel");
        if (connected) {
            QCOMPARE(state->text(), QStringLiteral(" \u25CF Connected "));
            QVERIFY(state->styleSheet().contains(QLatin1String("#198754")));
            // The label pads the name with a space on each side. With an empty port name the
            // comparison would pass on two blanks, so the next line rules that out.
            QCOMPARE(port->text(), QStringLiteral(" %1 ").arg(serial->portName()));
            QVERIFY(!serial->portName().isEmpty());
            QVERIFY(port->isVisible());
        } else {
            QCOMPARE(state->text(), QStringLiteral(" \u25CF Disconnected "));
            QVERIFY(state->styleSheet().contains(QLatin1String("#DC3545")));
            QVERIFY(port->text().isEmpty());
            QVERIFY(!port->isVisible());
        }
        QCOMPARE(child<QLabel>(w, "serialParamsLabel")->text(), QStringLiteral(" 9600 8N1 "));
    }

    void receivedBytesReachTheTerminal()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        MainWindow w;
        auto *serial = w.findChild<SerialManager *>();
        serial->setPortName(pty.firstPath());
        QVERIFY(serial->connect());

        // The test plays the device at the other end of the pty pair. Unbuffered matters: with
        // buffering, the bytes could stay inside QFile and never reach the window while the test
        // waits for them.
        QFile far(pty.secondPath());
        QVERIFY(far.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        QVERIFY(far.write("\r\nIE3300-Lab#") > 0);
        auto *terminal = w.findChild<TerminalWidget *>();
        // The bytes come in through the event loop, so this has to poll. The two "===" messages
        // are checked without waiting, since the window writes them while connect() and
        // disconnect() run.
        QTRY_VERIFY(terminal->toPlainText().contains(QLatin1String("IE3300-Lab#")));
        QVERIFY(terminal->toPlainText().contains(
            QStringLiteral("=== Connected to %1 ===").arg(serial->portName())));

        serial->disconnect();
        QVERIFY(terminal->toPlainText().contains(QLatin1String("=== Disconnected ===")));
    }

    // Closing while connected: the close itself asks nothing, and destroying the window
    // closes the port while the window still handles the disconnect.
    void closingWhileConnected()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        ScriptedPrompter prompter;
        // These two live outside the inner block because the lambdas below write to them while the
        // window is being destroyed.
        bool disconnectSeen = false;
        QString stateAtDisconnect;
        {
            // The window gets a block of its own so that its destructor runs in the middle of the
            // test and the results can be checked afterwards.
            MainWindow w;
            w.show();
            auto *serial = w.findChild<SerialManager *>();
            serial->setPortName(pty.firstPath());
            QVERIFY(serial->connect());
            auto *state = child<QLabel>(w, "connectionStateLabel");
            // Two connections on purpose. This one has no context object and records that the
            // signal came at all. The next is tied to the state label and would be dropped with
            // it, so it records a text only if the label is still alive at the disconnect.
            QObject::connect(serial, &SerialManager::disconnected, [&] { disconnectSeen = true; });
            // Slots run in the order they were connected, so this one comes after the window's own
            // handler from construction. The pointer is captured by value because the local
            // variable is gone before the window's destructor emits the signal; a reference to it
            // would dangle.
            QObject::connect(serial, &SerialManager::disconnected, state, [&, state] {
                stateAtDisconnect = state->text();
            });
            // close() only hides the window, as it is a stack object. The port must still be open
            // here, which places the disconnect in the destructor and nowhere earlier.
            w.close();
            QVERIFY(!w.isVisible());
            QVERIFY(serial->isConnected());
            QVERIFY(!disconnectSeen);
        }
        QVERIFY(disconnectSeen);
        // The window's own handler ran first and showed the closed state.
        QCOMPARE(stateAtDisconnect, QStringLiteral(" \u25CF Disconnected "));
        // The prompter was in place before the window was built, so a question asked at any point
        // up to the destructor would be listed.
        QVERIFY(prompter.calls().isEmpty());
    }

    void hostFieldsFollowEachOther()
    {
        MainWindow w;
        auto *snmp = w.findChild<SnmpMonitorTab *>();
        auto *netconf = w.findChild<NetconfTab *>();
        QVERIFY(snmp && netconf);
        // The spies count every emission, so they show not only that the two fields agree but also
        // how many steps it took. A loop between the pages would show up as a higher count.
        QSignalSpy snmpSpy(snmp, &SnmpMonitorTab::hostChanged);
        QSignalSpy netconfSpy(netconf, &NetconfTab::hostChanged);

        // SNMP announces the change, the window passes it to NETCONF, NETCONF announces its own
        // change, and that comes back to SNMP, which already holds the address and stays quiet.
        // This makes one signal from each page.
        snmp->setHost(QStringLiteral("10.20.30.40"));
        QCOMPARE(netconf->getHost(), QStringLiteral("10.20.30.40"));
        // Each field changed once; the echo back stopped at the equality test.
        QCOMPARE(snmpSpy.count(), 1);
        QCOMPARE(netconfSpy.count(), 1);

        netconf->setHost(QStringLiteral("192,168,1,1"));
        QCOMPARE(netconf->getHost(), QStringLiteral("192.168.1.1"));
        QCOMPARE(snmp->getHost(), QStringLiteral("192.168.1.1"));
        // One more on each side since the last step: turning commas into dots does not cause a
        // second announcement.
        QCOMPARE(snmpSpy.count(), 2);
        QCOMPARE(netconfSpy.count(), 2);
        QCOMPARE(snmpSpy.last().at(0).toString(), QStringLiteral("192.168.1.1"));

        // A change announced with commas arrives with dots.
        emit snmp->hostChanged(QStringLiteral("172,16,0,9"));
        // The signal was emitted by hand, so the SNMP field itself was not touched by it. It gets
        // the new address only from the NETCONF page's answer, which the equality checks at the
        // end of the test confirm.
        QCOMPARE(netconf->getHost(), QStringLiteral("172.16.0.9"));

        // An address both already hold changes nothing further: only the two announcements
        // made here are seen.
        snmpSpy.clear();
        // Cleared so that the counts below cover just the two signals emitted by hand. One more on
        // either side would mean that an equal address was announced again.
        netconfSpy.clear();
        emit netconf->hostChanged(snmp->getHost());
        emit snmp->hostChanged(netconf->getHost());
        QCOMPARE(snmpSpy.count(), 1);
        QCOMPARE(netconfSpy.count(), 1);
        QCOMPARE(snmp->getHost(), QStringLiteral("172.16.0.9"));
        QCOMPARE(netconf->getHost(), QStringLiteral("172.16.0.9"));
    }

    void tabMessagesReachTheStatusBar_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("SNMP") << 3;
        QTest::newRow("NETCONF") << 4;
        QTest::newRow("Bandwidth Test") << 5;
    }

    void tabMessagesReachTheStatusBar()
    {
        QFETCH(int, page);
        MainWindow w;
        QWidget *tab = child<QTabWidget>(w, "tabWidget")->widget(page);
        const QString text = QStringLiteral("message from page %1").arg(page);
        // Invoked by name, so the three unrelated page classes need no cast. It returns false if
        // the page has no such method, and it runs directly within the same thread, so the status
        // bar can be read on the next line.
        QVERIFY(QMetaObject::invokeMethod(tab, "statusMessage", Q_ARG(QString, text)));
        QCOMPARE(w.statusBar()->currentMessage(), text);
    }

    void menuActions()
    {
        MainWindow w;
        const QString file = QStringLiteral("&File"), edit = QStringLiteral("&Edit"),
                      conn = QStringLiteral("&Connection"), tools = QStringLiteral("&Tools"),
                      config = QStringLiteral("&Tools/&Configuration"),
                      security = QStringLiteral("&Tools/&Security"),
                      network = QStringLiteral("&Tools/&Network"),
                      view = QStringLiteral("&View"), help = QStringLiteral("&Help");
        const QKeySequence none;
        // Listed in the order menuRows() delivers, submenu entries at the place of their submenu.
        // That is why the Tools entries break off after Refresh and go on below the Network group.
        const QList<std::tuple<QString, QString, QKeySequence>> expected = {
            { file, "&Save Session Log...", QKeySequence("Ctrl+S") },
            { file, "&Toggle Session Recording", QKeySequence("Ctrl+R") },
            { file, "&Backup Running Config...", QKeySequence("Ctrl+B") },
            { file, "&Load Profile...", none },
            { file, "Save Profile &As...", none },
            { file, "E&xit", QKeySequence("Ctrl+Q") },
            { edit, "&Clear Terminal", QKeySequence("Ctrl+L") },
            { edit, "&Provisioning Settings...", none },
            { conn, "&Connect", none },
            { conn, "&Disconnect", none },
            { conn, "Send &Break", QKeySequence("Ctrl+Shift+B") },
            { conn, "&Settings...", none },
            { tools, "&Refresh Port Status", QKeySequence("F5") },
            { config, "&Config Diff Tool...", QKeySequence("Ctrl+D") },
            { config, "&Scheduled Backup...", none },
            { config, "Config &Templates...", none },
            { config, "&Firmware Update...", none },
            { security, "&Port Security...", none },
            { security, "&802.1X Status...", none },
            { security, "&ACL Editor...", none },
            { network, "&VLAN Editor...", none },
            { network, "&Spanning Tree...", none },
            { network, "S&NMP Config...", none },
            { network, "S&yslog Viewer...", none },
            { network, "Snake Test &VLANs...", none },
            { tools, "Open &Web UI in Browser", none },
            { tools, "Apply &OEM Info...", none },
            { tools, "&Factory Reset Switch...", none },
            { view, "&Terminal", QKeySequence("Ctrl+1") },
            { view, "&Switch Panel", QKeySequence("Ctrl+2") },
            { view, "Switch S&ettings...", QKeySequence("Ctrl+Shift+S") },
            { help, "Quick &Start Guide", QKeySequence("F1") },
            { help, "&Reference Guide", QKeySequence("F2") },
            { help, "&About", none },
        };
        QCOMPARE(expected.size(), 34);

        const QList<MenuRow> rows = menuRows(w);
        // The sizes must agree before expected.at(i) is used; at() with an index past the end
        // stops the whole test program.
        QCOMPARE(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            const auto &[menu, text, shortcut] = expected.at(i);
            QCOMPARE(rows.at(i).menu, menu);
            QCOMPARE(rows.at(i).text, text);
            QCOMPARE(rows.at(i).shortcut, shortcut);
        }

        QCOMPARE(findAction(w, "Send &Break")->toolTip(),
                 QStringLiteral("Send serial break signal \u2014 interrupts hung sessions and "
                                "aborts command queues"));
        QCOMPARE(findAction(w, "Snake Test &VLANs...")->toolTip(),
                 QStringLiteral("Setup or remove snake test VLAN configuration for port testing"));
        QCOMPARE(findAction(w, "Open &Web UI in Browser")->toolTip(),
                 QStringLiteral("Open switch web interface in default browser"));
        QCOMPARE(findAction(w, "Apply &OEM Info...")->toolTip(),
                 QStringLiteral("Configure switch hostname, banners, and SNMP contact info"));
        QCOMPARE(findAction(w, "&Factory Reset Switch...")->toolTip(),
                 QStringLiteral("Erase startup configuration and reload the switch"));

        // Disconnected: these four are greyed out; the others work at any time.
        for (const char *text : { "&Refresh Port Status", "Open &Web UI in Browser",
                                  "Apply &OEM Info...", "&Factory Reset Switch..." })
            QVERIFY2(!findAction(w, text)->isEnabled(), text);
        for (const char *text :
             { "&Save Session Log...", "&Toggle Session Recording", "&Backup Running Config...",
               "&Load Profile...", "Save Profile &As...", "E&xit", "&Clear Terminal",
               "&Connect", "&Disconnect", "Send &Break", "&Settings...",
               "&Config Diff Tool...", "&Scheduled Backup...", "Config &Templates...",
               "&Firmware Update...", "&Port Security...", "&802.1X Status...",
               "&ACL Editor...", "&VLAN Editor...", "&Spanning Tree...", "S&NMP Config...",
               "S&yslog Viewer...", "Snake Test &VLANs...", "&Terminal", "&Switch Panel",
               "Switch S&ettings...", "Quick &Start Guide", "&Reference Guide", "&About" })
            QVERIFY2(findAction(w, text)->isEnabled(), text);
    }

    // The Network and Security editors open modally on the window's own link: Refresh inside
    // reaches the switch, and the dialog is gone once it closes.
    void featureEditorsOpenOnTheWindowsLink_data()
    {
        // Each line to wait for ends with a newline, so the command has to arrive complete and
        // sent off, not just typed in part.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("refreshLine");
        QTest::newRow("VLAN editor")
            << "&VLAN Editor..." << "VLAN Editor" << QByteArray("show vlan brief\n");
        QTest::newRow("spanning tree") << "&Spanning Tree..." << "Spanning Tree Protocol Status"
                                       << QByteArray("show spanning-tree\n");
        QTest::newRow("syslog viewer")
            << "S&yslog Viewer..." << "Syslog Viewer" << QByteArray("show logging\n");
        QTest::newRow("ACL editor")
            << "&ACL Editor..." << "ACL Editor" << QByteArray("show ip access-lists\n");
        QTest::newRow("port security") << "&Port Security..." << "Port Security Dashboard"
                                       << QByteArray("show port-security\n");
        QTest::newRow("802.1X") << "&802.1X Status..." << "802.1X Authentication Status"
                                << QByteArray("show dot1x all\n");
    }

    void featureEditorsOpenOnTheWindowsLink()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QByteArray, refreshLine);

        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        // Pty, scripted switch, window, in this order: they are destroyed in reverse, so the
        // window goes first, while both the far end and the pty still exist. The switch takes the
        // first path and the window the second.
        kestrune::testkit::ScriptedSwitch sw;
        kestrune::testkit::ScriptedSwitch::Options o;
        o.scenario = QStringLiteral("privileged");
        QVERIFY2(sw.start(pty.firstPath(), o), qPrintable(sw.errorString()));
        MainWindow w;
        w.show();
        auto *serial = w.findChild<SerialManager *>();
        serial->setPortName(pty.secondPath());
        QVERIFY(serial->connect());

        QAction *open = findAction(w, action);
        QVERIFY(open);
        // Checked first because trigger() does nothing on a disabled action. The dialog would
        // never open, and the failure would show up only as an empty title.
        QVERIFY(open->isEnabled());
        QString seenTitle;
        QWidget *seenParent = nullptr;
        // Registered before the trigger, which returns only after the dialog has closed. Title and
        // parent are copied out here because the dialog may be gone by then.
        onNextModal([&](QWidget *modal) {
            seenTitle = modal->windowTitle();
            seenParent = modal->parentWidget();
            // If the dialog has no button of this name, nothing is clicked, and the test fails
            // further down when the expected line does not reach the switch.
            if (auto *refresh = modal->findChild<QPushButton *>(QStringLiteral("refreshButton")))
                refresh->click();
        });
        open->trigger();
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenParent, &w);
        QVERIFY(sw.waitForReceived(refreshLine));
        // A dialog created on the heap and never deleted would remain a child of the window after
        // closing, and one more would pile up with each use.
        for (QDialog *d : w.findChildren<QDialog *>())
            QVERIFY(d->windowTitle() != title);
        serial->disconnect();
    }

    void shortcutsReachTheirSlots_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("File: Ctrl+Q closes the window") << QStringLiteral("File");
        QTest::newRow("Edit: Ctrl+L clears the terminal") << QStringLiteral("Edit");
        QTest::newRow("View: Ctrl+1 shows the terminal") << QStringLiteral("View");
        QTest::newRow("Help: F1 opens the quick start") << QStringLiteral("Help");
    }

    void shortcutsReachTheirSlots()
    {
        QFETCH(QString, menu);
        MainWindow w;
        w.show();
        w.activateWindow();
        // Shortcuts are resolved for the active window only; a key sent earlier could be lost
        // without any error.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *terminal = w.findChild<TerminalWidget *>();
        auto *tabs = child<QTabWidget>(w, "tabWidget");

        if (menu == QLatin1String("File")) {
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
            QVERIFY(!w.isVisible());
        } else if (menu == QLatin1String("Edit")) {
            // Text goes in first, so that the empty terminal after the shortcut proves something
            // was cleared.
            terminal->appendText(QStringLiteral("left from an earlier session\n"), Qt::white);
            QVERIFY(!terminal->toPlainText().isEmpty());
            QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
            QVERIFY(terminal->toPlainText().isEmpty());
        } else if (menu == QLatin1String("View")) {
            // The window starts on page 0, so finding page 1 afterwards can only be the shortcut's
            // doing.
            QCOMPARE(tabs->currentIndex(), 0);
            QTest::keyClick(&w, Qt::Key_1, Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), 1);
        } else {
            QVERIFY(helpViewers(w).isEmpty());
            QTest::keyClick(&w, Qt::Key_F1);
            const QList<QDialog *> viewers = helpViewers(w);
            QCOMPARE(viewers.size(), 1);
            QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Quick Start Guide"));
        }
    }

    void completerOffersEveryVlanEntry()
    {
        MainWindow w;
        auto *input = child<QLineEdit>(w, "commandInput");
        QCompleter *completer = input->completer();
        QVERIFY(completer);
        QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
        QCOMPARE(completer->filterMode(), Qt::MatchContains);
        QCOMPARE(completer->completionMode(), QCompleter::PopupCompletion);
        // The full list of suggestions. Adding or removing a command changes this number, and a
        // command with "vlan" in it also changes the list below.
        QCOMPARE(completer->model()->rowCount(), 59);

        // Upper case on purpose: the entries are in lower case, so they match only if case is
        // ignored. "show vlan" also shows that a match inside the text counts, not just at its
        // start.
        completer->setCompletionPrefix(QStringLiteral("VLAN"));
        QStringList offered;
        // setCurrentRow() returns false for the row after the last match, and that ends the loop.
        // The matches come in the order of the model, which the comparison below depends on.
        for (int i = 0; completer->setCurrentRow(i); ++i)
            offered << completer->currentCompletion();
        const QStringList expected = {
            QStringLiteral("show vlan"), QStringLiteral("show vlan brief"),
            QStringLiteral("interface vlan "), QStringLiteral("switchport access vlan "),
            QStringLiteral("switchport trunk allowed vlan "), QStringLiteral("vlan "),
        };
        QCOMPARE(offered, expected);
    }

    // The reference guide keeps up with the window: every tab, and every menu entry with
    // its shortcut on the same table row.
    void referenceGuideNamesEveryTabAndMenuEntry()
    {
        // The path comes from the source folder set at build time, so the test reads the guide in
        // the tree whatever the working directory is.
        QFile file(QStringLiteral(KESTRUNE_SOURCE_DIR "/docs/help-reference.md"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

        MainWindow w;
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        for (int i = 0; i < tabs->count(); ++i) {
            // The row must begin with the tab's name in bold in its first cell, for example "|
            // **SNMP** |"; a mention elsewhere in the guide does not count.
            const QString cell = QStringLiteral("| **%1** |").arg(tabs->tabText(i));
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString &l) { return l.startsWith(cell); }),
                     qPrintable(cell));
        }
        for (const MenuRow &row : menuRows(w)) {
            // The guide has no mnemonics, so "E&xit" is searched as "Exit". A row may start with
            // the entry, "| Exit |", or name it after its submenu, "... > VLAN Editor |". The
            // closing bar keeps a longer entry with the same start from matching.
            const QString text = QString(row.text).remove(QLatin1Char('&'));
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
                return l.startsWith(QStringLiteral("| ") + text + QStringLiteral(" |"))
                    || l.contains(QStringLiteral(" > ") + text + QStringLiteral(" |"));
            });
            // Has to come before the shortcut check, which dereferences the iterator. That check
            // sees only the first matching line, so the shortcut must be on that one.
            QVERIFY2(line != lines.end(), qPrintable(text));
            // PortableText gives "Ctrl+S" on every platform, while the native form would differ on
            // macOS. Entries without a shortcut need only their name in the guide.
            if (!row.shortcut.isEmpty())
                QVERIFY2(line->contains(QStringLiteral("| ")
                                        + row.shortcut.toString(QKeySequence::PortableText)
                                        + QStringLiteral(" |")),
                         qPrintable(*line));
        }
    }

    void emptyGuideGivesHelpWarningListingAllCandidates()
    {
        QTemporaryDir cwd;
        // The empty braces write a file of zero bytes. It exists and can be opened, so the test
        // shows that an empty guide is treated like one that was not found and that the search
        // ends in the warning.
        QVERIFY(writeFile(cwd.path() + QStringLiteral("/docs/kestrune-empty-guide.md"), {}));
        // Declared after the temporary folder and so destroyed first: the process leaves the
        // folder before it is removed, which some systems refuse for a folder in use.
        CwdGuard cwdGuard;
        QVERIFY(QDir::setCurrent(cwd.path()));
        ScriptedPrompter prompter;

        MainWindow w;
        w.showHelpDocument(QStringLiteral("Quick Start Guide"),
                           QStringLiteral("docs/kestrune-empty-guide.md"));

        QVERIFY(helpViewers(w).isEmpty());
        // One box for the whole search, not one for each place tried.
        QCOMPARE(prompter.calls().size(), 1);
        const ScriptedPrompter::Call box = prompter.lastCall();
        QCOMPARE(box.kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(box.parent, &w);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.title, QStringLiteral("Help"));
        // The candidates depend on where the test program runs, so the expected text is built from
        // its folder. cleanPath() resolves the "..": from /a/b/bin, "/../docs" becomes /a/b/docs.
        const QString d = QCoreApplication::applicationDirPath();
        const QString g = QStringLiteral("docs/kestrune-empty-guide.md");
        // The places are listed in the order they are tried, two spaces in front and a line break
        // after each, the last included. The final entry is the bare relative path, resolved
        // against the working directory, and that is where the empty file lies.
        QCOMPARE(box.text,
                 QStringLiteral("Could not load help file: ") + g + QStringLiteral("\n\nSearched:\n")
                     + QStringLiteral("  ") + QDir::cleanPath(d + "/../share/tn-drovane-tool/" + g) + "\n"
                     + QStringLiteral("  ") + QDir::cleanPath(d + "/../../" + g) + "\n"
                     + QStringLiteral("  ") + QDir::cleanPath(d + "/../" + g) + "\n"
                     + QStringLiteral("  ") + QDir::cleanPath(d + "/" + g) + "\n"
                     + QStringLiteral("  ") + QStringLiteral(KESTRUNE_SOURCE_DIR "/") + g + "\n"
                     + QStringLiteral("  ") + g + "\n");
    }

    void guideOpensInIndependentViewers()
    {
        QTemporaryDir cwd;
        QVERIFY(writeFile(cwd.path() + QStringLiteral("/docs/kestrune-test-guide.md"),
                          "# Test Guide\n\nSee [the switch](https://switch.example/status).\n"));
        CwdGuard cwdGuard;
        QVERIFY(QDir::setCurrent(cwd.path()));
        ScriptedPrompter prompter;
        openedUrls.clear();
        // Sends https links to the openUrl slot instead of a real browser. The slot is found by
        // name, so renaming openUrl breaks this without a compile error.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        // The handler is registered for the whole process and points to this object. The scope
        // guard removes it on every way out, failed checks included, so that later tests do not
        // send their links here.
        auto unregister = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

        MainWindow w;
        w.show();
        w.showHelpDocument(QStringLiteral("Guide"), QStringLiteral("docs/kestrune-test-guide.md"));
        w.showHelpDocument(QStringLiteral("Guide"), QStringLiteral("docs/kestrune-test-guide.md"));
        QVERIFY(prompter.calls().isEmpty());

        const QList<QDialog *> viewers = helpViewers(w);
        // Two calls with the same title and file give two viewers; an open one is not reused.
        QCOMPARE(viewers.size(), 2);
        QDialog *viewer = viewers.first();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Guide"));
        QCOMPARE(viewer->size(), QSize(900, 700));
        QVERIFY(viewer->isVisible());
        QVERIFY(!viewer->isModal());
        QVERIFY(viewer->testAttribute(Qt::WA_DeleteOnClose));
        auto *browser = viewer->findChild<QTextBrowser *>();
        QVERIFY(browser->openExternalLinks());
        QVERIFY(browser->toPlainText().contains(QLatin1String("Test Guide")));
        QVERIFY(browser->toHtml().contains(QLatin1String("#012141")));

        // The link goes to the desktop's browser; the viewer stays on the guide.
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        viewer->activateWindow();
        // Tab moves to the first link in the text and Return follows it. Both need the focus to be
        // in the browser, hence the activation and setFocus() before.
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
        QTRY_COMPARE(openedUrls.size(), 1);
        QCOMPARE(openedUrls.first(), QUrl(QStringLiteral("https://switch.example/status")));
        QVERIFY(browser->toPlainText().contains(QLatin1String("Test Guide")));

        // Closing one viewer frees it and leaves the other.
        QPointer<QDialog> closed = viewer;
        auto *closeButton = viewer->findChild<QPushButton *>();
        QCOMPARE(closeButton->text(), QStringLiteral("Close"));
        // WA_DeleteOnClose destroys the dialog through the event loop, not during the click, so
        // the next line polls until the QPointer has turned null. Only then has the window lost
        // the child, and the count of one is right.
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QTRY_VERIFY(closed.isNull());
        QCOMPARE(helpViewers(w).size(), 1);
    }

    void aboutBoxText()
    {
        MainWindow w;
        QString title, text;
        // Starts with a value other than the expected RichText, so if the box never opened, the
        // test could not pass on leftovers.
        Qt::TextFormat format = Qt::AutoText;
        QSize iconSize;
        // Everything is copied out of the box, because it is closed right after this callback and
        // trigger() returns only then. The comparisons follow outside, on the copies.
        onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            iconSize = box->iconPixmap().size();
        });
        findAction(w, "&About")->trigger();

        QCOMPARE(title, QStringLiteral("About Kestrune"));
        QCOMPARE(format, Qt::RichText);
        QCOMPARE(iconSize, QSize(64, 64));
        QCOMPARE(text,
                 QStringLiteral(
                     "<h2>Drovane - Kestrune</h2><p>Version 0.6.0 (git: unknown)</p><p>A Qt6 GUI "
                     "tool for managing serial interface connections to <b>Cisco Catalyst IE3300 "
                     "Rugged Series</b> switches.</p><p>Console Port Specifications:</p><ul><li>"
                     "Port: RJ-45 / Mini-USB Type B</li><li>Default: 9600 baud, 8N1</li><li>Flow "
                     "Control: None</li></ul>"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// class definition; without it the meta-object code is missing and the program does not link.
KESTRUNE_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
