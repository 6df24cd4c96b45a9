/*
 * Finds a library's texts and drawings in Qt's resource system, under a folder named after the
 * library. Texts are loaded into a table once, when the bundle is made, while drawings are read
 * when they are asked for. Pixmaps, cursors and icons all go through render(), which keeps its
 * results in the application's pixmap cache.
 */
#include <platform/Bundle.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QIconEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace qz {
namespace {

QString resourceRoot(const QByteArray &name)
{
    return ":/org.qzframeworks/" + QString::fromLatin1(name);
}

QPixmap render(const QString &path, const QSize &pixels, const QColor &tint = {}, double opacity = 1)
{
    // Everything that changes the picture is part of the key. An invalid tint adds an empty part,
    // so the untinted picture has its own entry.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(path, tint.isValid() ? tint.name(QColor::HexArgb) : QString())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(opacity);
    QPixmap pixmap;
    if (pixels.isEmpty() || QPixmapCache::find(key, &pixmap))
        return pixmap;

    pixmap = QPixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer renderer(path);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    if (tint.isValid()) {
        // Keeps the alpha of the drawing and replaces its colour; a translucent tint thins it
        // further.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
    }
    if (opacity < 1) {
        // Multiplies what is there by the alpha of the fill, whose black does not show: alpha 200
        // at 0.35 becomes 70.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(pixmap.rect(), QColor::fromRgbF(0, 0, 0, float(opacity)));
    }
    // The painter has to let go of the pixmap before the cache shares it.
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Qt's own SVG icon engine is a plug-in that an application may not deploy, and it cannot tint.
class DrawingIconEngine : public QIconEngine
{
public:
    DrawingIconEngine(const QString &path, const QColor &tint)
        : m_path(path)
        , m_tint(tint)
    {}

    QIconEngine *clone() const override { return new DrawingIconEngine(m_path, m_tint); }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        constexpr double disabledOpacity = 0.35;
        return render(m_path, size, m_tint, mode == QIcon::Disabled ? disabledOpacity : 1);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendered in device pixels and drawn into logical ones: a 16 by 16 rectangle at a ratio
        // of 2 gets a picture of 32 by 32.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

private:
    QString m_path;
    QColor m_tint;
};

} // namespace

Bundle::Bundle(const char *name)
    : m_name(name)
{
    for (const QFileInfo &info : QDir(resourceRoot(m_name) + "/strings").entryInfoList({"*.json"})) {
        QFile file(info.filePath());
        // A file that cannot be opened counts as empty and takes the same path as malformed JSON:
        // a warning and no entries.
        const QJsonDocument table = QJsonDocument::fromJson(file.open(QFile::ReadOnly) ? file.readAll() : QByteArray());
        if (!table.isObject())
            qWarning("%s is not a table of texts", qPrintable(info.filePath()));
        const QJsonObject texts = table.object();
        for (auto entry = texts.begin(); entry != texts.end(); ++entry)
            m_english.insert(entry.key().toUtf8(), entry.value().toString());
    }
}

QString Bundle::identifier() const
{
    return "org.qzframeworks." + QString::fromLatin1(m_name);
}

QString Bundle::text(const char *key, const char *fallback) const
{
    // translate() returns the key itself when it finds nothing, so a translation equal to its key
    // is passed over as well.
    const QString translated = QCoreApplication::translate(m_name.constData(), key);
    if (translated != QString::fromUtf8(key))
        return translated;
    const auto english = m_english.constFind(key);
    return english != m_english.cend() ? *english : QString::fromUtf8(fallback ? fallback : key);
}

bool Bundle::hasText(const char *key) const
{
    return m_english.contains(key);
}

QString Bundle::imagePath(const QString &name) const
{
    return resourceRoot(m_name) + "/images/" + name + ".svg";
}

bool Bundle::hasImage(const QString &name) const
{
    return QFile::exists(imagePath(name));
}

QSizeF Bundle::imageSize(const QString &name) const
{
    return hasImage(name) ? QSvgRenderer(imagePath(name)).defaultSize() : QSizeF(0, 0);
}

QPixmap Bundle::pixmap(const QString &name, double devicePixelRatio) const
{
    // A missing drawing has the size 0 by 0, for which render() returns a null pixmap. At a ratio
    // of 1.5, a drawing of 24 by 24 is rendered at 36 by 36.
    QPixmap pixmap = render(imagePath(name), (imageSize(name) * devicePixelRatio).toSize());
    // Changes this copy only; the cached pixmap keeps its ratio of 1.
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon Bundle::icon(const QString &name) const
{
    return icon(name, QColor());
}

QIcon Bundle::icon(const QString &name, const QColor &color) const
{
    return hasImage(name) ? QIcon(new DrawingIconEngine(imagePath(name), color)) : QIcon();
}

QCursor Bundle::cursor(const QString &name, const QPointF &hotSpot, double devicePixelRatio) const
{
    const QPixmap image = pixmap(name, devicePixelRatio);
    return image.isNull() ? QCursor() : QCursor(image, qRound(hotSpot.x()), qRound(hotSpot.y()));
}

} // namespace qz
