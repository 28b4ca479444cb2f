// The front panel as the user sees it: information block, stored records, signals,
// tile rendering and tooltips.
#include "panel/portwidget.h"
#include "panel/switchpanelwidget.h"
#include "samplepanel.h"
#include "testmain.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

namespace {

// The value label next to a caption of the information block.
QLabel *valueLabel(const SwitchPanelWidget &panel, const QString &caption)
{
    // Values are found by the visible caption, colon included. Changing a caption in the panel
    // therefore makes this return nullptr, and the tests that look it up must change with it.
    for (QLabel *label : panel.findChildren<QLabel *>()) {
        if (label->text() != caption)
            continue;
        // The grid is taken from the parent widget of the caption; a matching label in another
        // kind of layout is passed over.
        auto *grid = qobject_cast<QGridLayout *>(label->parentWidget()->layout());
        if (!grid)
            continue;
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        // Of the position only the row matters: the value is expected in column 1 of the caption's
        // row.
        if (QLayoutItem *item = grid->itemAtPosition(row, 1))
            return qobject_cast<QLabel *>(item->widget());
    }
    return nullptr;
}

PortWidget *tile(const SwitchPanelWidget &panel, int port)
{
    // The search goes by the tile's own number, so it does not depend on the order in which the
    // panel creates its children. A number without a tile gives nullptr.
    for (PortWidget *w : panel.findChildren<PortWidget *>()) {
        if (w->number() == port)
            return w;
    }
    return nullptr;
}

QString hoverTooltip(PortWidget *w)
{
    // sendEvent() delivers the event before it returns, so the tooltip read on the next line is
    // already the rebuilt one, and no real pointer has to move.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &enter);
    return w->toolTip();
}

QColor pixel(const QImage &image, QPoint p)
{
    return image.pixelColor(p);
}

int brightness(const QColor &c)
{
    // The plain sum of the channels, 0 to 765, is enough to tell darker from lighter.
    return c.red() + c.green() + c.blue();
}

// Centre of the lamp: integer middle of the inclusive lamp rectangle.
QPoint lampCentre(PortType type)
{
    // This repeats the geometry of the tile drawing and must follow it. The tile is inset by 2, so
    // width - 3 is its last column. For copper, cx is (2 + 31) / 2 = 16, the lamp covers columns
    // 12 to 19 and rows 6 to 13, and the centre is (15, 9). For an SFP slot cx is 19 and the
    // centre is (18, 10).
    const bool sfp = type != PortType::Copper;
    const int width = sfp ? 40 : 34;
    const int d = sfp ? 10 : 8;
    const int cx = (2 + (width - 3)) / 2;
    return QRect(cx - d / 2, 6, d, d).center();
}

} // namespace

// Drives the panel through setSwitchInfo(), setPortConfig() and updatePortStatus(), then reads the
// result back from labels, stored records, signals, tooltips or the pixels of a grabbed tile. A
// panel is never shared between tests, so changes made in one cannot reach another. Port records
// take effect at once, while the WAN and LAN lists are rebuilt only by the next setSwitchInfo().
// The pixel tests repeat sizes and colours of the tile drawing, so both must be changed together.
class SwitchPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void newPanelShowsNotRead();
    void portConfigOfEdgePorts_data();
    void portConfigOfEdgePorts();
    void healthThresholds_data();
    void healthThresholds();
    void wanAndLanListsFollowRecordsAtNextInfo();
    void unknownPortNumbers();
    void switchTextIsShownPlain();
    void signalsFromButtonAndTiles();
    void pollingEmitsRefresh();
    void namedChildrenForOwners();
    void flatLampColours_data();
    void flatLampColours();
    void gradientOnlyWhenLinkIsUp();
    void unwiredPortHasVeilAndCross();
    void sfpLabelsStayClearOfTheCage();
    void tooltipTexts();
    void tooltipEscapesSwitchText_data();
    void tooltipEscapesSwitchText();
    void samplePanelIsFilled();
};

