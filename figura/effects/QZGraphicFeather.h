#pragma once

#include <figura/Export.h>
#include <figura/effects/QZGraphicFeatherParent.h>
#include <outside/wireform/Forward.h>
#include <platform/RawValue.h>
#include <platform/drawing/ImageCache.h>

#include <QObject>

#include <memory>

namespace qz {

class DrawingContext;

/// Where the middle of the fade lies, relative to the element's outline.
enum class QZGraphicFeatherType { none = 0, inside = 1, center = 2, outside = 3 };

constexpr std::optional<QZGraphicFeatherType> graphicFeatherTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZGraphicFeatherType::outside);
}

FIGURA_EXPORT wire::Graphics_Feather_TypeEnum protoData(QZGraphicFeatherType type);
/// Throws ProtobufSerializableError for "featherType".
FIGURA_EXPORT QZGraphicFeatherType fromProtoData(wire::Graphics_Feather_TypeEnum type);

/// Fades the edge of a closed element out. Setters register an undo step without a name, which puts back the value as
/// it was stored, in range or not.
class FIGURA_EXPORT QZGraphicFeather : public QObject, public virtual Trackable
{
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qz::QZGraphicFeatherType type READ type WRITE setType NOTIFY typeChanged)

public:
    /// Takes the radius as it is stored, in range or not.
    static std::shared_ptr<QZGraphicFeather> fromProtoData(const wire::Graphics_Feather &message);
    virtual wire::Graphics_Feather protoData() const;
    /// The same values and no owner.
    std::shared_ptr<QZGraphicFeather> copy() const;

    static QStringList observablePropertyKeys();

    QZGraphicFeatherParent *owner() const { return m_owner.get(); }
    virtual void setOwner(QZGraphicFeatherParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const;

    /// The strength, clamped to the range from 0 to 1.
    double radius() const { return m_radius; }
    void setRadius(double radius);

    virtual QZGraphicFeatherType type() const { return m_type; }
    virtual void setType(QZGraphicFeatherType type);

    /// Half the width of the fade, in points, for an element of that frame.
    virtual double drawingRadius(const QRectF &rect) const;
    /// Whether there is a fade to draw for that frame.
    bool fades(const QRectF &rect) const;
    /// How far the owner must move its outline outward for the whole fade to fall on what it paints.
    double outlineGrowth(const QRectF &rect) const;

    /// Masks what the context's layer holds so far. The context itself is not turned: `rotated` turns the mask.
    void draw(DrawingContext &context, bool rotated, const QRectF &drawingBounds) const;

Q_SIGNALS:
    void radiusChanged();
    void typeChanged();

private:
    /// Puts back a radius as it was stored, which may lie beyond the setter's range where a message held it.
    void restoreRadius(double radius);

    Weak<QZGraphicFeatherParent> m_owner;
    double m_radius = 0.05;
    QZGraphicFeatherType m_type = QZGraphicFeatherType::none;
    mutable ImageCache m_masks;
};

} // namespace qz
