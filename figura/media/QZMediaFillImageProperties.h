#pragma once

#include <figura/media/NativeRotation.h>
#include <figura/media/QZMediaFillProperties.h>
#include <figura/media/QZScaleAlignment.h>
#include <figura/media/QZScaleBehavior.h>

#include <QObject>

#include <memory>

namespace qz {

struct LocalizedText;

/// How the picture of a media fill is drawn. Alignment, flips and native rotation are kept for the host; the canvas
/// does not apply them. Setting one of those, or the scale behaviour, to its present value registers no undo.
class FIGURA_EXPORT QZMediaFillImageProperties : public QObject, public QZMediaFillProperties
{
    Q_OBJECT
    Q_PROPERTY(qz::QZScaleBehavior scaleBehavior READ scaleBehavior WRITE setScaleBehavior NOTIFY scaleBehaviorChanged)
    Q_PROPERTY(
        qz::QZScaleAlignment scaleAlignment READ scaleAlignment WRITE setScaleAlignment NOTIFY scaleAlignmentChanged)
    Q_PROPERTY(bool isFlippedHorizontally READ isFlippedHorizontally WRITE setFlippedHorizontally NOTIFY
                   isFlippedHorizontallyChanged)
    Q_PROPERTY(
        bool isFlippedVertically READ isFlippedVertically WRITE setFlippedVertically NOTIFY isFlippedVerticallyChanged)
    Q_PROPERTY(
        qz::NativeRotation nativeRotation READ nativeRotation WRITE setNativeRotation NOTIFY nativeRotationChanged)
    Q_PROPERTY(QSizeF naturalSize READ naturalSize WRITE setNaturalSize NOTIFY naturalSizeChanged)
    Q_PROPERTY(double customImageRotation READ customImageRotation WRITE setCustomImageRotation NOTIFY
                   customImageRotationChanged)
    Q_PROPERTY(
        QRectF customImageBounds READ customImageBounds WRITE setCustomImageBounds NOTIFY customImageBoundsChanged)
    Q_PROPERTY(bool customImageAspectLocked READ customImageAspectLocked WRITE setCustomImageAspectLocked NOTIFY
                   customImageAspectLockedChanged)
    Q_PROPERTY(bool alphaInverted READ alphaInverted WRITE setAlphaInverted NOTIFY alphaInvertedChanged)
    Q_PROPERTY(double customImageBoundsOriginX READ customImageBoundsOriginX WRITE setCustomImageBoundsOriginX NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsOriginY READ customImageBoundsOriginY WRITE setCustomImageBoundsOriginY NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsWidth READ customImageBoundsWidth WRITE setCustomImageBoundsWidth NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsHeight READ customImageBoundsHeight WRITE setCustomImageBoundsHeight NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsLeft READ customImageBoundsLeft WRITE setCustomImageBoundsLeft NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsTop READ customImageBoundsTop WRITE setCustomImageBoundsTop NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsRight READ customImageBoundsRight WRITE setCustomImageBoundsRight NOTIFY
                   customImageBoundsChanged)
    Q_PROPERTY(double customImageBoundsBottom READ customImageBoundsBottom WRITE setCustomImageBoundsBottom NOTIFY
                   customImageBoundsChanged)

public:
    /// Posted with this object as the sender, unless it has no owner or the owner is applying a probe result.
    static const QString rotationChangedNotification;
    static const QString flippingChangedNotification;

    static std::shared_ptr<QZMediaFillImageProperties> fromProtoData(const wire::Media_DrawingProperties &message);
    wire::Media_DrawingProperties protoData() const;

    /// The copy has no owner.
    std::shared_ptr<QZMediaFillImageProperties> copy() const;
    /// Registers no undo.
    void copyProperties(const QZMediaFillImageProperties &other);

    QZScaleBehavior scaleBehavior() const { return m_scaleBehavior; }
    void setScaleBehavior(QZScaleBehavior behavior);