void SwitchPanelTest::newPanelShowsNotRead()
{
    SwitchPanelWidget panel;
    // The captions stay char pointers so that QVERIFY2 can print the one that is missing.
    for (const char *caption : {"Hostname:", "Model:", "Serial:", "Drovane S/N:", "IOS Version:",
                                "Uptime:", "Management IP:", "Default Gateway:", "Power:"}) {
        QLabel *label = valueLabel(panel, QString::fromUtf8(caption));
        QVERIFY2(label, caption);
        QCOMPARE(label->text(), QStringLiteral("Not Read"));
    }
    // These three also carry a colour, which is grey as long as there is no reading.
    for (const char *caption : {"CPU Usage:", "Memory:", "Temperature:"}) {
        QLabel *label = valueLabel(panel, QString::fromUtf8(caption));
        QVERIFY2(label, caption);
        QCOMPARE(label->text(), QStringLiteral("Not Read"));
        QCOMPARE(label->styleSheet(), QStringLiteral("color: #888;"));
    }
    // The total of 27 includes the unwired port 3.
    QCOMPARE(valueLabel(panel, QStringLiteral("Ports:"))->text(), QStringLiteral("0/27 active"));
    QCOMPARE(valueLabel(panel, QStringLiteral("WAN Port:"))->text(), QStringLiteral("None"));
    // The list stops after five ports and then adds the dots. Port 3 is left out because it is not
    // a LAN port.
    QCOMPARE(valueLabel(panel, QStringLiteral("LAN Ports:"))->text(), QStringLiteral("1, 2, 4, 5, 6..."));
    QCOMPARE(panel.findChildren<PortWidget *>().size(), 27);

    const SwitchInfo &info = panel.switchInfo();
    // A negative number marks a missing reading. 0 could not do that, as it is a valid value and
    // is shown as "0.0%".
    QCOMPARE(info.cpuUsage, -1.0);
    QCOMPARE(info.memoryUsage, -1.0);
    QCOMPARE(info.temperature, -1.0);
    QCOMPARE(info.totalPorts, 27);
    QCOMPARE(info.activePorts, 0);
}

void SwitchPanelTest::portConfigOfEdgePorts_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("connector");
    QTest::addColumn<bool>("notConnected");
    // 0 and 28 are the first numbers outside the panel on either side; both return an empty
    // record.
    QTest::newRow("0") << 0 << 0 << 0 << 0 << "" << "" << "" << "" << false;
    QTest::newRow("3") << 3 << int(PortStatus::Disabled) << 0 << 4 << "access" << "Not Available"
                       << "P3" << "J2" << true;
    QTest::newRow("25") << 25 << int(PortStatus::Down) << int(PortType::Sfp) << 2 << "trunk"
                        << "GigabitEthernet1/5" << "SFP1 i-BTN" << "J4" << false;
    QTest::newRow("28") << 28 << 0 << 0 << 0 << "" << "" << "" << "" << false;
}

void SwitchPanelTest::portConfigOfEdgePorts()
{
    QFETCH(int, port);
    QFETCH(int, status);
    QFETCH(int, type);
    QFETCH(int, speed);
    QFETCH(QString, mode);
    QFETCH(QString, interfaceName);
    QFETCH(QString, label);
    QFETCH(QString, connector);
    QFETCH(bool, notConnected);

    SwitchPanelWidget panel;
    const PortConfig c = panel.portConfig(port);
    // The number in the record tells a real port from a missing one; the status cannot, because
    // the empty record reads Down.
    QCOMPARE(c.portNumber, port == 0 || port == 28 ? 0 : port);
    QCOMPARE(int(c.status), status);
    QCOMPARE(int(c.type), type);
    QCOMPARE(c.speed, speed);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.interfaceName, interfaceName);
    QCOMPARE(c.panelLabel, label);
    QCOMPARE(c.connector, connector);
    QCOMPARE(c.notConnected, notConnected);
    // False in all four rows: 0 and 28 have no record, 3 is unwired and 25 is an SFP slot.
    QCOMPARE(c.isLan, false);
    QCOMPARE(c.vlan, port == 0 || port == 28 ? QString() : QStringLiteral("1"));
}

