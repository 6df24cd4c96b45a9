#pragma once

#include <easel/element/EaselElementDrawingHint.h>
#include <figura/Export.h>
#include <figura/fill/QZGraphicFillParent.h>
#include <figura/fill/QZGraphicFillType.h>
#include <outside/wireform/Forward.h>

#include <QObject>

#include <memory>
#include <optional>

class QPainterPath;
class QRectF;

namespace qz {

class DrawingContext;
class QZGraphicFillDataColor;
class QZGraphicFillDataGradient;
class QZGraphicFillDataMedia;
class QZMediaFillImageProperties;

/// The interior of an element. It keeps the data of every type that it has had, so that switching back restores it,
/// but draws and stores only that of its present type.
class FIGURA_EXPORT QZGraphicFill : public QObject, public virtual Trackable
{
    Q_OBJECT
    Q_PROPERTY(qz::QZGraphicFillType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(
        std::shared_ptr<qz::QZGraphicFillDataColor> colorData READ colorData WRITE setColorData NOTIFY colorDataChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicFillDataGradient> gradientData READ gradientData WRITE setGradientData
                   NOTIFY gradientDataChanged)
    Q_PROPERTY(
        std::shared_ptr<qz::QZGraphicFillDataMedia> mediaData READ mediaData WRITE setMediaData NOTIFY mediaDataChanged)

public:
    /// A fill of the default colour.
    explicit QZGraphicFill(QZGraphicFillParent *owner = nullptr);
    explicit QZGraphicFill(const wire::Graphics_Fill &message);

    static std::shared_ptr<QZGraphicFill> fromProtoData(const wire::Graphics_Fill &message);
    /// Writes no fill while the data of the present type is missing.
    wire::Graphics_Fill protoData() const;

    /// The copy has data of its own and the same owner. Neither call registers undo.
    std::shared_ptr<QZGraphicFill> copy() const;
    void copyProperties(const QZGraphicFill &from);

    static QStringList observablePropertyKeys();

    QZGraphicFillParent *owner() const { return m_owner.get(); }
    void setOwner(QZGraphicFillParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const;

    QZGraphicFillType type() const { return m_type; }
    /// Makes default data for that type if there is none yet.
    void setType(QZGraphicFillType type);

    /// Each may be null. Replacing one changes neither the type nor the undo history.
    const std::shared_ptr<QZGraphicFillDataColor> &colorData() const { return m_colorData; }
    void setColorData(std::shared_ptr<QZGraphicFillDataColor> data);
    const std::shared_ptr<QZGraphicFillDataGradient> &gradientData() const { return m_gradientData; }
    void setGradientData(std::shared_ptr<QZGraphicFillDataGradient> data);
    const std::shared_ptr<QZGraphicFillDataMedia> &mediaData() const { return m_mediaData; }
    void setMediaData(std::shared_ptr<QZGraphicFillDataMedia> data);

    /// Those of the media data's media fill, whatever the present type; null if there are none.
    QZMediaFillImageProperties *imageProperties() const;

    /// How opaque the fill is at most, from 0 to 1.
    double alpha() const;

    /// The context is already turned by `rotation`. `pathBounds` is the tight box of `path`.
    void draw(DrawingContext &context, const QPainterPath &path, EaselElementDrawingHints hints, double rotation,
              const QRectF &bounds, const QRectF &pathBounds) const;
    /// Differs whenever draw() would paint a given outline differently, given the element's rotation. None for media
    /// whose bitmap is not at hand.
    std::optional<size_t> drawingKey(EaselElementDrawingHints hints) const;
    /// Differs whenever draw() would cover a given outline differently, colours aside; a move leaves it alone.
    size_t coverageKey(EaselElementDrawingHints hints, double rotation, const QRectF &bounds) const;

Q_SIGNALS:
    void typeChanged();
    void colorDataChanged();
    void gradientDataChanged();
    void mediaDataChanged();

private:
    /// The present type, or none while its data is missing.
    QZGraphicFillType typeWithData() const;

    Weak<QZGraphicFillParent> m_owner;
    QZGraphicFillType m_type = QZGraphicFillType::none;
    std::shared_ptr<QZGraphicFillDataColor> m_colorData;
    std::shared_ptr<QZGraphicFillDataGradient> m_gradientData;
    std::shared_ptr<QZGraphicFillDataMedia> m_mediaData;
};

} // namespace qz
