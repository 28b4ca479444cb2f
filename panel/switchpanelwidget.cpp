/*
 * Builds the picture of the switch front with its port tiles, legend and information groups, and
 * keeps it in step with the records it is given. setupUi makes the frames, groups and labels, and
 * createPortWidgets then finds the connector groups by object name and fills them with tiles. Each
 * port's record is held both in portConfigs and in its tile, so the setters write to both. Text
 * about the switch flows from info through updateSwitchInfoDisplay into the labels. Clicks on
 * tiles, the refresh button and the poll timer leave as signals, and the owner is expected to
 * answer by calling the setters.
 */
#include "switchpanelwidget.h"

#include "common/pictures.h"
#include "panel/paneltext.h"
#include "panel/portwidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The title sits in the group's margin, below the border; the 18-pixel bottom margin is the room
// it needs. Shortening that margin makes the title run into the frame.
const char *const kConnectorGroupStyle =
    "QGroupBox {   border: 2px solid #555555; border-radius: 8px;   margin-bottom: 18px; "
    "padding: 6px;   background-color: #1a1a2a; } QGroupBox::title {   subcontrol-origin: "
    "margin; subcontrol-position: bottom center;   padding: 0 8px;   font-weight: bold; "
    "font-size: 12px; color: #00bceb; }";

// For a label that needs a style sheet of its own; the other fixed chassis texts go through
// plainLabel.
QLabel *styledLabel(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

QColor colour(const char *hex)
{
    return QColor(QLatin1String(hex));
}

// How a chassis label looks, set as font and palette rather than as a style sheet: each sheet
// on the chassis adds to the style-sheet work of the widgets polished there.
struct LabelLook
{
    int pixelSize;
    QColor colour;
    // The defaults from here on mean "leave the label's own font as it is", so a look can be given
    // with just a size and a colour.
    bool bold = false;
    QStringList families = {};
    qreal letterSpacing = 0;
};

QLabel *plainLabel(const QString &text, const LabelLook &look, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Starts from the font the label already has, so the family, weight and spacing that the look
    // leaves out stay as inherited.
    QFont font = label->font();
    font.setPixelSize(look.pixelSize);
    if (look.bold)
        font.setBold(true);
    if (!look.families.isEmpty())
        font.setFamilies(look.families);
    if (look.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, look.letterSpacing);
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel paints its text in the WindowText role, so this alone colours it.
    palette.setColor(QPalette::WindowText, look.colour);
    label->setPalette(palette);
    return label;
}

// The information groups get their bold titles without a style sheet, which would send every
// label in them through the costly style-sheet style at start-up: the group's font is bold, its
// labels set their own weight and colour, and this style centres the title in its box as the
// style-sheet style does, so the look is the same.
class InfoGroupStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // Paints a titled group box in two steps: the base style draws the frame, then the title is
    // drawn here, centred in its box. Other controls and boxes without a title go to the base
    // style untouched.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !group || group->text.isEmpty()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionGroupBox frame(*group);
        // Taken out of the copy, or the base style would draw the title as well and it would
        // appear twice, in two positions.
        frame.subControls &= ~SC_GroupBoxLabel;
        QProxyStyle::drawComplexControl(control, &frame, painter, widget);
        // The option can ask for the frame alone; then no title may be painted.
        if (!(group->subControls & SC_GroupBoxLabel))
            return;
        int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
        // Where the style does not underline shortcuts, the underline is hidden, but the ampersand
        // is still taken as a shortcut mark and not as text.
        if (!styleHint(SH_UnderlineShortcut, option, widget))
            alignment |= Qt::TextHideMnemonic;
        QPalette palette = group->palette;
        // A text colour set in the option overrides the palette's; an invalid one means that none
        // was set.
        if (group->textColor.isValid())
            palette.setColor(QPalette::WindowText, group->textColor);
        // The title box as wide as the text and a space, and as high as a line, if that is more.
        QRect title = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        const QFontMetrics &metrics = group->fontMetrics;
        title.setSize(title.size().expandedTo(
            QSize(metrics.size(Qt::TextShowMnemonic, group->text + QLatin1Char(' ')).width(),
                  metrics.height())));
        drawItemText(painter, title, alignment, palette, group->state & State_Enabled, group->text,
                     QPalette::WindowText);
    }
};

