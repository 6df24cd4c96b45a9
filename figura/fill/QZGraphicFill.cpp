/*
 * Holds one data object each for colour, gradient and media, any of which may be null, and lets
 * the type choose the one that is drawn, stored and hashed. The switches go through
 * typeWithData(), which reports none when the chosen data is missing, so their branches
 * dereference without a check. Changing the type leaves the data of the others in place for a
 * later return. drawingKey() and coverageKey() hash the fill's share in what draw() produces, so a
 * change to one of them usually concerns the others.
 */
#include <figura/element/ElementUndoNames.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/KeyPath.h>
#include <platform/UndoManager.h>
#include <platform/drawing/PathGeometry.h>

#include <utility>

namespace qz {
namespace {

using Type = QZGraphicFillType;

// Data carries a pointer back to its fill, so one object cannot serve two fills; copyProperties()
// therefore installs copies. Null is accepted and empties the field.
template<typename Data>
void install(std::shared_ptr<Data> &field, std::shared_ptr<Data> data, QZGraphicFill *fill)
{
    registerKeyPathLink<Data>();
    if (data)
        data->setFill(fill);
    field = std::move(data);
}

template<typename Data>
std::shared_ptr<Data> copyOf(const std::shared_ptr<Data> &data)
{
    return data ? data->copy() : nullptr;
}

} // namespace

QZGraphicFill::QZGraphicFill(QZGraphicFillParent *owner)
    : m_owner(owner)
    , m_type(Type::color)
{
    setColorData(std::make_shared<QZGraphicFillDataColor>());
}

QZGraphicFill::QZGraphicFill(const wire::Graphics_Fill &message)
{
    // A message with none of the three leaves the data null, and typeWithData() then reports none
    // whatever m_type holds.
    if (message.has_color()) {
        m_type = Type::color;
        setColorData(QZGraphicFillDataColor::fromProtoData(message.color()));
    } else if (message.has_gradient()) {
        m_type = Type::gradient;
        setGradientData(std::make_shared<QZGraphicFillDataGradient>(QZGradient::fromProtoData(message.gradient())));
    } else if (message.has_media()) {
        m_type = Type::media;
        setMediaData(std::make_shared<QZGraphicFillDataMedia>(QZMediaFill::fromProtoData(message.media())));
    }
}

std::shared_ptr<QZGraphicFill> QZGraphicFill::fromProtoData(const wire::Graphics_Fill &message)
{
    return std::make_shared<QZGraphicFill>(message);
}

wire::Graphics_Fill QZGraphicFill::protoData() const
{
    wire::Graphics_Fill message;
    // Only the data in use is written. A gradient kept behind a colour fill survives copy() but
    // not storing.
    switch (typeWithData()) {
    case Type::color:
        *message.mutable_color() = m_colorData->protoData();
        break;
    case Type::gradient:
        *message.mutable_gradient() = m_gradientData->gradient()->protoData();
        break;
    case Type::media:
        *message.mutable_media() = m_mediaData->mediaFill()->protoData();
        break;
    case Type::none:
        break;
    }
    return message;
}

std::shared_ptr<QZGraphicFill> QZGraphicFill::copy() const
{
    auto fill = std::make_shared<QZGraphicFill>();
    fill->copyProperties(*this);
    return fill;
}

void QZGraphicFill::copyProperties(const QZGraphicFill &from)
{
    // undoManager() is reached through the owner, so this must precede the disabler.
    setOwner(from.owner());
    const UndoDisabler disabler(undoManager());
    // Must come before the data: setType() creates default data where there is none, and the
    // setters below then replace it, with null if need be. In the other order, a source of type
    // media without media data would yield a copy with an empty media fill.
    setType(from.type());
    setColorData(copyOf(from.colorData()));
    setGradientData(copyOf(from.gradientData()));
    setMediaData(copyOf(from.mediaData()));
}

QStringList QZGraphicFill::observablePropertyKeys()
{
    return {"type",
            "colorData.color",
            "gradientData.firstColor",
            "gradientData.secondColor",
            "gradientData.angle",
            "mediaData.mediaFill.imageProperties.scaleBehavior",
            "mediaData.mediaFill.imageProperties.isFlippedVertically",
            "mediaData.mediaFill.imageProperties.isFlippedHorizontally",
            "mediaData.mediaFill.imageProperties.customImageBounds",
            "mediaData.mediaFill.imageProperties.alphaInverted",
            "mediaData.mediaFill"};
}

UndoManager *QZGraphicFill::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

void QZGraphicFill::setType(QZGraphicFillType type)
{
    // The type is stored first and missing data is created next, so a receiver of typeChanged()
    // finds both in place. Setting the current type again still records undo and signals.
    const Type oldType = std::exchange(m_type, type);
    if (type == Type::color && !m_colorData)
        setColorData(std::make_shared<QZGraphicFillDataColor>());
    else if (type == Type::gradient && !m_gradientData)
        setGradientData(std::make_shared<QZGraphicFillDataGradient>());
    else if (type == Type::media && !m_mediaData)
        setMediaData(std::make_shared<QZGraphicFillDataMedia>(QZMediaFill::create(QZMediaFillType::none)));
    // Undo is described as a call of this same setter with the old type. Data created above is not
    // part of it and stays.
    recordUndo(this, &QZGraphicFill::setType, oldType, undoNames::fillType);
    Q_EMIT typeChanged();
}

QZGraphicFillType QZGraphicFill::typeWithData() const
{
    const bool hasData = (m_type == Type::color && m_colorData) || (m_type == Type::gradient && m_gradientData)
                         || (m_type == Type::media && m_mediaData);
    return hasData ? m_type : Type::none;
}

void QZGraphicFill::setColorData(std::shared_ptr<QZGraphicFillDataColor> data)
{
    install(m_colorData, std::move(data), this);
    Q_EMIT colorDataChanged();
}

void QZGraphicFill::setGradientData(std::shared_ptr<QZGraphicFillDataGradient> data)
{
    install(m_gradientData, std::move(data), this);
    Q_EMIT gradientDataChanged();
}

void QZGraphicFill::setMediaData(std::shared_ptr<QZGraphicFillDataMedia> data)
{
    install(m_mediaData, std::move(data), this);
    Q_EMIT mediaDataChanged();
}

// Answers from the media data whatever the current type, so a result does not mean that media is
// being drawn. The pointer is borrowed from the media fill.
QZMediaFillImageProperties *QZGraphicFill::imageProperties() const
{
    return m_mediaData ? m_mediaData->mediaFill()->imageProperties().get() : nullptr;
}

double QZGraphicFill::alpha() const
{
    // An invalid QColor reports full alpha, so it has to be caught here to count as transparent.
    const auto alphaOf = [](const QColor &color) { return color.isValid() ? color.alphaF() : 0.0; };
    switch (typeWithData()) {
    case Type::color:
        return alphaOf(m_colorData->color());
    case Type::gradient:
        // The stronger end decides: alphas of 0.2 and 0.8 give 0.8, and 0 means that both ends are
        // transparent.
        return std::max(alphaOf(m_gradientData->firstColor()), alphaOf(m_gradientData->secondColor()));
    case Type::media:
        return m_mediaData->mediaFill()->type() == QZMediaFillType::none ? 0 : 1;
    case Type::none:
        break;
    }
    return 0;
}

void QZGraphicFill::draw(DrawingContext &context, const QPainterPath &path, EaselElementDrawingHints hints,
                         double rotation, const QRectF &bounds, const QRectF &pathBounds) const
{
    if (hints.testFlag(EaselElementDrawingHint::skipFill))
        return;
    switch (typeWithData()) {
    case Type::color:
        m_colorData->draw(context, path, hints);
        break;
    case Type::gradient:
        m_gradientData->draw(context, path, pathBounds);
        break;
    case Type::media:
        // Held, since drawing signals and a receiver may replace it.
        std::shared_ptr(m_mediaData->mediaFill())->draw(context, path, hints, bounds.size(), rotation, pathBounds);
        break;
    case Type::none:
        break;
    }
}

std::optional<size_t> QZGraphicFill::drawingKey(EaselElementDrawingHints hints) const
{
    const Type drawn = hints.testFlag(EaselElementDrawingHint::skipFill) ? Type::none : typeWithData();
    // Starting from the type keeps fills of different types apart even when the values hashed
    // after it agree.
    const size_t seed = size_t(drawn);
    switch (drawn) {
    case Type::color:
        // The 64-bit form keeps 16 bits a channel, so colours that differ by less than an 8-bit
        // step still get different input. The mask hint counts because drawing a colour receives
        // the hints.
        return qHashMulti(seed, quint64(m_colorData->color().rgba64()),
                          hints.testFlag(EaselElementDrawingHint::forRenderMask));
    case Type::gradient:
        // An empty gradient has invalid end colours, which read as opaque black in this form; the
        // flag tells it from a ramp that really is black.
        return qHashMulti(seed, m_gradientData->gradient()->stops().isEmpty(),
                          quint64(m_gradientData->firstColor().rgba64()),
                          quint64(m_gradientData->secondColor().rgba64()), m_gradientData->angle());
    case Type::media:
        // Media without a key of its own leaves the whole fill without one, rather than with a key
        // that could wrongly match.
        if (const std::optional<size_t> media = m_mediaData->mediaFill()->drawingKey())
            return qHashMulti(seed, *media);
        return std::nullopt;
    case Type::none:
        break;
    }
    return seed;
}

// Takes in opacity and placement but not hue: red and blue of equal alpha share a key here, though
// not in drawingKey().
size_t QZGraphicFill::coverageKey(EaselElementDrawingHints hints, double rotation, const QRectF &bounds) const
{
    const Type drawn = hints.testFlag(EaselElementDrawingHint::skipFill) ? Type::none : typeWithData();
    const size_t seed = size_t(drawn);
    switch (drawn) {
    case Type::color:
        return qHashMulti(seed, m_colorData->color().alpha(), hints.testFlag(EaselElementDrawingHint::forRenderMask));
    case Type::gradient:
        return qHashMulti(seed, m_gradientData->firstColor().alpha(), m_gradientData->secondColor().alpha(),
                          m_gradientData->angle());
    case Type::media:
        if (const QZMediaFillImageProperties *image = imageProperties()) {
            const size_t picture =
                qHashMulti(seed, m_mediaData->mediaFill()->coverageKey(), int(image->scaleBehavior()));
            // Frame and rotation enter the key for a custom placement alone.
            if (image->scaleBehavior() != QZScaleBehavior::customScale)
                return picture;
            // Measured from the frame's corner, so that moving element and image together keeps
            // the key: an image at (110, 70) in a frame at (100, 50) gives (10, 20), and still
            // does after both move by 30.
            const QRectF place = image->customImageBounds().translated(-bounds.topLeft());
            return qHashMulti(picture, lengthKey(place.x()), lengthKey(place.y()), lengthKey(place.width()),
                              lengthKey(place.height()), image->customImageRotation(), rotation);
        }
        break;
    case Type::none:
        break;
    }
    // Reached when nothing is drawn and for media without image properties; the type is then the
    // whole key.
    return seed;
}

} // namespace qz