// field 0 CPU, 1 memory, 2 temperature
void SwitchPanelTest::healthThresholds_data()
{
    // Each limit is tested on the value and 0.1 above it, which pins the comparison as "greater
    // than". A CPU at 60.0 is still green and at 60.1 orange; at 80.0 it is still orange and at
    // 80.1 red.
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    const QString grey = QStringLiteral("color: #888;"), red = QStringLiteral("color: red;"),
                  orange = QStringLiteral("color: orange;"), green = QStringLiteral("color: green;");
    // Any reading below zero counts as missing, not just the -1 that a new panel starts with.
    QTest::newRow("cpu -0.5") << 0 << -0.5 << "Not Read" << grey;
    QTest::newRow("cpu 0") << 0 << 0.0 << "0.0%" << green;
    QTest::newRow("cpu 60.0") << 0 << 60.0 << "60.0%" << green;
    QTest::newRow("cpu 60.1") << 0 << 60.1 << "60.1%" << orange;
    QTest::newRow("cpu 80.0") << 0 << 80.0 << "80.0%" << orange;
    QTest::newRow("cpu 80.1") << 0 << 80.1 << "80.1%" << red;
    QTest::newRow("mem -0.5") << 1 << -0.5 << "Not Read" << grey;
    QTest::newRow("mem 0") << 1 << 0.0 << "0.0%" << green;
    // Memory has a single limit, at 85, so it goes from green straight to red.
    QTest::newRow("mem 60.1 has no orange") << 1 << 60.1 << "60.1%" << green;
    QTest::newRow("mem 85.0") << 1 << 85.0 << "85.0%" << green;
    QTest::newRow("mem 85.1") << 1 << 85.1 << "85.1%" << red;
    QTest::newRow("temp -0.5") << 2 << -0.5 << "Not Read" << grey;
    QTest::newRow("temp 0") << 2 << 0.0 << "0.0°C" << green;
    QTest::newRow("temp 55.0") << 2 << 55.0 << "55.0°C" << green;
    QTest::newRow("temp 55.1") << 2 << 55.1 << "55.1°C" << orange;
    QTest::newRow("temp 65.0") << 2 << 65.0 << "65.0°C" << orange;
    QTest::newRow("temp 65.1") << 2 << 65.1 << "65.1°C" << red;
}

void SwitchPanelTest::healthThresholds()
{
    QFETCH(int, field);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, style);

    SwitchPanelWidget panel;
    // Starting from the panel's own values leaves the other two readings unset. The conditional
    // below yields a reference to the chosen field, so the assignment writes into this copy, and
    // the panel sees it only through setSwitchInfo().
    SwitchInfo info = panel.switchInfo();
    (field == 0 ? info.cpuUsage : field == 1 ? info.memoryUsage : info.temperature) = value;
    panel.setSwitchInfo(info);
    const char *caption = field == 0 ? "CPU Usage:" : field == 1 ? "Memory:" : "Temperature:";
    QLabel *label = valueLabel(panel, QString::fromLatin1(caption));
    QCOMPARE(label->text(), text);
    QCOMPARE(label->styleSheet(), style);
}