// One style object serves all information groups. QWidget::setStyle does not take ownership, so
// the application object is made its parent and deletes it. The QPointer turns null at that
// moment, so a later call makes a new style instead of returning a dangling one.
QStyle *infoGroupStyle()
{
    static QPointer<InfoGroupStyle> style;
    if (!style) {
        style = new InfoGroupStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void setBold(QWidget *w, bool bold)
{
    QFont font = w->font();
    font.setBold(bold);
    w->setFont(font);
}

// How a value label stands out.
struct ValueLook
{
    bool bold = false;
    // Null keeps the colour the label inherits.
    const char *colour = nullptr;
};

// Value labels show switch-supplied text, which must never render as markup.
QLabel *valueLabel(QGridLayout *grid, int row, const QString &caption, ValueLook look = {})
{
    // The grid must already be installed on its group box, as makeGroup does, because the new
    // labels take their parent from it.
    QWidget *group = grid->parentWidget();
    auto *captionLabel = new QLabel(caption, group);
    // The group's bold font is handed down to its children, so normal weight has to be set
    // explicitly on the caption, and on the value label below.
    setBold(captionLabel, false);
    grid->addWidget(captionLabel, row, 0);
    auto *label = new QLabel(QStringLiteral("-"), group);
    label->setTextFormat(Qt::PlainText);
    setBold(label, look.bold);
    if (look.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(QLatin1String(look.colour)));
        label->setPalette(palette);
    }
    grid->addWidget(label, row, 1);
    return label;
}

// Made without a parent: a group box works out its frame from the port panel's style sheet
// only when it is moved under the panel afterwards.
QGroupBox *connectorGroup(const QString &title, const QString &objectName)
{
    auto *group = new QGroupBox(title);
    // createPortWidgets looks the group up by this name.
    group->setObjectName(objectName);
    return group;
}

// Text and sheet come from the same reading, so each call also replaces the look left by the
// reading before it.
void applyReading(QLabel *label, const PanelReading &r)
{
    label->setText(r.text);
    label->setStyleSheet(r.styleSheet);
}

} // namespace

SwitchPanelWidget::SwitchPanelWidget(QWidget *parent) : QWidget(parent)
{
    // The timer is only created here and stays idle until setPollingEnabled(true). The order that
    // follows matters: createPortWidgets needs the groups from setupUi, and
    // updateSwitchInfoDisplay needs the labels from setupUi and the port records from
    // createPortWidgets.
    pollTimer = new QTimer(this);
    setupUi();
    createPortWidgets();
    connect(pollTimer, &QTimer::timeout, this, &SwitchPanelWidget::onPollTimer);
    info = SwitchInfo();
    updateSwitchInfoDisplay();
}

// A number without a record gives a default-built PortConfig, and nothing is added to the map.
PortConfig SwitchPanelWidget::portConfig(int portNumber) const
{
    return portConfigs.value(portNumber, PortConfig());
}

// Stores the record and passes it to the tile, if the number has one. The WAN and LAN texts are
// not rebuilt here; they follow at the next setSwitchInfo, so set the port records first and the
// switch info after them.
void SwitchPanelWidget::setPortConfig(int portNumber, const PortConfig &config)
{
    portConfigs[portNumber] = config;
    if (PortWidget *tile = portWidgets.value(portNumber))
        tile->setConfig(config);
}

void SwitchPanelWidget::updatePortStatus(int portNumber, PortStatus status)
{
    // Looked up with find, because operator[] would add an empty record for an unknown number. The
    // tile has its own copy of the record and is told separately.
    auto it = portConfigs.find(portNumber);
    if (it != portConfigs.end())
        it->status = status;
    if (PortWidget *tile = portWidgets.value(portNumber))
        tile->setStatus(status);
}

// Rewrites every information label, including the WAN and LAN texts, which come from the port
// records and not from switchInfo.
void SwitchPanelWidget::setSwitchInfo(const SwitchInfo &switchInfo)
{
    info = switchInfo;
    updateSwitchInfoDisplay();
}

void SwitchPanelWidget::setPollingEnabled(bool enabled)
{
    // The first refresh comes 2 seconds after the start, not at once. Calling this with true while
    // the timer runs starts the 2 seconds again.
    if (enabled)
        pollTimer->start(2000);
    else
        pollTimer->stop();
}

// Acts on the poll timer alone; the refresh button works on as before.
void SwitchPanelWidget::setRefreshEnabled(bool enabled)
{
    setPollingEnabled(enabled);
}

// Sends the same signal as the refresh button, so a receiver handles both in one place and cannot
// tell them apart.
void SwitchPanelWidget::onPollTimer()
{
    emit refreshRequested();
}

