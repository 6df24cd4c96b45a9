#pragma once

#include <platform/Export.h>

#include <QByteArray>
#include <QHash>
#include <QString>

class QColor;
class QCursor;
class QIcon;
class QPixmap;
class QPointF;
class QSizeF;

namespace qz {

/// A library's resources: SVG drawings in `resources/images/`, English texts in `resources/strings/*.json`.
class PLATFORM_EXPORT Bundle
{
public:
    /// `name` is the library's folder name, and the context under which a QTranslator finds its keys.
    explicit Bundle(const char *name);

    /// The reverse-DNS name, such as "org.qzframeworks.easel".
    QString identifier() const;

    /// The first that exists of: the key's translation, its English table entry, `fallback`, the key itself.
    QString text(const char *key, const char *fallback = nullptr) const;
    bool hasText(const char *key) const;

    bool hasImage(const QString &name) const;
    /// The drawing's own size in logical pixels; empty when there is no such drawing.
    QSizeF imageSize(const QString &name) const;
    /// Null when there is no such drawing.
    QPixmap pixmap(const QString &name, double devicePixelRatio) const;
    /// Sharp at any size. Null when there is no such drawing.
    QIcon icon(const QString &name) const;
    /// As icon(), but only the drawing's shape counts: it is painted in `color`.
    QIcon icon(const QString &name, const QColor &color) const;
    /// The hot spot is in logical pixels.
    QCursor cursor(const QString &name, const QPointF &hotSpot, double devicePixelRatio) const;

private:
    QString imagePath(const QString &name) const;

    QByteArray m_name;
    QHash<QByteArray, QString> m_english;
};

/// A text that is looked up when it is needed, so that it can be a constant:
/// `constexpr LocalizedText opacity{figuraBundle, "UNDO_OPACITY", "Opacity"};`
struct LocalizedText
{
    const Bundle &(*bundle)();
    const char *key;
    const char *fallback = nullptr;

    QString text() const { return bundle().text(key, fallback); }
    operator QString() const { return text(); }
};

} // namespace qz
