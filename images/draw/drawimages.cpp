// Draws the program's two pictures: the application icon and the front view of the Drovane
// unit shown on the welcome page. Run by hand after changing the artwork; the PNGs it writes
// are committed and embedded through images.qrc.
//   kestrune_drawimages [folder]      (default: the source tree's images/ folder)

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

namespace {

// Shared palette: the navy and steel appear only in the icon, the lamp colours and cyan in both
// pictures. Changing one of the shared colours therefore alters both PNGs.
const QColor kNavy(0x0b, 0x1f, 0x3a);
const QColor kSteel(0x3a, 0x40, 0x48);
const QColor kLedGreen(0x3d, 0xdc, 0x84);
const QColor kLedAmber(0xff, 0xb3, 0x2e);
const QColor kCyan(0x00, 0xbc, 0xeb);

// Sizes are in pixels, not points, so text keeps its proportion to the fixed pixel coordinates
// whatever the screen resolution. Qt substitutes another family if this one is not installed,
// which changes the text widths in the picture.
QFont font(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// An RJ45 jack seen from the front: dark socket with the latch notch and contact comb.
void drawRj45(QPainter &p, const QRectF &r, bool wired, const QColor &led)
{
    // The save and restore pair keeps pen and brush changes from leaking out. The caller's font
    // also survives, which drawCopperBlock relies on when it sets the label font once for all its
    // jacks.
    p.save();
    p.setPen(QPen(QColor(0x15, 0x17, 0x1a), 1.2));
    QLinearGradient shell(r.topLeft(), r.bottomLeft());
    shell.setColorAt(0, QColor(0x9a, 0xa1, 0xa8));
    shell.setColorAt(1, QColor(0x6c, 0x73, 0x7a));
    p.setBrush(shell);
    p.drawRoundedRect(r, 2, 2);

    // The insets are fractions of the jack, so the socket scales with it: a 30 x 26 jack gets a
    // hole of 22.8 x 19.24.
    const QRectF hole = r.adjusted(r.width() * 0.12, r.height() * 0.14, -r.width() * 0.12,
                                   -r.height() * 0.12);
    QPainterPath socket;
    // The outline runs clockwise from the top left. The main opening stops notchH above the bottom
    // of the hole, and only a centred tongue notchW wide reaches all the way down, forming the
    // latch notch.
    const qreal notchW = hole.width() * 0.38, notchH = hole.height() * 0.2;
    socket.moveTo(hole.left(), hole.top());
    socket.lineTo(hole.right(), hole.top());
    socket.lineTo(hole.right(), hole.bottom() - notchH);
    socket.lineTo(hole.center().x() + notchW / 2, hole.bottom() - notchH);
    socket.lineTo(hole.center().x() + notchW / 2, hole.bottom());
    socket.lineTo(hole.center().x() - notchW / 2, hole.bottom());
    socket.lineTo(hole.center().x() - notchW / 2, hole.bottom() - notchH);
    socket.lineTo(hole.left(), hole.bottom() - notchH);
    socket.closeSubpath();
    p.setBrush(QColor(0x10, 0x11, 0x13));
    p.drawPath(socket);

    if (wired) {
        p.setPen(QPen(QColor(0xc8, 0xa0, 0x3c), 1.0));
        // Eight contacts have seven gaps, hence the division by 7. The comb starts at 10% of the
        // hole width and ends at 90%; in a 22.8 wide hole the step is about 2.6.
        const qreal step = hole.width() * 0.8 / 7;
        for (int i = 0; i < 8; ++i) {
            const qreal x = hole.left() + hole.width() * 0.1 + i * step;
            p.drawLine(QPointF(x, hole.top() + 1.5), QPointF(x, hole.top() + hole.height() * 0.3));
        }
    } else {
        // The unwired position carries a blanking plug.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2b, 0x2e, 0x33));
        // The plug is cut from the whole hole rectangle rather than the socket path, so it also
        // covers the shoulders beside the latch notch.
        p.drawRoundedRect(hole.adjusted(1, 1, -1, -1), 1.5, 1.5);
    }

    // Link and activity lamps in the top corners of the shell.
    p.setPen(Qt::NoPen);
    // Lamp width follows the jack, 4.8 on a 30 wide one, while the offsets from the edges stay
    // fixed. Only the left lamp takes the led argument; the right one is a dimmed amber when
    // wired, and both are grey when not.
    const qreal d = r.width() * 0.16;
    p.setBrush(wired ? led : QColor(0x44, 0x44, 0x44));
    p.drawRect(QRectF(r.left() + 2, r.top() + 1.5, d, d * 0.6));
    p.setBrush(wired ? kLedAmber.darker(160) : QColor(0x44, 0x44, 0x44));
    p.drawRect(QRectF(r.right() - 2 - d, r.top() + 1.5, d, d * 0.6));
    p.restore();
}

// An SFP cage: a metal frame with the spring tabs and a dark opening.
void drawSfp(QPainter &p, const QRectF &r, const QColor &led)
{
    p.save();
    QLinearGradient metal(r.topLeft(), r.bottomLeft());
    metal.setColorAt(0, QColor(0xc9, 0xce, 0xd3));
    metal.setColorAt(1, QColor(0x8e, 0x94, 0x9a));
    p.setPen(QPen(QColor(0x22, 0x25, 0x29), 1.2));
    p.setBrush(metal);
    p.drawRect(r);
    // The opening is inset by fixed amounts, so the cage must be wider than 8 and taller than 11
    // for any mouth to remain. The cages drawn here are 82 x 34.
    const QRectF mouth = r.adjusted(4, 6, -4, -5);
    p.setBrush(QColor(0x0e, 0x0f, 0x11));
    p.drawRect(mouth);
    p.setPen(QPen(QColor(0x6d, 0x72, 0x78), 1));
    // Three short tabs sit at the quarter points of the top edge: 20.5, 41 and 61.5 from the left
    // on an 82 wide cage.
    for (int i = 1; i < 4; ++i) {
        const qreal x = r.left() + r.width() * i / 4;
        p.drawLine(QPointF(x - 3, r.top() + 1.5), QPointF(x + 3, r.top() + 1.5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(led);
    // The lamp is centred 6 above the cage, outside r, and reaches 8.6 above it. The caller has to
    // leave that much room free over the cage.
    p.drawEllipse(QPointF(r.right() - 6, r.top() - 6), 2.6, 2.6);
    p.restore();
}

// Shifting the gradient's centre up and left by a third of the radius puts the highlight off
// centre, as if lit from the top left. The slot's end points mirror each other about c, so it
// stays centred at any radius.
void drawScrew(QPainter &p, const QPointF &c, qreal radius)
{
    p.save();
    QRadialGradient g(c - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, QColor(0xe4, 0xe7, 0xea));
    g.setColorAt(1, QColor(0x7b, 0x81, 0x88));
    p.setPen(QPen(QColor(0x30, 0x33, 0x37), 1));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(0x3b, 0x3f, 0x44), 1.6));
    p.drawLine(c + QPointF(-radius * 0.6, radius * 0.2), c + QPointF(radius * 0.6, -radius * 0.2));
    p.restore();
}

// A block of 12 copper ports, odd numbers on top and even below, as the unit is labelled.
void drawCopperBlock(QPainter &p, const QRectF &area, const QString &connector, int firstPort)
{
    // The painter is restored at the end, so the heading and label fonts chosen here do not reach
    // drawProduct.
    p.save();
    p.setPen(QPen(QColor(0x1c, 0x1f, 0x23), 1.5));
    p.setBrush(QColor(0x26, 0x2a, 0x2f));
    p.drawRoundedRect(area, 6, 6);
    p.setPen(QColor(0xd8, 0xdc, 0xe0));
    p.setFont(font(13, true));
    p.drawText(QRectF(area.left() + 8, area.top() + 3, 60, 16), Qt::AlignLeft | Qt::AlignVCenter,
               connector);

    const qreal jackW = 30, jackH = 26, gapX = 7.6;
    // Centres the six columns in the block. They take 6 * 30 + 5 * 7.6 = 218, so a 225 wide block
    // leaves 3.5 on each side; a narrower block than 218 would let the jacks stick out.
    const qreal startX = area.left() + (area.width() - (6 * jackW + 5 * gapX)) / 2;
    p.setFont(font(9));
    for (int i = 0; i < 12; ++i) {
        const int port = firstPort + i;
        // Ports fill column by column, top then bottom. Odd numbers land on top only while
        // firstPort is odd, as with 1 and 13: port 16 in the second block has i = 3, so row 1,
        // column 1.
        const int row = i % 2, col = i / 2;
        const QRectF jack(startX + col * (jackW + gapX), area.top() + 34 + row * (jackH + 20),
                          jackW, jackH);
        // Port 3 alone is drawn with the blanking plug; it falls in the first block, top row,
        // second column.
        const bool wired = port != 3;
        // An arbitrary-looking mix of lit and dim link lamps: among ports 1 to 24 the bright ones
        // are 1, 5, 8, 10, 15, 20 and 22. The others get the same green at 1/2.5 of its
        // brightness.
        drawRj45(p, jack, wired, (port % 5 == 0 || port % 7 == 1) ? kLedGreen : kLedGreen.darker(250));
        p.setPen(QColor(0xb8, 0xbe, 0xc4));
        // Top-row labels go above their jack and bottom-row labels below. The 20 between the rows
        // thus stays empty, and the lower labels end 119 below the block's top, inside its 128
        // height.
        const QRectF label = row == 0 ? QRectF(jack.left() - 4, jack.top() - 13, jackW + 8, 12)
                                      : QRectF(jack.left() - 4, jack.bottom() + 1, jackW + 8, 12);
        p.drawText(label, Qt::AlignCenter, QStringLiteral("P%1").arg(port));
    }
    p.restore();
}

// Paints back to front in fixed pixel coordinates, since later shapes cover earlier ones: rail,
// shadow, body, plate, then the parts on the plate. Most positions derive from the plate, which
// spans 54 to 552 across and 66 to 442 down, so moving the body moves nearly everything except the
// rail.
QImage drawProduct()
{
    QImage img(606, 495, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting. The
    // transparent background is also what the PNG keeps around the unit.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The DIN rail behind the unit, running the full width.
    const QRectF rail(0, 218, 606, 48);
    QLinearGradient railG(rail.topLeft(), rail.bottomLeft());
    railG.setColorAt(0, QColor(0xd5, 0xd9, 0xdd));
    railG.setColorAt(0.5, QColor(0xa4, 0xaa, 0xb0));
    railG.setColorAt(1, QColor(0x7a, 0x80, 0x86));
    p.setPen(QPen(QColor(0x55, 0x5a, 0x60), 1));
    p.setBrush(railG);
    p.drawRect(rail);
    p.setBrush(QColor(0x4a, 0x4f, 0x55));
    // Slots are 22 wide at a pitch of 44. The body later hides the middle ones, leaving those at x
    // = 6 and x = 578 in view beside it.
    for (qreal x = 6; x < 606; x += 44)
        p.drawRoundedRect(QRectF(x, 236, 22, 12), 6, 6);

    // Soft shadow, then the enclosure body.
    const QRectF body(36, 30, 534, 430);
    // Twelve nearly transparent black shapes, each 1 smaller per side than the last, build the
    // blur. Where all overlap the darkness reaches about 38%, and it fades to a single layer of
    // 10/255 at the rim. The corner radius shrinks along with the shape to keep the corners
    // concentric.
    for (int i = 12; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(body.translated(4, 8).adjusted(-i, -i, i, i), 22 + i, 22 + i);
    }
    QLinearGradient bodyG(body.topLeft(), body.bottomLeft());
    bodyG.setColorAt(0, QColor(0x5b, 0x63, 0x6c));
    // The stop at 0.08 confines the bright edge to the top 34 or so pixels of the 430 high body,
    // the band that holds the cooling fins.
    bodyG.setColorAt(0.08, QColor(0x46, 0x4d, 0x55));
    bodyG.setColorAt(1, QColor(0x2c, 0x31, 0x37));
    p.setPen(QPen(QColor(0x1a, 0x1d, 0x21), 2));
    p.setBrush(bodyG);
    p.drawRoundedRect(body, 20, 20);

    // Cooling fins along the top edge.
    p.setPen(QPen(QColor(0x23, 0x27, 0x2c), 2));
    // The fins end 26 below the body's top and the plate starts at 36, so the plate drawn next
    // does not cover them.
    for (qreal x = body.left() + 40; x < body.right() - 30; x += 14)
        p.drawLine(QPointF(x, body.top() + 6), QPointF(x, body.top() + 26));

    // Front plate.
    const QRectF plate = body.adjusted(18, 36, -18, -18);
    QLinearGradient plateG(plate.topLeft(), plate.bottomRight());
    plateG.setColorAt(0, QColor(0x35, 0x3b, 0x42));
    plateG.setColorAt(1, QColor(0x24, 0x28, 0x2d));
    p.setPen(QPen(QColor(0x60, 0x68, 0x70), 1.2));
    p.setBrush(plateG);
    p.drawRoundedRect(plate, 12, 12);
    for (const QPointF &c : { plate.topLeft() + QPointF(14, 14), plate.topRight() + QPointF(-14, 14),
                              plate.bottomLeft() + QPointF(14, -14),
                              plate.bottomRight() + QPointF(-14, -14) })
        drawScrew(p, c, 6);

    // Brand strip with the name, system lamps and the power terminal block.
    p.setFont(font(22, true));
    p.setPen(QColor(0xf2, 0xf4, 0xf6));
    p.drawText(QRectF(plate.left() + 34, plate.top() + 8, 200, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("DROVANE"));
    p.setFont(font(10));
    p.setPen(kCyan);
    p.drawText(QRectF(plate.left() + 36, plate.top() + 36, 260, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("INDUSTRIAL ETHERNET SWITCH UNIT"));
    // Listed in drawing order from left to right. The alarm lamp has a dark red of its own, so it
    // looks unlit beside the others.
    const struct { const char *name; QColor color; } lamps[] = {
        { "PWR", kLedGreen }, { "SYS", kLedGreen }, { "ALM", QColor(0x55, 0x1c, 0x1c) }, { "SD", kLedAmber },
    };
    qreal lx = plate.left() + 268;
    p.setFont(font(9, true));
    for (const auto &lamp : lamps) {
        p.setPen(Qt::NoPen);
        // The gradient radius of 9 exceeds the lamp's 5, so the rim only gets about 56% of the way
        // to the dark colour. Lamp and caption share the centre lx + 8.
        QRadialGradient glow(QPointF(lx + 8, plate.top() + 22), 9);
        glow.setColorAt(0, lamp.color.lighter(140));
        glow.setColorAt(1, lamp.color.darker(140));
        p.setBrush(glow);
        p.drawEllipse(QPointF(lx + 8, plate.top() + 22), 5, 5);
        p.setPen(QColor(0xc4, 0xc9, 0xce));
        p.drawText(QRectF(lx - 6, plate.top() + 30, 28, 12), Qt::AlignCenter, QString::fromLatin1(lamp.name));
        lx += 34;
    }
    // Anchored to the plate's right edge, unlike the name and lamps, which are placed from the
    // left. The four screws stand 12 to 73.5 from its left side and just fit its width of 86.
    const QRectF terminal(plate.right() - 112, plate.top() + 10, 86, 34);
    p.setPen(QPen(QColor(0x10, 0x3a, 0x22), 1.2));
    p.setBrush(QColor(0x1f, 0x7a, 0x45));
    p.drawRoundedRect(terminal, 3, 3);
    for (int i = 0; i < 4; ++i)
        drawScrew(p, QPointF(terminal.left() + 12 + i * 20.5, terminal.center().y()), 6.5);
    p.setFont(font(8));
    p.setPen(QColor(0xc4, 0xc9, 0xce));
    p.drawText(QRectF(terminal.left(), terminal.bottom() + 1, terminal.width(), 11), Qt::AlignCenter,
               QStringLiteral("DC-A   DC-B"));

    // Copper ports on J2 and J3.
    const qreal blockTop = plate.top() + 66;
    // Two equal blocks with three margins of 16: (498 - 48) / 2 = 225. The second starts at 16 +
    // 225 + 16 = 257 from the plate's left, which is the 32 + blockW below.
    const qreal blockW = (plate.width() - 3 * 16) / 2;
    drawCopperBlock(p, QRectF(plate.left() + 16, blockTop, blockW, 128), QStringLiteral("J2"), 1);
    drawCopperBlock(p, QRectF(plate.left() + 32 + blockW, blockTop, blockW, 128),
                    QStringLiteral("J3"), 13);

    // Fibre cages on J4, then the console ports.
    const QRectF j4(plate.left() + 16, blockTop + 144, 330, 108);
    p.setPen(QPen(QColor(0x1c, 0x1f, 0x23), 1.5));
    p.setBrush(QColor(0x26, 0x2a, 0x2f));
    p.drawRoundedRect(j4, 6, 6);
    p.setPen(QColor(0xd8, 0xdc, 0xe0));
    p.setFont(font(13, true));
    p.drawText(QRectF(j4.left() + 8, j4.top() + 3, 60, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("J4"));
    const QString sfpLabels[] = { QStringLiteral("SFP1 i-BTN"), QStringLiteral("SFP2 10Gig"),
                                  QStringLiteral("SFP3 10Gig") };
    // Cages of 82 at a pitch of 102 leave gaps of 20 and equal margins of 22 in the 330 wide
    // block. Their top at 40 keeps the lamps that drawSfp puts above them clear of the heading.
    for (int j = 0; j < 3; ++j) {
        const QRectF cage(j4.left() + 22 + j * 102, j4.top() + 40, 82, 34);
        drawSfp(p, cage, j == 1 ? kLedGreen : kLedGreen.darker(250));
        p.setFont(font(10));
        p.setPen(QColor(0xb8, 0xbe, 0xc4));
        p.drawText(QRectF(cage.left() - 8, cage.bottom() + 6, cage.width() + 16, 14), Qt::AlignCenter,
                   sfpLabels[j]);
    }

    // Fills what is left of the row: 120 wide, 16 away from the fibre block and ending level with
    // the right edge of the copper block above.
    const QRectF console(j4.right() + 16, j4.top(), plate.right() - 16 - j4.right() - 16, 108);
    p.setPen(QPen(QColor(0x1c, 0x1f, 0x23), 1.5));
    p.setBrush(QColor(0x26, 0x2a, 0x2f));
    p.drawRoundedRect(console, 6, 6);
    p.setPen(QColor(0xd8, 0xdc, 0xe0));
    p.setFont(font(11, true));
    p.drawText(QRectF(console.left() + 8, console.top() + 4, console.width() - 16, 16),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CONSOLE"));
    const QRectF con(console.left() + 20, console.top() + 40, 34, 30);
    p.save();
    drawRj45(p, con, true, QColor(0x4a, 0x90, 0xe2));
    p.restore();
    // The mini-USB console port beside it.
    const QRectF usb(console.left() + 80, console.top() + 46, 30, 16);
    p.setPen(QPen(QColor(0x15, 0x17, 0x1a), 1.2));
    p.setBrush(QColor(0x9a, 0xa1, 0xa8));
    p.drawRoundedRect(usb, 2, 2);
    p.setBrush(QColor(0x10, 0x11, 0x13));
    p.drawRect(usb.adjusted(4, 4, -4, -4));
    p.setFont(font(9));
    p.setPen(QColor(0xb8, 0xbe, 0xc4));
    p.drawText(QRectF(con.left() - 10, con.bottom() + 4, con.width() + 20, 12), Qt::AlignCenter,
               QStringLiteral("RJ-45"));
    // Placed from the bottom of the RJ-45 jack, not of the smaller USB port, so both captions
    // stand on one line.
    p.drawText(QRectF(usb.left() - 10, con.bottom() + 4, usb.width() + 20, 12), Qt::AlignCenter,
               QStringLiteral("USB"));

    // Rating label at the foot of the plate.
    p.setFont(font(9));
    p.setPen(QColor(0x8d, 0x95, 0x9d));
    p.drawText(QRectF(plate.left() + 30, plate.bottom() - 22, plate.width() - 60, 14), Qt::AlignCenter,
               QStringLiteral("24-48 V DC   -40 to +70 \u00b0C   IP30   Talnor Systems"));
    // Painting must be finished before the image is handed back, so that no painter is still
    // active on it.
    p.end();
    return img;
}

// Works on a 512 square, with a margin of 16 around the tile. It sets only shape antialiasing
// because the icon holds no text, and paints the vane above the unit without the two touching.
QImage drawIcon()
{
    QImage img(512, 512, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Rounded tile in the program's navy.
    const QRectF tile(16, 16, 480, 480);
    QLinearGradient bg(tile.topLeft(), tile.bottomRight());
    bg.setColorAt(0, QColor(0x17, 0x3a, 0x66));
    bg.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(tile, 96, 96);

    // A vane sweeping over the unit: the product's sign.
    QPainterPath vane;
    vane.moveTo(96, 214);
    // The first curve is the upper edge from tail to tip, the second returns along the lower edge.
    // It stops at (150, 226), and closing the path adds the short straight tail.
    vane.cubicTo(170, 92, 344, 72, 428, 150);
    vane.cubicTo(340, 118, 210, 140, 150, 226);
    vane.closeSubpath();
    QLinearGradient vaneG(96, 214, 428, 150);
    vaneG.setColorAt(0, kCyan.darker(130));
    vaneG.setColorAt(1, kCyan.lighter(130));
    p.setBrush(vaneG);
    p.drawPath(vane);

    // The unit's front: a steel body with two rows of ports and a status lamp.
    const QRectF unit(84, 236, 344, 196);
    QLinearGradient steel(unit.topLeft(), unit.bottomLeft());
    steel.setColorAt(0, QColor(0xd4, 0xd9, 0xde));
    steel.setColorAt(1, QColor(0x8f, 0x97, 0x9f));
    p.setPen(QPen(QColor(0x0a, 0x14, 0x22), 6));
    p.setBrush(steel);
    p.drawRoundedRect(unit, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(kSteel);
    p.drawRoundedRect(unit.adjusted(22, 22, -22, -22), 14, 14);
    // Eight jacks, each with a latch notch at the bottom and a lamp at the top left. The lamp is
    // amber where row + col is a multiple of 3, which is columns 0 and 3 above and column 2 below,
    // and green elsewhere.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF jack(unit.left() + 42 + col * 68, unit.top() + 38 + row * 64, 52, 44);
            p.setBrush(QColor(0x11, 0x13, 0x16));
            p.drawRoundedRect(jack, 6, 6);
            p.setBrush(QColor(0x1f, 0x23, 0x28));
            p.drawRect(QRectF(jack.center().x() - 10, jack.bottom() - 10, 20, 10));
            p.setBrush((row + col) % 3 == 0 ? kLedAmber : kLedGreen);
            p.drawRoundedRect(QRectF(jack.left() + 5, jack.top() + 5, 12, 7), 2, 2);
        }
    }
    p.end();
    return img;
}

} // namespace

// Returns 0 when both pictures are written and 1 at the first that cannot be. A failure on the
// second leaves the first already on disk.
int main(int argc, char *argv[])
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");   // fonts need a GUI application, not a screen
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Qt removes the options it recognises from arguments(), so the folder may follow them. The
    // default is joined at compile time, so KESTRUNE_SOURCE_DIR must be defined as a string
    // literal.
    const QDir out(args.size() > 1 ? args.at(1) : QStringLiteral(KESTRUNE_SOURCE_DIR "/images"));
    // Both pictures are drawn here, before anything is written, and after the application exists
    // because their text needs its font support.
    const struct { QString file; QImage image; } pictures[] = {
        { QStringLiteral("drovane-icon.png"), drawIcon() },
        { QStringLiteral("drovane-product.png"), drawProduct() },
    };
    QTextStream err(stderr);
    for (const auto &pic : pictures) {
        const QString path = out.filePath(pic.file);
        // Saving does not create folders, so a missing output folder ends up here as a failure.
        if (!pic.image.save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            return 1;
        }
        err << "wrote " << path << "\n";
    }
    return 0;
}
