#pragma once
// Pictures: the embedded pictures, each decoded once and scaled once to the size it is drawn
// at. prefetch() does that work in a worker thread while the window is being built; the
// first to ask for a picture waits for it there instead of decoding it again.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <utility>

namespace Pictures {

QString iconPath();      // ":/images/drovane-icon.png"
QString productPath();   // ":/images/drovane-product.png"

// Sizes the program draws its pictures at (aspect ratio kept).
inline constexpr QSize ProductSize(450, 370);
inline constexpr QSize PanelIconSize(24, 24);
inline constexpr QSize FooterIconSize(28, 28);
inline constexpr QSize AboutIconSize(64, 64);

// Starts decoding the pictures and scaling them to the given sizes in the background. What
// was asked for once is not started again.
void prefetch(const QList<std::pair<QString, QSize>> &wanted);
// What the program's start draws: the product picture and the icon at the panel's and the
// footer's sizes.
void prefetchStartPictures();

// The picture scaled into size, aspect ratio kept, smoothly; null when it cannot be read.
// GUI thread only.
QPixmap scaled(const QString &path, const QSize &size);

// An icon drawn from the decoded picture at each size asked for, so a window system is never
// handed the full-size image.
QIcon icon(const QString &path);

} // namespace Pictures