// Builds the chassis from top to bottom (header, port panel, legend) and then the row of
// information groups. The connector groups are left empty here.
void SwitchPanelWidget::setupUi()
{
    // Every widget is made with its final parent, and a parent gets its style sheet before
    // its children get theirs: a sheet set above styled children, or a styled widget moved
    // under a styled parent, makes the style engine do the children over again.
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(10);

    auto *chassis = new QFrame(this);
    // The sheet below selects by this name, so the gradient and border stay on the chassis and do
    // not reach the other frames inside it.
    chassis->setObjectName(QStringLiteral("chassisFrame"));
    chassis->setFrameStyle(QFrame::Box | QFrame::Raised);
    chassis->setStyleSheet(QStringLiteral(
        "QFrame#chassisFrame {   background: qlineargradient(x1:0, y1:0, x2:0, y2:1,     "
        "stop:0 #3a3a4a, stop:0.5 #2a2a3a, stop:1 #1a1a2a);   border: 2px solid #555;   "
        "border-radius: 8px; }"));
    auto *chassisLayout = new QVBoxLayout(chassis);
    // createLegendItem makes its items under this widget, so it must be set before the legend
    // loop.
    m_legendParent = chassis;

    // Header row.
    auto *header = new QHBoxLayout;
    auto *brand = new QFrame(chassis);
    // QLabel is a QFrame too, so this rule also keeps the labels inside the brand free of
    // background and border.
    brand->setStyleSheet(QStringLiteral("QFrame {   background: transparent;   border: none; }"));
    auto *brandLayout = new QHBoxLayout(brand);
    brandLayout->setContentsMargins(0, 0, 0, 0);
    brandLayout->setSpacing(12);
    brandLayout->addWidget(plainLabel(
        QStringLiteral("CISCO"),
        {18, colour("#00bceb"), true,
         {QStringLiteral("Arial Black"), QStringLiteral("Arial"), QStringLiteral("sans-serif")}, 2},
        brand));
    auto *brandLine = new QFrame(brand);
    brandLine->setFrameShape(QFrame::VLine);
    brandLine->setStyleSheet(QStringLiteral("background-color: #555; max-width: 2px;"));
    brandLine->setFixedWidth(2);
    brandLayout->addWidget(brandLine);
    auto *icon = new QLabel(brand);
    icon->setPixmap(Pictures::scaled(Pictures::iconPath(), Pictures::PanelIconSize));
    brandLayout->addWidget(icon);
    brandLayout->addWidget(plainLabel(
        QStringLiteral("Drovane"),
        {16, colour("#ffffff"), true, {QStringLiteral("Arial"), QStringLiteral("sans-serif")}},
        brand));
    header->addWidget(brand);
    header->addSpacing(15);
    header->addWidget(plainLabel(QStringLiteral("Catalyst IE3300-24T2S Rugged Series"),
                                 {14, colour("#aaa")}, chassis));
    // Takes up the spare width, which pushes the lamp and the refresh button to the right edge.
    header->addStretch();
    header->addWidget(plainLabel(QStringLiteral("SYS"), {10, colour("#888")}, chassis));
    auto *sysLed = styledLabel(QStringLiteral("●"), "color: #ff0000; font-size: 16px;", chassis);
    sysLed->setObjectName(QStringLiteral("sysLed"));
    header->addWidget(sysLed);
    header->addSpacing(15);
    refreshButton = new QPushButton(QStringLiteral("⟳ Refresh Status"), chassis);
    refreshButton->setStyleSheet(QStringLiteral(
        "QPushButton {   background-color: #00bceb;   color: white;   border: none;   "
        "border-radius: 4px;   padding: 5px 12px;   font-weight: bold;   font-size: 11px; } "
        "QPushButton:hover { background-color: #00d4ff; } QPushButton:pressed { "
        "background-color: #0099cc; }"));
    refreshButton->setToolTip(QStringLiteral("Refresh switch status and port information (F5)"));
    // Signal joined to signal: a click leaves the panel directly as refreshRequested.
    connect(refreshButton, &QPushButton::clicked, this, &SwitchPanelWidget::refreshRequested);
    header->addWidget(refreshButton);
    chassisLayout->addLayout(header);

    // Port frame with the three connector groups.
    auto *portPanel = new QFrame(chassis);
    portPanel->setObjectName(QStringLiteral("portPanel"));
    // One sheet for the panel and its connector groups: a sheet of their own on each group adds
    // to the style-sheet work of every port in it.
    portPanel->setStyleSheet(QStringLiteral(
        "QFrame#portPanel { background-color: #1a1a2a; border: 1px solid #444; "
        "border-radius: 4px; }") + QLatin1String(kConnectorGroupStyle));
    auto *portLayout = new QHBoxLayout(portPanel);
    portLayout->setContentsMargins(10, 10, 10, 10);
    portLayout->setSpacing(8);
    for (const char *name : {"J2", "J3"}) {
        // "J2" gives the object name "j2Group", which createPortWidgets searches for; change the
        // two together.
        QGroupBox *group = connectorGroup(QString::fromLatin1(name),
                                          QString::fromLatin1(name).toLower() + QLatin1String("Group"));
        auto *grid = new QGridLayout(group);
        grid->setSpacing(3);
        grid->setContentsMargins(6, 6, 6, 6);
        portLayout->addWidget(group);
    }
    QGroupBox *j4 = connectorGroup(QStringLiteral("J4"), QStringLiteral("j4Group"));
    // Has to be a QHBoxLayout: createPortWidgets casts to that type and makes no tiles at all if
    // the cast fails. J2 and J3 need their grids for the same reason.
    auto *j4Layout = new QHBoxLayout(j4);
    j4Layout->setSpacing(5);
    j4Layout->setContentsMargins(6, 6, 6, 6);
    portLayout->addWidget(j4);
    auto *conLine = new QFrame(portPanel);
    conLine->setFrameShape(QFrame::VLine);
    conLine->setStyleSheet(QStringLiteral("background-color: #555;"));
    conLine->setFixedWidth(2);
    portLayout->addWidget(conLine);
    portLayout->addWidget(plainLabel(QStringLiteral("CON"), {9, colour("#888")}, portPanel));
    chassisLayout->addWidget(portPanel);

    // Legend row.
    auto *legend = new QHBoxLayout;
    // These repeat the colours PortWidget paints with and must be changed along with them: #00c800
    // is its (0, 200, 0), #646464 its (100, 100, 100), #ffa500 its (255, 165, 0), and #ff3232 the
    // (255, 50, 50) of the cross.
    const struct { const char *symbol, *colour, *text; } legendItems[] = {
        { "●", "#00c800", "Up/Connected" }, { "●", "#646464", "Down" },
        { "●", "#ff0000", "Error" },        { "●", "#ffa500", "Disabled" },
        { "✕", "#ff3232", "Not Connected" },
    };
    for (const auto &item : legendItems) {
        // The symbols lie outside Latin-1 and need fromUtf8; the colours and texts are plain
        // ASCII.
        QWidget *w = createLegendItem(QString::fromUtf8(item.symbol), QLatin1String(item.colour),
                                      QLatin1String(item.text));
        legend->addWidget(w);
    }
    legend->addStretch();
    legend->addWidget(plainLabel(QStringLiteral("Double-click port to configure"),
                                 {10, colour("#888")}, chassis));
    chassisLayout->addLayout(legend);
    mainLayout->addWidget(chassis);

    // Information block.
    auto *infoRow = new QHBoxLayout;
    // Attached before any group is added, so that addWidget can make this panel the group's parent
    // straight away.
    mainLayout->addLayout(infoRow);
    auto makeGroup = [infoRow](const QString &title) {
        auto *group = new QGroupBox(title);
        group->setStyle(infoGroupStyle());
        // Set before valueLabel adds the labels, each of which then chooses its own weight.
        setBold(group, true);
        infoRow->addWidget(group);
        return new QGridLayout(group);
    };
    QGridLayout *sys = makeGroup(QStringLiteral("System Information"));
    hostnameLabel = valueLabel(sys, 0, QStringLiteral("Hostname:"), {true, "#00bceb"});
    modelLabel = valueLabel(sys, 1, QStringLiteral("Model:"));
    serialLabel = valueLabel(sys, 2, QStringLiteral("Serial:"));
    unitSerialLabel = valueLabel(sys, 3, QStringLiteral("Drovane S/N:"), {true, "#f39c12"});
    iosVersionLabel = valueLabel(sys, 4, QStringLiteral("IOS Version:"));
    uptimeLabel = valueLabel(sys, 5, QStringLiteral("Uptime:"));

    QGridLayout *net = makeGroup(QStringLiteral("Network Settings"));
    managementIpLabel = valueLabel(net, 0, QStringLiteral("Management IP:"), {true, nullptr});
    gatewayLabel = valueLabel(net, 1, QStringLiteral("Default Gateway:"));
    // The same red and blue as the WAN and LAN texts on the SFP tiles: #ff6464 is (255, 100, 100)
    // and #64c8ff is (100, 200, 255).
    wanLabel = valueLabel(net, 2, QStringLiteral("WAN Port:"), {false, "#ff6464"});
    lanLabel = valueLabel(net, 3, QStringLiteral("LAN Ports:"), {false, "#64c8ff"});

    QGridLayout *health = makeGroup(QStringLiteral("System Health"));
    // The first three values get no look here, because applyReading gives them a style sheet with
    // every update.
    cpuLabel = valueLabel(health, 0, QStringLiteral("CPU Usage:"));
    memoryLabel = valueLabel(health, 1, QStringLiteral("Memory:"));
    temperatureLabel = valueLabel(health, 2, QStringLiteral("Temperature:"));
    powerLabel = valueLabel(health, 3, QStringLiteral("Power:"));
    portsLabel = valueLabel(health, 4, QStringLiteral("Ports:"));
}