void SwitchPanelTest::wanAndLanListsFollowRecordsAtNextInfo()
{
    SwitchPanelWidget panel;
    // Both pointers are used across several updates, so the panel has to change the text of its
    // labels and not replace the labels.
    QLabel *wan = valueLabel(panel, QStringLiteral("WAN Port:"));
    QLabel *lan = valueLabel(panel, QStringLiteral("LAN Ports:"));
    for (int port : {25, 26}) {
        PortConfig c = panel.portConfig(port);
        c.isWan = true;
        panel.setPortConfig(port, c);
    }
    QCOMPARE(wan->text(), QStringLiteral("None")); // not before the next setSwitchInfo
    // Handing back the unchanged information is enough to rebuild both lists from the stored
    // records.
    panel.setSwitchInfo(panel.switchInfo());
    QCOMPARE(wan->text(), QStringLiteral("25, 26"));
    QCOMPARE(lan->text(), QStringLiteral("1, 2, 4, 5, 6..."));

    // A LAN port marked WAN leaves the LAN list and is not counted twice.
    PortConfig p1 = panel.portConfig(1);
    // isLan stays set on this record. The WAN mark takes precedence, and the freed place in the
    // LAN list goes to port 7.
    p1.isWan = true;
    panel.setPortConfig(1, p1);
    panel.setSwitchInfo(panel.switchInfo());
    QCOMPARE(wan->text(), QStringLiteral("1, 25, 26"));
    QCOMPARE(lan->text(), QStringLiteral("2, 4, 5, 6, 7..."));

    // With only a few LAN records left there is no "...".
    for (int port = 1; port <= 27; ++port) {
        // Every record is rewritten, which also clears the WAN mark left on port 1. Ports 2 and 4
        // become LAN, 5 to 27 WAN, and 1 and 3 neither.
        PortConfig c = panel.portConfig(port);
        c.isLan = port == 2 || port == 4;
        c.isWan = port >= 5;
        panel.setPortConfig(port, c);
    }
    panel.setSwitchInfo(panel.switchInfo());
    QCOMPARE(lan->text(), QStringLiteral("2, 4"));
    for (int port = 1; port <= 27; ++port) {
        PortConfig c = panel.portConfig(port);
        c.isLan = false;
        c.isWan = false;
        panel.setPortConfig(port, c);
    }
    panel.setSwitchInfo(panel.switchInfo());
    // An empty list is shown as a word, so the value never looks like a missing one.
    QCOMPARE(lan->text(), QStringLiteral("None"));
    QCOMPARE(wan->text(), QStringLiteral("None"));
}

void SwitchPanelTest::unknownPortNumbers()
{
    SwitchPanelWidget panel;
    // A status for an unknown port is dropped. It must not create a record, which is why the
    // number read back is still 0.
    panel.updatePortStatus(28, PortStatus::Connected);
    QCOMPARE(panel.portConfig(28).portNumber, 0);
    QCOMPARE(panel.portConfig(28).status, PortStatus::Down);

    panel.updatePortStatus(7, PortStatus::Connected);
    QCOMPARE(panel.portConfig(7).status, PortStatus::Connected);
    // The status has to reach both the stored record and the tile's own copy, since the tile
    // paints from the latter.
    QCOMPARE(tile(panel, 7)->currentConfig().status, PortStatus::Connected);

    // In contrast to a bare status, a whole record is stored even for a number without a tile. No
    // tile is added for it, but the port does appear in the WAN list after the next update.
    PortConfig extra;
    extra.portNumber = 28;
    extra.isWan = true;
    panel.setPortConfig(28, extra);
    QCOMPARE(panel.portConfig(28).isWan, true);
    QCOMPARE(panel.findChildren<PortWidget *>().size(), 27);
    panel.setSwitchInfo(panel.switchInfo());
    QCOMPARE(valueLabel(panel, QStringLiteral("WAN Port:"))->text(), QStringLiteral("28"));
}

void SwitchPanelTest::switchTextIsShownPlain()
{
    SwitchPanelWidget panel;
    SwitchInfo info = panel.switchInfo();
    // A QLabel left on automatic format would render such a name as markup. text() returns the
    // same string either way, so it is the check of textFormat() that proves the point.
    info.hostname = QStringLiteral("<b>x</b>");
    info.model = QStringLiteral("<img src=x>");
    panel.setSwitchInfo(info);
    QLabel *host = valueLabel(panel, QStringLiteral("Hostname:"));
    QCOMPARE(host->text(), QStringLiteral("<b>x</b>"));
    QCOMPARE(host->textFormat(), Qt::PlainText);
    QCOMPARE(valueLabel(panel, QStringLiteral("Model:"))->textFormat(), Qt::PlainText);
}