    QZScaleAlignment scaleAlignment() const { return m_scaleAlignment; }
    void setScaleAlignment(QZScaleAlignment alignment);

    bool isFlippedHorizontally() const { return m_isFlippedHorizontally; }
    void setFlippedHorizontally(bool flipped);

    bool isFlippedVertically() const { return m_isFlippedVertically; }
    void setFlippedVertically(bool flipped);

    NativeRotation nativeRotation() const { return m_nativeRotation; }
    void setNativeRotation(NativeRotation rotation);

    /// In pixels, as last probed or read. No undo.
    QSizeF naturalSize() const { return m_naturalSize; }
    void setNaturalSize(const QSizeF &size);

    /// Degrees, relative to the element. No undo.
    double customImageRotation() const { return m_customImageRotation; }
    void setCustomImageRotation(double degrees);

    /// The canvas draws the picture into this rectangle; the inspector takes it for a region of the picture. No undo.
    QRectF customImageBounds() const { return m_customImageBounds; }
    void setCustomImageBounds(const QRectF &bounds);

    /// No undo.
    bool customImageAspectLocked() const { return m_customImageAspectLocked; }
    void setCustomImageAspectLocked(bool locked);

    bool alphaInverted() const { return m_alphaInverted; }
    void setAlphaInverted(bool inverted);

    /// The components of customImageBounds(). Unlike the whole rectangle, each registers undo.
    double customImageBoundsOriginX() const { return m_customImageBounds.x(); }
    void setCustomImageBoundsOriginX(double x);
    double customImageBoundsOriginY() const { return m_customImageBounds.y(); }
    void setCustomImageBoundsOriginY(double y);
    double customImageBoundsWidth() const { return m_customImageBounds.width(); }
    void setCustomImageBoundsWidth(double width);
    double customImageBoundsHeight() const { return m_customImageBounds.height(); }
    void setCustomImageBoundsHeight(double height);

    /// Its insets from the edges of the picture. Setting one registers undo and leaves the opposite edge in place.
    double customImageBoundsLeft() const { return m_customImageBounds.x(); }
    void setCustomImageBoundsLeft(double inset);
    double customImageBoundsTop() const { return m_customImageBounds.y(); }
    void setCustomImageBoundsTop(double inset);
    double customImageBoundsRight() const;
    void setCustomImageBoundsRight(double inset);
    double customImageBoundsBottom() const;
    void setCustomImageBoundsBottom(double inset);

Q_SIGNALS:
    void scaleBehaviorChanged();
    void scaleAlignmentChanged();
    void isFlippedHorizontallyChanged();
    void isFlippedVerticallyChanged();
    void nativeRotationChanged();
    void naturalSizeChanged();
    void customImageRotationChanged();
    void customImageBoundsChanged();
    void customImageAspectLockedChanged();
    void alphaInvertedChanged();

private:
    /// The components of the custom rectangle that one edit changes; its undo leaves the others alone.
    struct BoundsEdit
    {
        std::optional<double> x = {};
        std::optional<double> y = {};
        std::optional<double> width = {};
        std::optional<double> height = {};
    };

    void editCustomImageBounds(const BoundsEdit &edit);
    template<typename Value>
    bool store(Value &field, Value value, void (QZMediaFillImageProperties::*setter)(Value), const LocalizedText &name);

    QZScaleBehavior m_scaleBehavior = QZScaleBehavior::scaleToFit;
    QZScaleAlignment m_scaleAlignment = QZScaleAlignment::middleCenter;
    bool m_isFlippedHorizontally = false;
    bool m_isFlippedVertically = false;
    NativeRotation m_nativeRotation = NativeRotation::rotation0;
    QSizeF m_naturalSize{0, 0};
    double m_customImageRotation = 0;
    QRectF m_customImageBounds;
    bool m_customImageAspectLocked = false;
    bool m_alphaInverted = false;
};

} // namespace qz
