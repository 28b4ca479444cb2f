/*
 * Paints one port as a small fixed-size tile and reports left presses and double clicks by port
 * number. The picture depends on the stored record, the hover flag, and the port type fixed at
 * construction. Setters and the enter and leave handlers change that state and call update(),
 * which queues a repaint instead of painting at once. paintEvent works from back to front, and for
 * SFP tiles it takes its positions from sfpLayout, which uses nothing but its arguments.
 */
#include "portwidget.h"

#include "panel/paneltext.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace {

bool isSfpKind(PortType type)
{
    return type == PortType::Sfp || type == PortType::SfpPlus;
}

} // namespace

// Works from both ends: the sub label is pinned to the bottom edge, while the label and the cage
// are stacked down from the lamp. The label size is what gives way when the space between them is
// short.
PortWidget::SfpLayout PortWidget::sfpLayout(const QRect &inner, int lampBottom,
                                            const QFont &base, const QString &label)
{
    SfpLayout l;
    QFont sub = base;
    sub.setPointSize(5);
    sub.setWeight(QFont::Bold);
    const int subHeight = QFontMetrics(sub).height();
    // QRect::bottom() is top + height - 1, hence the + 1. With the bottom at 47 and a height of 8,
    // the box covers rows 40 to 47.
    l.subLabel = QRect(inner.left(), inner.bottom() - subHeight + 1, inner.width(), subHeight);

    constexpr int kCageHeight = 6;
    // Tries the largest size first and stops at the first that fits. The results are stored before
    // the test, so if no size passes, the values for 5 points are returned.
    for (int size = 9; size >= 5; --size) {
        QFont f = base;
        f.setPointSize(size);
        f.setWeight(QFont::Bold);
        const QFontMetrics fm(f);
        l.labelPointSize = size;
        l.label = QRect(inner.left(), lampBottom + 2, inner.width(), fm.height());
        // For a lamp ending at row 15 and a font height of 12, the label covers rows 17 to 28 and
        // the cage 30 to 36.
        l.cage = QRect(QPoint(inner.left() + 5, l.label.bottom() + 2),
                       QPoint(inner.right() - 5, l.label.bottom() + 2 + kCageHeight));
        const bool fitsAcross = fm.horizontalAdvance(label) <= inner.width() - 2;
        if (fitsAcross && l.cage.bottom() < l.subLabel.top())
            break;
    }
    return l;
}

PortWidget::PortWidget(int portNumber, PortType portType, QWidget *parent)
    : QWidget(parent), portNumber(portNumber), portType(portType)
{
    if (isSfpKind(portType))
        setFixedSize(40, 50);
    else
        setFixedSize(34, 44);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);

    // Gives the tile a complete record to paint and show in its tooltip before setConfig is
    // called.
    config.portNumber = portNumber;
    config.type = portType;
    config.status = PortStatus::Unknown;
    config.speed = 4;
    config.vlan = QStringLiteral("1");
    config.mode = QStringLiteral("access");
    config.isLan = true;
}

void PortWidget::setStatus(PortStatus status)
{
    config.status = status;
    update();
}

// Replaces the whole record, but the tile's own number and type stay as constructed. Its size,
// shape and click signals therefore do not follow the new record's values.
void PortWidget::setConfig(const PortConfig &newConfig)
{
    config = newConfig;
    update();
}

// There is no default label, so a compiler can warn when a new status is not handled. Unknown and
// any value outside the enum end at the dark grey below.
QColor PortWidget::statusColor() const
{
    switch (config.status) {
    case PortStatus::Down: return QColor(100, 100, 100);
    case PortStatus::Up:
    case PortStatus::Connected: return QColor(0, 200, 0);
    case PortStatus::Error: return QColor(255, 0, 0);
    case PortStatus::Disabled: return QColor(255, 165, 0);
    case PortStatus::Unknown: break;
    }
    return QColor(80, 80, 80);
}

// Reports on press, not release, so a double click emits clicked first and doubleClicked after it.
void PortWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(portNumber);
    QWidget::mousePressEvent(event);
}

void PortWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Not handed on: QWidget's handler takes it for a further press, whose click would
    // replace what the double click just showed (its refusal, or the result of its dialog).
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(portNumber);
    event->accept();
}

void PortWidget::enterEvent(QEnterEvent *event)
{
    hovered = true;
    update();
    // Built on entry, so it shows the record of that moment. A change while the pointer rests here
    // appears at the next entry.
    setToolTip(portTooltipHtml(portNumber, config));
    QWidget::enterEvent(event);
}