void SwitchPanelTest::signalsFromButtonAndTiles()
{
    SwitchPanelWidget panel;
    // Both signals write into one list, so their order can be compared later.
    QStringList events;
    connect(&panel, &SwitchPanelWidget::portClicked, this,
            [&](int p) { events << QStringLiteral("clicked %1").arg(p); });
    connect(&panel, &SwitchPanelWidget::portDoubleClicked, this,
            [&](int p) { events << QStringLiteral("double %1").arg(p); });
    // The spy stays active to the end, where the count must still be 1: clicks on tiles do not ask
    // for a refresh.
    QSignalSpy refresh(&panel, &SwitchPanelWidget::refreshRequested);

    // This works without an object name because the panel has exactly one button, which
    // namedChildrenForOwners() verifies.
    panel.findChild<QPushButton *>()->click();
    QCOMPARE(refresh.count(), 1);

    PortWidget *seven = tile(panel, 7);
    QTest::mouseClick(seven, Qt::RightButton);
    QCOMPARE(events, QStringList());
    QTest::mouseClick(seven, Qt::LeftButton);
    QCOMPARE(events, QStringList{QStringLiteral("clicked 7")});
    events.clear();
    // Through the window, so the events arrive in the order the platform delivers them.
    panel.show();
    // The window must be on screen first: windowHandle() is null until the native window exists.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The event goes to the window and not to the tile, so the position has to be converted to
    // panel coordinates.
    QTest::mouseDClick(panel.windowHandle(), Qt::LeftButton, {},
                       seven->mapTo(&panel, seven->rect().center()));
    // The first press of a double click reports a click, then comes the double click.
    QCOMPARE(events.count(QStringLiteral("double 7")), 1);
    // Presence is checked before order, because indexOf() gives -1 for a missing entry and -1
    // would pass the comparison below. The number of clicks is left open, as it depends on how the
    // events are delivered.
    QVERIFY(events.indexOf(QStringLiteral("clicked 7")) >= 0);
    QVERIFY(events.indexOf(QStringLiteral("clicked 7")) < events.indexOf(QStringLiteral("double 7")));
    QCOMPARE(refresh.count(), 1);
}

void SwitchPanelTest::pollingEmitsRefresh()
{
    SwitchPanelWidget panel;
    QSignalSpy refresh(&panel, &SwitchPanelWidget::refreshRequested);
    panel.setPollingEnabled(true);
    // wait() returns at the first signal, so 3000 ms is an upper limit and not the usual duration.
    QVERIFY(refresh.wait(3000));
    // Switching refresh off must also silence polling, although polling itself is still enabled.
    panel.setRefreshEnabled(false);
    // Counted only after the switch-off, since more than one signal may have arrived by then.
    const int seen = refresh.count();
    // The pause must be longer than the polling interval, otherwise an unchanged count would prove
    // nothing.
    QTest::qWait(2300);
    QCOMPARE(refresh.count(), seen);
}

void SwitchPanelTest::namedChildrenForOwners()
{
    SwitchPanelWidget panel;
    const auto buttons = panel.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QVERIFY(buttons.first()->text().contains(QLatin1String("Refresh")));
    // Object names are used for lookup from outside the panel, so renaming one of them breaks its
    // callers.
    auto *led = panel.findChild<QLabel *>(QStringLiteral("sysLed"));
    QVERIFY(led);
    QCOMPARE(led->text(), QStringLiteral("●"));
    // The style is compared as a whole string; even a changed blank fails here.
    QCOMPARE(led->styleSheet(), QStringLiteral("color: #ff0000; font-size: 16px;"));
    for (const char *name : {"j2Group", "j3Group", "j4Group"})
        QVERIFY(panel.findChild<QGroupBox *>(QString::fromLatin1(name)));
}

void SwitchPanelTest::flatLampColours_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("status");
    QTest::addColumn<QColor>("colour");
    // The ports cover both lamp sizes: 2 has the copper lamp, 25 and 26 the larger SFP one.
    QTest::newRow("down copper") << 2 << int(PortStatus::Down) << QColor(100, 100, 100);
    QTest::newRow("error copper") << 2 << int(PortStatus::Error) << QColor(255, 0, 0);
    QTest::newRow("disabled copper") << 2 << int(PortStatus::Disabled) << QColor(255, 165, 0);
    QTest::newRow("unknown copper") << 2 << int(PortStatus::Unknown) << QColor(80, 80, 80);
    // A status number without a colour of its own must fall back to the colour of Unknown.
    QTest::newRow("value 9 copper") << 2 << 9 << QColor(80, 80, 80);
    QTest::newRow("error sfp+") << 26 << int(PortStatus::Error) << QColor(255, 0, 0);
    QTest::newRow("down sfp") << 25 << int(PortStatus::Down) << QColor(100, 100, 100);
}

