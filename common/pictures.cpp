/*
 * Decodes pictures on worker threads ahead of need and hands them out as scaled pixmaps. A
 * prefetch starts one job per path; scaled looks in the pixmap cache first, then takes the job's
 * result, waiting if it is not ready. Workers handle QImage only, since pixmaps belong to the GUI
 * thread. Finished jobs stay in the map, so further sizes, or pixmaps dropped from the cache, need
 * no second decode.
 */
#include "pictures.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>

#include <future>
#include <map>

namespace Pictures {

namespace {

// Sizes a window system is offered for the window icon.
const QList<QSize> kWindowIconSizes = { QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64) };

QString sizeKey(const QSize &size)
{
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

QImage scaledImage(const QImage &full, const QSize &size)
{
    if (full.isNull() || full.size() == size)
        return full;
    // The aspect ratio is kept, so the result can be smaller than asked: 200x100 fitted into 64x64
    // gives 64x32.
    return full.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One decode of one picture, with the sizes asked for when it was started.
struct Decoded
{
    // Kept for sizes that were not asked for at the start; null when the picture cannot be read.
    QImage full;
    QHash<QString, QImage> sizes;
};

struct Job
{
    QList<QSize> sizes;
    std::shared_future<Decoded> result;
};

// GUI thread only; the worker threads see nothing but their own copies.
std::map<QString, Job> &jobs()
{
    static std::map<QString, Job> all;
    return all;
}

Decoded decode(const QString &path, const QList<QSize> &sizes)
{
    Decoded d;
    d.full = QImage(path);
    for (const QSize &s : sizes)
        d.sizes.insert(sizeKey(s), scaledImage(d.full, s));
    return d;
}

class PictureIconEngine : public QIconEngine
{
public:
    explicit PictureIconEngine(const QString &path) : m_path(path) {}

    // Mode and state are ignored, so a disabled icon looks like a normal one.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return scaled(m_path, size);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return kWindowIconSizes; }
    QIconEngine *clone() const override { return new PictureIconEngine(m_path); }
    QString key() const override { return QStringLiteral("KestrunePicture"); }

private:
    QString m_path;
};

} // namespace

QString iconPath() { return QStringLiteral(":/images/drovane-icon.png"); }
QString productPath() { return QStringLiteral(":/images/drovane-product.png"); }

void prefetch(const QList<std::pair<QString, QSize>> &wanted)
{
    QHash<QString, QList<QSize>> byPath;
    // The job test comes first because byPath[path] creates an entry, and the loop below would
    // then replace the running job. A path that has a job is skipped even for a new size; scaled
    // makes that one itself.
    for (const auto &[path, size] : wanted)
        if (jobs().find(path) == jobs().end() && !byPath[path].contains(size))
            byPath[path].append(size);
    for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
        const QString path = it.key();
        const QList<QSize> sizes = it.value();
        // The map must hold the future: destroying the last handle to a std::async result blocks
        // until its thread is done.
        jobs()[path] = Job{ sizes, std::async(std::launch::async, decode, path, sizes).share() };
    }
}

void prefetchStartPictures()
{
    // The window icon's sizes are made from the decoded icon when the window is shown.
    prefetch({ { productPath(), ProductSize }, { iconPath(), PanelIconSize },
               { iconPath(), FooterIconSize } });
}

QPixmap scaled(const QString &path, const QSize &size)
{
    // Holds the requested size, not the resulting one, so that a lookup needs no decoded image.
    const QString key = QStringLiteral("kestrune-picture:") + path + QLatin1Char(':') + sizeKey(size);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    auto job = jobs().find(path);
    if (job == jobs().end()) {
        prefetch({ { path, size } });
        job = jobs().find(path);
    }
    // Blocks the caller while the worker is still decoding. The reference stays valid because the
    // map keeps the job.
    const Decoded &d = job->second.result.get();
    const auto ready = d.sizes.constFind(sizeKey(size));
    const QPixmap pixmap =
        QPixmap::fromImage(ready != d.sizes.constEnd() ? *ready : scaledImage(d.full, size));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon icon(const QString &path)
{
    // QIcon owns the engine. Nothing is decoded here; that waits until a pixmap is asked for.
    return QIcon(new PictureIconEngine(path));
}

} // namespace Pictures