// Returns one symbol and its text side by side as a child of the chassis; the caller places it in
// the legend row.
QWidget *SwitchPanelWidget::createLegendItem(const QString &symbol, const QString &color,
                                             const QString &description)
{
    auto *item = new QWidget(m_legendParent);
    auto *layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(plainLabel(symbol, {12, QColor(color)}, item));
    layout->addWidget(plainLabel(description, {10, colour("#888")}, item));
    return item;
}

// Makes the tiles and the starting records together. If a group or its layout is not found, it
// returns before making either, and both maps stay empty.
void SwitchPanelWidget::createPortWidgets()
{
    auto *j2 = findChild<QGroupBox *>(QStringLiteral("j2Group"));
    auto *j3 = findChild<QGroupBox *>(QStringLiteral("j3Group"));
    auto *j4 = findChild<QGroupBox *>(QStringLiteral("j4Group"));
    if (!j2 || !j3 || !j4)
        return;
    auto *j2Grid = qobject_cast<QGridLayout *>(j2->layout());
    auto *j3Grid = qobject_cast<QGridLayout *>(j3->layout());
    auto *j4Row = qobject_cast<QHBoxLayout *>(j4->layout());
    if (!j2Grid || !j3Grid || !j4Row)
        return;

    for (int port = 1; port <= kPanelPortCount; ++port) {
        // The record decides the tile's type, which is fixed from then on, so it has to be fetched
        // before the tile is made.
        const PortConfig record = panelPortRecord(port);
        // Made inside its connector group, where the layout puts it anyway.
        auto *tile = new PortWidget(port, record.type, port <= 12 ? j2 : port <= 24 ? j3 : j4);
        // Port 1 has i = 0 and goes to row 0, column 0; port 2 goes to row 1, column 0; port 12
        // has i = 11 and goes to row 1, column 5. Port 13 starts again at i = 0 in the J3 grid.
        if (port <= 24) {
            // Odd ports on the top row, even ports below, as on the faceplate.
            const int i = (port - 1) % 12;
            (port <= 12 ? j2Grid : j3Grid)->addWidget(tile, i % 2, i / 2);
        } else {
            // Ports from 25 up stand side by side in J4 in the order of their numbers.
            j4Row->addWidget(tile);
        }
        portWidgets.insert(port, tile);
        portConfigs.insert(port, record);
        // Replaces the placeholder record the tile's constructor filled in, so tile and map start
        // out equal.
        tile->setConfig(record);
        // Passed on signal to signal, port number included, so users of the panel need not know
        // the tiles.
        connect(tile, &PortWidget::clicked, this, &SwitchPanelWidget::portClicked);
        connect(tile, &PortWidget::doubleClicked, this, &SwitchPanelWidget::portDoubleClicked);
    }
}