void SwitchPanelTest::flatLampColours()
{
    QFETCH(int, port);
    QFETCH(int, status);
    QFETCH(QColor, colour);
    SwitchPanelWidget panel;
    panel.updatePortStatus(port, PortStatus(status));
    PortWidget *w = tile(panel, port);
    // The chosen colour is checked first and the painted one after it, so a failure shows whether
    // the choice or the drawing is wrong.
    QCOMPARE(w->statusColor(), colour);
    // grab() paints the tile without showing it. Image pixels match widget coordinates only at a
    // device pixel ratio of 1, on which all pixel tests here rely.
    const QImage image = w->grab().toImage();
    const QPoint c = lampCentre(panel.portConfig(port).type);
    QCOMPARE(pixel(image, c), colour);
    // Flat: the same colour a little off centre.
    QCOMPARE(pixel(image, c + QPoint(2, 0)), colour);
}

void SwitchPanelTest::gradientOnlyWhenLinkIsUp()
{
    SwitchPanelWidget panel;
    // Both states mean a working link and share the same green gradient.
    for (PortStatus s : {PortStatus::Up, PortStatus::Connected}) {
        panel.updatePortStatus(2, s);
        const QImage image = tile(panel, 2)->grab().toImage();
        const QPoint c = lampCentre(PortType::Copper);
        const QColor centre = pixel(image, c);
        // Column 15 + 3 = 18 is one pixel inside the right edge of the copper lamp, which ends at
        // 19.
        const QColor edge = pixel(image, c + QPoint(3, 0));
        // The middle pixel need not lie exactly on the centre of the gradient, hence the margin of
        // 25 around 200. Red and blue must be exactly 0.
        QVERIFY2(qAbs(centre.green() - 200) <= 25 && centre.red() == 0 && centre.blue() == 0,
                 qPrintable(centre.name()));
        // A flat fill would give the same green in both places and fail here.
        QVERIFY2(edge.green() < centre.green() - 20, qPrintable(edge.name()));
    }
}

void SwitchPanelTest::unwiredPortHasVeilAndCross()
{
    SwitchPanelWidget panel;
    // Ports 2 and 3 are both copper tiles of the same size, so one can serve as the plain
    // reference for the other.
    const QImage veiled = tile(panel, 3)->grab().toImage();
    const QImage plain = tile(panel, 2)->grab().toImage();
    QCOMPARE(veiled.size(), QSize(34, 44));

    // R is the tile inset by 2; the cross runs 3 pixels inside R.
    const QRect r(2, 2, 30, 40);
    const QLineF diagonals[] = {
        QLineF(r.left() + 3, r.top() + 3, r.right() - 3, r.bottom() - 3),
        QLineF(r.right() - 3, r.top() + 3, r.left() + 3, r.bottom() - 3)};
    const QColor cross(255, 50, 50);
    for (const QLineF &line : diagonals) {
        // A quarter of the way along, clear of the crossing point and the lamp.
        const QPointF at = line.pointAt(0.3);
        bool found = false;
        // The computed point is (11.9, 14.9) on the first line and is cut to (11, 14). Rounding
        // and smoothing may move the line by a pixel, so one exact match among the nine neighbours
        // is enough. An exact match also means that the cross is painted over the veil and not
        // under it.
        for (int dx = -1; dx <= 1 && !found; ++dx) {
            for (int dy = -1; dy <= 1 && !found; ++dy)
                found = pixel(veiled, QPoint(int(at.x()) + dx, int(at.y()) + dy)) == cross;
        }
        QVERIFY2(found, qPrintable(QStringLiteral("no cross pixel near %1,%2").arg(at.x()).arg(at.y())));
    }
    // The lamp is the orange of Disabled, under the veil.
    QVERIFY(pixel(plain, lampCentre(PortType::Copper)) != pixel(veiled, lampCentre(PortType::Copper)));
    // Close to the left edge and halfway down, this point is touched by neither the lamp nor the
    // cross.
    const QPoint background(4, 20);
    QCOMPARE(pixel(plain, background), QColor(40, 40, 50));
    // The plain background adds up to 130; the veil must bring that down without shifting the
    // colour towards green.
    QVERIFY(brightness(pixel(veiled, background)) < brightness(pixel(plain, background)));
    QVERIFY(pixel(veiled, background).red() >= pixel(veiled, background).green());
}

