/*
 * Models the stroke of an outline as a type, a width and a color, and converts it to and from its
 * protobuf message. There is no separate on/off state: whether it is enabled follows from the
 * type. The stroke refers back to its owner, whose interface supplies an undo manager, and an
 * element that takes a stroke in makes itself that owner.
 */
#pragma once

#include <figura/Export.h>
#include <figura/effects/QZGraphicStrokeParent.h>
#include <outside/wireform/Forward.h>
#include <platform/RawValue.h>

#include <QColor>
#include <QObject>

#include <memory>

class QPainterPath;

namespace qz {

class DrawingContext;

enum class QZGraphicStrokeType { none = 0, solid = 1 };

constexpr std::optional<QZGraphicStrokeType> graphicStrokeTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZGraphicStrokeType::solid);
}

FIGURA_EXPORT wire::Graphics_Stroke_TypeEnum protoData(QZGraphicStrokeType type);
/// Throws ProtobufSerializableError for "strokeType".
FIGURA_EXPORT QZGraphicStrokeType fromProtoData(wire::Graphics_Stroke_TypeEnum type);

/// The line along an element's outline. Every setter registers a named undo step.
class FIGURA_EXPORT QZGraphicStroke : public QObject, public virtual Trackable
{
    Q_OBJECT
    Q_PROPERTY(qz::QZGraphicStrokeType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY typeChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    // Without an owner the stroke starts detached: QZGraphicElement builds it that way and
    // attaches itself later, in commonInit().
    QZGraphicStroke(QZGraphicStrokeType type, double width, const QColor &color,
                    QZGraphicStrokeParent *owner = nullptr);

    static std::shared_ptr<QZGraphicStroke> fromProtoData(const wire::Graphics_Stroke &message);
    wire::Graphics_Stroke protoData() const;
    /// The same values and the same owner.
    std::shared_ptr<QZGraphicStroke> copy() const;

    QZGraphicStrokeParent *owner() const { return m_owner.get(); }
    // Changes the back reference alone, with no undo step and no signal.
    void setOwner(QZGraphicStrokeParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const;

    QZGraphicStrokeType type() const { return m_type; }
    void setType(QZGraphicStrokeType type);
    // Derived from the type, so none gives false and solid gives true; hence the property shares
    // typeChanged.
    bool enabled() const { return m_type != QZGraphicStrokeType::none; }
    void setEnabled(bool enabled);

    /// Any value is stored; only a positive one is drawn.
    double width() const { return m_width; }
    void setWidth(double width);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void draw(DrawingContext &context, const QPainterPath &path) const;

Q_SIGNALS:
    void typeChanged();
    void widthChanged();
    void colorChanged();

private:
    // Weak because the element holds the stroke through a shared_ptr, and the stroke can outlive
    // it.
    Weak<QZGraphicStrokeParent> m_owner;
    QZGraphicStrokeType m_type;
    double m_width;
    QColor m_color;
};

} // namespace qz
