#pragma once

#include <easel/element/EaselElementDrawingHint.h>
#include <figura/fill/QZGraphicFillData.h>
#include <outside/wireform/Forward.h>

#include <QColor>
#include <QObject>

#include <memory>

class QPainterPath;

namespace qz {

class DrawingContext;

/// The data of a fill with one colour.
class FIGURA_EXPORT QZGraphicFillDataColor : public QObject, public QZGraphicFillData
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit QZGraphicFillDataColor(const QColor &color = defaultColor());

    /// The light blue of a new element and of a new gradient.
    static QColor defaultColor();

    static std::shared_ptr<QZGraphicFillDataColor> fromProtoData(const wire::Graphics_Color &message);
    wire::Graphics_Color protoData() const;

    /// The copy refers to the same fill until another takes it. Neither call registers undo.
    std::shared_ptr<QZGraphicFillDataColor> copy() const;
    void copyProperties(const QZGraphicFillDataColor &from);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    /// Paints opaque black under the hint `forRenderMask`.
    void draw(DrawingContext &context, const QPainterPath &path, EaselElementDrawingHints hints) const;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color;
};

} // namespace qz