// The SFP labels fit their tiles, and the cage drawing stays below them: nothing of the
// cage's colour where the label is drawn, and the label's white inside the tile.
void SwitchPanelTest::sfpLabelsStayClearOfTheCage()
{
    SwitchPanelWidget panel;
    for (int port = 25; port <= 27; ++port) {
        PortWidget *w = tile(panel, port);
        const QRect r = w->rect().adjusted(2, 2, -2, -2);
        const QString label = QStringLiteral("SFP%1").arg(port - 24);
        // The second argument is the last row of the lamp: it starts 4 below the top of the inset
        // tile and is 10 high, so 2 + 4 + 10 - 1 = 15. The layout places the label from there.
        const PortWidget::SfpLayout l = PortWidget::sfpLayout(r, r.top() + 4 + 10 - 1, w->font(), label);
        QFont f = w->font();
        // Size and weight must be those of the drawn label, or the measured text would differ from
        // the painted one.
        f.setPointSize(l.labelPointSize);
        f.setWeight(QFont::Bold);
        // The text may come out larger than the rectangle it is aligned in, so it is the measured
        // box that gets compared with the tile and the cage.
        const QRect text = QFontMetrics(f).boundingRect(l.label, Qt::AlignHCenter | Qt::AlignTop, label);
        const QByteArray where = label.toLatin1();
        QVERIFY2(r.contains(text), where.constData());
        // From top to bottom come label, cage and sub-label. QRect edges are inclusive, so the
        // strict comparison means that no pixel row is shared.
        QVERIFY2(text.bottom() < l.cage.top(), where.constData());
        QVERIFY2(l.cage.bottom() < l.subLabel.top(), where.constData());
        QVERIFY2(r.contains(l.cage) && r.contains(l.subLabel), where.constData());

        const QImage image = w->grab().toImage();
        int white = 0, cage = 0;
        for (int y = l.label.top(); y <= l.label.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A comparison adds 0 or 1. Only exact colours count, so smoothed edge pixels are
                // ignored.
                white += c == QColor(Qt::white);
                cage += c == QColor(200, 200, 100);
            }
        }
        // Without this check a label that was never painted would pass, as there would be no cage
        // colour in its rows either.
        QVERIFY2(white > 10, where.constData());
        QCOMPARE(cage, 0);
    }
}

void SwitchPanelTest::tooltipTexts()
{
    SwitchPanelWidget panel;
    QCOMPARE(hoverTooltip(tile(panel, 1)),
             QStringLiteral("<b>Port 1</b><br><b style='color:#ff9800'>Drovane: P1 (J2)</b>"
                            "<br>Cisco: Gi1/8<br>Status: Down<br>Speed: Auto<br>VLAN: 1"
                            "<br>Mode: access<br>TX: 0 B<br>RX: 0 B"));
    // For the unwired port the notice replaces the interface, status, speed and traffic lines
    // altogether.
    QCOMPARE(hoverTooltip(tile(panel, 3)),
             QStringLiteral("<b>Port 3</b><br><b style='color:#ff9800'>Drovane: P3 (J2)</b>"
                            "<br><b style='color:#ff3333'>NOT CONNECTED</b>"
                            "<br>This port is not physically connected<br>in the Drovane product."));

    // The tooltip is rebuilt from the record as it is when the pointer enters.
    PortConfig c = panel.portConfig(27);
    c.status = PortStatus::Connected;
    // A speed index without a name is shown as "Auto" and must not fail.
    c.speed = 7;
    c.txBytes = 1536;
    // 3 * 2^20 bytes is 3145728, which is shown as 3.0 MB.
    c.rxBytes = quint64(3) << 20;
    panel.setPortConfig(27, c);
    QCOMPARE(hoverTooltip(tile(panel, 27)),
             QStringLiteral("<b>Port 27</b><br><b style='color:#ff9800'>Drovane: SFP3 10Gig (J4)</b>"
                            "<br>Cisco: Te1/2<br>Status: Connected<br>Speed: Auto<br>VLAN: 1"
                            "<br>Mode: trunk<br>TX: 1.5 KB<br>RX: 3.0 MB"));

    c = panel.portConfig(5);
    // Label and connector in the tooltip are looked up by interface name. The record still holds
    // the label P5, yet an interface outside the table gives "Unknown (N/A)".
    c.interfaceName = QStringLiteral("Port-channel1");
    panel.setPortConfig(5, c);
    QVERIFY(hoverTooltip(tile(panel, 5))
                .startsWith(QStringLiteral("<b>Port 5</b><br><b style='color:#ff9800'>Drovane: "
                                           "Unknown (N/A)</b><br>Cisco: Port-channel1<br>")));

    // A fresh tile, outside any panel.
    PortWidget lone(9, PortType::Copper);
    QVERIFY(hoverTooltip(&lone).contains(QLatin1String("<br>Status: Unknown<br>Speed: Auto<br>")));
    QCOMPARE(lone.statusColor(), QColor(80, 80, 80));
}