// Writes all labels anew from info and portConfigs, without checking what changed, so it can be
// called at any time once setupUi has run.
void SwitchPanelWidget::updateSwitchInfoDisplay()
{
    hostnameLabel->setText(textOrNotRead(info.hostname));
    modelLabel->setText(textOrNotRead(info.model));
    serialLabel->setText(textOrNotRead(info.serialNumber));
    unitSerialLabel->setText(textOrNotRead(info.unitSerial));
    iosVersionLabel->setText(textOrNotRead(info.iosVersion));
    uptimeLabel->setText(textOrNotRead(info.uptime));
    managementIpLabel->setText(textOrNotRead(info.managementIp));
    gatewayLabel->setText(textOrNotRead(info.defaultGateway));
    applyReading(cpuLabel, cpuReading(info.cpuUsage));
    applyReading(memoryLabel, memoryReading(info.memoryUsage));
    applyReading(temperatureLabel, temperatureReading(info.temperature));
    powerLabel->setText(textOrNotRead(info.powerStatus));
    // Both numbers come from info and are not counted from the tiles: 5 active of 26 shows as
    // "5/26 active".
    portsLabel->setText(QStringLiteral("%1/%2 active").arg(info.activePorts).arg(info.totalPorts));
    wanLabel->setText(wanPortsText(portConfigs));
    lanLabel->setText(lanPortsText(portConfigs));
}