void PortWidget::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void PortWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The margin of 2 turns a 34 by 44 tile into columns 2 to 31 and rows 2 to 41.
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const int cx = (r.left() + r.right()) / 2;
    const bool sfp = isSfpKind(portType);
    const int d = sfp ? 10 : 8;

    p.fillRect(r, hovered ? QColor(60, 60, 70) : QColor(40, 40, 50));
    p.setPen(QPen(QColor(100, 100, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);

    // Lamp; its brush stays set, so the jack and cage below are filled with it too.
    const QRect lamp(cx - d / 2, r.top() + 4, d, d);
    const QColor lampColor = statusColor();
    if (config.status == PortStatus::Up || config.status == PortStatus::Connected) {
        // The radius is the lamp's full diameter, so the lamp's rim lies halfway along the
        // gradient and never reaches the darkest colour.
        QRadialGradient g(lamp.center(), d);
        g.setColorAt(0, lampColor);
        g.setColorAt(1, lampColor.darker(200));
        p.setBrush(g);
    } else {
        p.setBrush(lampColor);
    }
    p.setPen(Qt::NoPen);
    p.drawEllipse(lamp);

    const QString label = portTileLabel(portNumber, portType, config);
    QFont f = p.font();
    f.setWeight(QFont::Bold);
    p.setPen(Qt::white);

    if (sfp) {
        const SfpLayout l = sfpLayout(r, lamp.bottom(), f, label);
        f.setPointSize(l.labelPointSize);
        p.setFont(f);
        p.drawText(l.label, Qt::AlignHCenter | Qt::AlignTop, label);

        f.setPointSize(5);
        p.setFont(f);
        QString sub;
        QColor subColor;
        // The order sets the priority: an i-BTN panel label wins over the WAN flag, and LAN is the
        // fallback.
        if (config.panelLabel.contains(QLatin1String("i-BTN"))) {
            sub = QStringLiteral("I-BTN");
            subColor = QColor(255, 200, 50);
        } else if (config.isWan) {
            sub = QStringLiteral("WAN");
            subColor = QColor(255, 100, 100);
        } else {
            sub = QStringLiteral("LAN");
            subColor = QColor(100, 200, 255);
        }
        p.setPen(subColor);
        p.drawText(l.subLabel, Qt::AlignHCenter | Qt::AlignBottom, sub);

        p.setPen(QColor(200, 200, 100));
        p.drawRect(l.cage);
        const int mid = (l.cage.left() + l.cage.right()) / 2;
        p.drawLine(mid, l.cage.top(), mid, l.cage.bottom());
    } else {
        f.setPointSize(7);
        p.setFont(f);
        QRect labelRect = r;
        // With the frame top at 2 and a lamp of 8, the text starts at row 15, two below the lamp's
        // last row, 13.
        labelRect.setTop(r.top() + d + 5);
        p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, label);

        p.setPen(QColor(140, 140, 160));
        const QRect jack(QPoint(r.left() + 3, r.top() + 26), QPoint(r.right() - 3, r.top() + 33));
        p.drawRect(jack);
        // Integer division: (31 - 5 - 2) / 5 gives 4, and with the jack's left edge at 5 the
        // contacts stand at columns 9, 13, 17 and 21.
        const int step = (r.right() - 5 - r.left()) / 5;
        for (int k = 1; k <= 4; ++k) {
            const int x = jack.left() + k * step;
            p.drawLine(x, r.top() + 28, x, r.top() + 31);
        }
        const int mid = (jack.left() + jack.right()) / 2;
        p.drawRect(QRect(QPoint(mid - 4, jack.bottom() + 1), QPoint(mid + 3, jack.bottom() + 2)));
    }

    // Comes last so that the tint and cross lie over the finished tile. Opacity applies to
    // everything drawn after it is set, so it returns to 1.0 before the cross.
    if (config.notConnected) {
        p.setOpacity(0.4);
        p.fillRect(r, QColor(40, 0, 0));
        p.setOpacity(1.0);
        p.setPen(QPen(QColor(255, 50, 50), 2));
        p.drawLine(r.left() + 3, r.top() + 3, r.right() - 3, r.bottom() - 3);
        p.drawLine(r.right() - 3, r.top() + 3, r.left() + 3, r.bottom() - 3);
    }
}
