#pragma once

#include <figura/Export.h>
#include <figura/effects/QZGraphicShadowParent.h>
#include <outside/wireform/Forward.h>
#include <platform/RawValue.h>

#include <QColor>
#include <QObject>

#include <memory>
#include <optional>

namespace qz {

class DrawingContext;

enum class QZGraphicShadowType { none = 0, drop = 1 };

constexpr std::optional<QZGraphicShadowType> graphicShadowTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZGraphicShadowType::drop);
}

FIGURA_EXPORT wire::Graphics_Shadow_TypeEnum protoData(QZGraphicShadowType type);
/// Throws ProtobufSerializableError for "shadowType".
FIGURA_EXPORT QZGraphicShadowType fromProtoData(wire::Graphics_Shadow_TypeEnum type);

/// The drop shadow of an element or of its text.
///
/// Setters register an undo step without a name, also for a value out of range, which is brought into range. Undo
/// puts back the value as it was stored, in range or not.
class FIGURA_EXPORT QZGraphicShadow : public QObject, public virtual Trackable
{
    Q_OBJECT
    Q_PROPERTY(qz::QZGraphicShadowType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY typeChanged)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)

public:
    explicit QZGraphicShadow(QZGraphicShadowParent *owner = nullptr);

    /// Takes the numbers as they are stored, in range or not.
    static std::shared_ptr<QZGraphicShadow> fromProtoData(const wire::Graphics_Shadow &message);
    virtual wire::Graphics_Shadow protoData() const;
    /// The same values and the same owner.
    std::shared_ptr<QZGraphicShadow> copy() const;

    /// The keys that an owner lists for its shadow.
    static QStringList observablePropertyKeys();

    QZGraphicShadowParent *owner() const { return m_owner.get(); }
    void setOwner(QZGraphicShadowParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const;

    QZGraphicShadowType type() const { return m_values.type; }
    void setType(QZGraphicShadowType type);
    bool enabled() const { return type() != QZGraphicShadowType::none; }
    void setEnabled(bool enabled);

    /// Where the shadow falls on the page, however its owner is turned: degrees counter-clockwise from the right,
    /// from 0 to 360.
    double angle() const { return m_values.angle; }
    void setAngle(double angle);
    /// How far it falls; not negative.
    double offset() const { return m_values.offset; }
    void setOffset(double offset);
    /// How far it is blurred; not negative.
    double radius() const { return m_values.radius; }
    void setRadius(double radius);
    QColor color() const { return m_values.color; }
    void setColor(const QColor &color);
    /// Multiplies the colour's own alpha; from 0 to 1.
    double opacity() const { return m_values.opacity; }
    void setOpacity(double opacity);

    /// The offset as a vector whose height grows upward, turned clockwise by `rotationOffset` degrees. Zero when off.
    virtual QSizeF offsetSize(double rotationOffset = 0) const;
    /// What the shadow of a shape within `rect` covers; nothing when it is off or invisible.
    virtual std::optional<QRectF> shadowBounds(const QRectF &rect, double shadowRotationOffset) const;

    /// Makes this the shadow of the context's next layer, which is expected to be turned by the owner's rotation.
    /// Paints nothing. The context accounts for zoom and device pixel ratio.
    void draw(DrawingContext &context) const;
    /// Differs whenever draw() would set another shadow.
    size_t drawingKey() const;

Q_SIGNALS:
    void typeChanged();
    void angleChanged();
    void offsetChanged();
    void radiusChanged();
    void colorChanged();
    void opacityChanged();

private:
    struct Values
    {
        QZGraphicShadowType type = QZGraphicShadowType::none;
        double angle = 290;
        double offset = 2;
        double radius = 16;
        QColor color = Qt::black;
        double opacity = 0.5;
    };

    /// A number as it was stored, which undo puts back as it is: a message may hold one that the setter would bring
    /// into range.
    struct StoredNumber
    {
        double Values::*field;
        void (QZGraphicShadow::*changed)();
        double value;
    };

    void store(double Values::*field, void (QZGraphicShadow::*changed)(), double value, double inRange);
    void restore(const StoredNumber &stored);
    QPointF displacement(double rotationOffset) const;
    /// The colour that draw() gives the shadow.
    QColor shade() const;

    Weak<QZGraphicShadowParent> m_owner;
    Values m_values;
};

} // namespace qz