void SwitchPanelTest::tooltipEscapesSwitchText_data()
{
    QTest::addColumn<QString>("vlan");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("vlan markup") << "<b>x</b>" << "access"
                                 << "VLAN: &lt;b&gt;x&lt;/b&gt;<br>Mode: access<br>TX: 0 B<br>RX: 0 B";
    QTest::newRow("mode markup") << "1" << "<b>x</b>"
                                 << "VLAN: 1<br>Mode: &lt;b&gt;x&lt;/b&gt;<br>TX: 0 B<br>RX: 0 B";
    // Both values look like QString::arg() placeholders and must survive the building of the text,
    // while the ampersand is still escaped.
    QTest::newRow("placeholder text") << "%10" << "%1 & co"
                                      << "VLAN: %10<br>Mode: %1 &amp; co<br>TX: 0 B<br>RX: 0 B";
}

void SwitchPanelTest::tooltipEscapesSwitchText()
{
    QFETCH(QString, vlan);
    QFETCH(QString, mode);
    QFETCH(QString, expectedTail);
    SwitchPanelWidget panel;
    PortConfig c = panel.portConfig(1);
    c.vlan = vlan;
    c.mode = mode;
    panel.setPortConfig(1, c);
    const QString tip = hoverTooltip(tile(panel, 1));
    // The end of the tooltip holds the two foreign values and the lines after them; together with
    // the check of the start this shows that no value slipped into another place.
    QVERIFY2(tip.endsWith(expectedTail), qPrintable(tip));
    QVERIFY(tip.startsWith(QStringLiteral("<b>Port 1</b><br>")));
}

void SwitchPanelTest::samplePanelIsFilled()
{
    // The function returns a bare pointer, and the unique_ptr takes over deleting the panel.
    std::unique_ptr<SwitchPanelWidget> panel(kestrune::testkit::createSamplePanel());
    QCOMPARE(valueLabel(*panel, QStringLiteral("Hostname:"))->text(), QStringLiteral("DRV-LINE4-SW01"));
    QCOMPARE(valueLabel(*panel, QStringLiteral("Ports:"))->text(), QStringLiteral("9/27 active"));
    QCOMPARE(valueLabel(*panel, QStringLiteral("WAN Port:"))->text(), QStringLiteral("25"));
    // Orange implies that the sample temperature lies above 55 and not above 65.
    QCOMPARE(valueLabel(*panel, QStringLiteral("Temperature:"))->styleSheet(),
             QStringLiteral("color: orange;"));
    QCOMPARE(panel->portConfig(6).status, PortStatus::Error);
    // The panel is never shown, so it gets its size here before it is painted.
    panel->resize(panel->sizeHint());
    const QImage shot = panel->grab().toImage();
    QVERIFY(!shot.isNull());
    // The picture is written only if this variable holds a path; unset or empty, the test leaves
    // no file behind. QImage picks the format from the file suffix, so an unknown suffix makes the
    // save, and with it the test, fail.
    const QString out = qEnvironmentVariable("KESTRUNE_PANEL_SHOT");
    if (!out.isEmpty())
        QVERIFY(shot.save(out));
}

KESTRUNE_TEST_MAIN(SwitchPanelTest)
#include "tst_switchpanel.moc"
