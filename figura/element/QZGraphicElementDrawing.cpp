// What a QZGraphicElement covers and how it is drawn.

#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/element/OutlineMeasures.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/path/QZGraphicPath.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <bit>
#include <type_traits>
#include <typeinfo>

namespace qz {
namespace {

using Box = OutlineMeasures::Box;
using Hint = EaselElementDrawingHint;

// Gives the factor by which drawInView() multiplies the painter's opacity, kept within 0 to 1
// whatever is stored.
double layerAlpha(double opacity, EaselElementDrawingHints hints)
{
    // Tested first, so this hint wins when halfOpacity is set as well.
    if (hints.testFlag(Hint::fullOpacity))
        return 1;
    // Halving comes before the limit: a stored 1.6 becomes 0.8 here, where limiting first would
    // give 0.5.
    const double alpha = hints.testFlag(Hint::halfOpacity) ? opacity / 2 : opacity;
    // NaN fails the comparison too and ends as 0.
    return alpha > 0 ? std::min(alpha, 1.0) : 0;
}

/// Mixes in the exact bits of each value, which costs far less than hashing each by its type; a drawing key is made for
/// every element at every redraw. Each step is a bijection of the value, so a change of any one value alone always
/// changes the 64-bit state.
class KeyMix
{
public:
    // The fold adds the values from left to right, and their order shapes the result.
    template<typename... Values>
    explicit KeyMix(Values... values)
    {
        (add(values), ...);
    }

    // Where size_t has 32 bits this cuts the state, and two different states may then give the
    // same value.
    size_t value() const { return size_t(m_state); }

private:
    template<typename Value>
    void add(Value value)
    {
        // Enums and colours do not pass this check, so callers cast them to an integer first.
        static_assert(std::is_arithmetic_v<Value> && sizeof(Value) <= sizeof(quint64));
        quint64 bits = 0;
        if constexpr (std::is_floating_point_v<Value>)
            bits = std::bit_cast<quint64>(double(value));
        else
            bits = quint64(value);
        // Xor, multiplication by an odd constant and rotation can each be undone modulo 2^64; an
        // even constant would lose a bit. The rotation brings high bits down, since a product
        // carries changes upward only.
        m_state = std::rotl((m_state ^ bits) * 0x9e3779b97f4a7c15, 29);
    }

    quint64 m_state = 0;
};

} // namespace

// Negative because insets count inward: a feather growth of 3 gives -3, which moves the outline 3
// outward. An open outline stays as it is.
double QZGraphicElement::outlineInset(const QRectF &drawingBounds) const
{
    return isClosed() ? -m_feather->outlineGrowth(drawingBounds) : 0;
}

// Empty for a stroke that is off or whose width is zero, negative, NaN or not drawable. Measuring,
// hit testing and interiorKey() share this answer, so they agree on when a stroke counts.
std::optional<double> QZGraphicElement::drawnStrokeWidth() const
{
    const double width = m_stroke->width();
    return m_stroke->enabled() && width > 0 && isDrawable(width) ? std::optional(width) : std::nullopt;
}

std::optional<QPainterPath> QZGraphicElement::pathFor(const QRectF &rect, bool rotated, double insetBy) const
{
    return OutlineMeasures::outline(*m_path, rect, rotated, insetBy);
}

// The frame comes from the path's owner rather than from this element; a path without an owner is
// measured in a null rectangle.
QRectF QZGraphicElement::pathBounds(bool rotated) const
{
    const QZGraphicPathParent *pathOwner = m_path->owner();
    return m_measures->bounds(*m_path, {pathOwner ? pathOwner->bounds() : QRectF(), rotated}, Box::tight);
}

// The box kind follows enabled() alone, so a stroke that is on with width 0 is still measured
// tight, though no width is passed.
QRectF QZGraphicElement::pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const
{
    return m_measures->bounds(*m_path, {drawingBounds, rotated, outlineInset(drawingBounds), drawnStrokeWidth()},
                              m_stroke->enabled() ? Box::tight : Box::controlPoints);
}

std::optional<QPainterPath> QZGraphicElement::strokedPath(bool rotated) const
{
    // The inset is 0, so the growth for the feather is left out here, unlike in
    // pathBoundsWithStrokeAndFeather().
    if (const std::optional<double> width = drawnStrokeWidth())
        return m_measures->area(*m_path, {bounds(), rotated, 0, width});
    return pathFor(bounds(), rotated);
}

QRectF QZGraphicElement::drawingBoundsNoShadow(bool rotated) const
{
    return pathBoundsWithStrokeAndFeather(bounds(), rotated);
}

QRectF QZGraphicElement::drawingBounds(bool rotated) const
{
    const QRectF body = pathBoundsWithStrokeAndFeather(bounds(), rotated);
    // The shadow keeps its angle on the canvas as the element turns, so that unturned it falls as far the other way.
    const double turn = rotated ? 0 : -flippedDegreeAngle(rotation());
    // Without shadow bounds the body alone is the answer; otherwise both are united, since a
    // shadow may fall wholly to one side.
    const std::optional<QRectF> shadowed = m_shadow->shadowBounds(body, turn);
    return shadowed ? united(body, *shadowed) : body;
}

bool QZGraphicElement::contentsUnderPoint(QPointF point) const
{
    // The canvas asks every element at every mouse move; most are nowhere near.
    if (!m_measures->isNear(*m_path, {bounds(), true, 0, drawnStrokeWidth()}, point))
        return false;
    const auto holdsPoint = [point](const std::optional<QPainterPath> &area) {
        return area && windingContains(*area, point);
    };
    // Both tests are needed: the stroke's area is a band along the outline and misses the middle
    // of a large shape, while the outline misses the outer part of the band.
    return holdsPoint(pathFor(bounds(), true)) || holdsPoint(strokedPath(true));
}

bool QZGraphicElement::pathUnderPoint(QPointF point, double withinDistance) const
{
    // Reads the width directly, so a stroke that is off still counts. Width 4 and distance 3 make
    // a band of 7, measured like a stroke of that width, which is 3.5 to either side.
    const double band = m_stroke->width() + withinDistance;
    // The negated comparison also turns away NaN. The box test then spares most points the
    // costlier stroke area.
    if (!(band > 0) || !containsPoint(outset(pathBounds(true), strokeReach(band)), point))
        return false;
    const std::optional<QPainterPath> area = m_measures->area(*m_path, {bounds(), true, 0, band});
    return area && windingContains(*area, point);
}

void QZGraphicElement::draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints, double)
{
    drawInView(context, nullptr, withRotation, hints);
}

void QZGraphicElement::drawInView(DrawingContext &context, QWidget *view, bool rotated, EaselElementDrawingHints hints)
{
    const QRectF frame = bounds();
    // The outline is built unturned, because the painter is turned below; asking for a rotated one
    // would turn it twice.
    const std::optional<QPainterPath> outline = OutlineMeasures::outline(*m_path, frame, false, outlineInset(frame));
    if (!outline || !isDrawable(m_path->rotation()))
        return;

    const DrawingContext::SavedState saved(context);
    QPainter &painter = context.painter();
    // Has to precede the turn. Each new transform applies to points before those already set, so
    // points are turned on the canvas first and moved afterwards.
    if (hints.testFlag(Hint::forRenderer))
        painter.translate(-frame.topLeft());
    const bool isTurned = rotated && !hints.testFlag(Hint::isBeingEdited);
    const QTransform turn = isTurned ? m_path->rotationTransformForBounds(frame) : QTransform();
    if (!turn.isIdentity())
        painter.setWorldTransform(turn, true);
    // Multiplies instead of replacing, so 0.5 under a painter already at 0.5 paints at 0.25.
    if (const double alpha = layerAlpha(opacity(), hints); alpha < 1)
        painter.setOpacity(painter.opacity() * alpha);
    // Must run before the layer is set up: hasShadow() below looks for what this step sets on the
    // context.
    if (!hints.testFlag(Hint::skipShadow))
        drawShadow(context, view, hints);

    DrawingContext::Layer layer{.isMasked = isClosed() && m_feather->fades(frame)};
    // While its scale is edited, the media shows beyond the outline. Bounds place the layer's image alike in every
    // repaint, where the repaint's own area would not.
    if (context.needsBounds(layer)) {
        // Unturned, as the painter already carries the turn.
        layer.bounds = pathBoundsWithStrokeAndFeather(frame, false);
        if (hints.testFlag(Hint::isBeingCustomScaleEdited)) {
            const PlacedMedia placed = placedMedia(*outline);
            layer.bounds = united(*layer.bounds, placed.turn.mapRect(placed.rect));
        }
    }
    // The key covers shape and translucency, so a cached blur is reused until one of them changes.
    if (context.hasShadow())
        layer.shadowReuse = {&m_shadowImages, interiorKey(*outline, hints)};

    context.drawLayer(layer, [&](DrawingContext &body) {
        drawInterior(body, *outline, m_path->isClosed(), hints, frame);
        // Declared outside the condition so that the undone turn lasts until drawFeather() has
        // returned.
        std::optional<DrawingContext::SavedState> turned;
        if (!turn.isIdentity()) {
            turned.emplace(body);
            // Applied before the turn already set, the inverse cancels it and leaves plain canvas
            // points, as drawFeather() expects.
            body.painter().setWorldTransform(turn.inverted(), true);
        }
        drawFeather(body, view, isTurned, frame, hints);
    });
    // Outside the layer, hence not masked by the feather, but still under the turn and opacity set
    // above.
    drawAfterShadow(context, *outline, view, hints);
}

QRectF QZGraphicElement::shownSourceBounds() const
{
    // As drawInView() turns the context and the media fill places its custom rectangle in it.
    const QRectF frame = bounds();
    const std::optional<QPainterPath> outline = OutlineMeasures::outline(*m_path, frame, false, outlineInset(frame));
    if (!outline || !isDrawable(m_path->rotation()))
        return QZCustomScaleEditorTarget::shownSourceBounds();
    const PlacedMedia placed = placedMedia(*outline);
    // The left factor applies first: the media's own turn, then the frame's. The result is the
    // upright box around the turned media, so a 100 by 100 picture at 45 degrees in an unturned
    // element gives about 141 by 141.
    return (placed.turn * m_path->rotationTransformForBounds(frame)).mapRect(placed.rect);
}

QZGraphicElement::PlacedMedia QZGraphicElement::placedMedia(const QPainterPath &outline) const
{
    const QRectF rect =
        rotatedAroundCenterOf(sourceBounds(), tightBoundingRect(outline), -toRadians(flippedDegreeAngle(rotation())));
    // Only the difference is turned here, because the frame's turn adds the rest: media at 50
    // degrees in an element at 30 gets 20.
    return {rect, rotationAbout(rect.center(), flippedDegreeAngle(sourceRotation() - rotation()))};
}

void QZGraphicElement::drawShadow(DrawingContext &context, QWidget *, EaselElementDrawingHints hints)
{
    if (!hints.testFlag(Hint::isBeingCustomScaleEdited))
        m_shadow->draw(context);
}

void QZGraphicElement::drawInterior(DrawingContext &context, const QPainterPath &path, bool isClosedPath,
                                    EaselElementDrawingHints hints, const QRectF &drawingBounds)
{
    // An open outline skips the fill but keeps its stroke. The stroke comes second so that the
    // fill does not cover its inner half.
    if (isClosedPath)
        m_fill->draw(context, path, hints, rotation(), drawingBounds, tightBoundingRect(path));
    m_stroke->draw(context, path);
}

void QZGraphicElement::drawFeather(DrawingContext &context, QWidget *, bool rotated, const QRectF &drawingBounds,
                                   EaselElementDrawingHints)
{
    // The same closed test as for the layer's mask and outlineInset(), so that growth, mask and
    // feather go together.
    if (isClosed())
        m_feather->draw(context, rotated, drawingBounds);
}

void QZGraphicElement::drawAfterShadow(DrawingContext &, const QPainterPath &, QWidget *, EaselElementDrawingHints) {}

std::optional<size_t> QZGraphicElement::drawingRevision() const
{
    // Compares the exact dynamic type, so a subclass gets no key unless it overrides this.
    return typeid(*this) == typeid(QZGraphicElement) ? drawingKey() : std::nullopt;
}

std::optional<size_t> QZGraphicElement::drawingKey() const
{
    const QRectF frame = bounds();
    // An open outline draws no fill, whatever it holds: a picture in it would have no key, as it is never drawn.
    const std::optional<size_t> fill = m_path->isClosed() ? m_fill->drawingKey({}) : std::optional<size_t>(0);
    if (!fill)
        return std::nullopt;
    const QTransform turn = m_path->rotationTransformForBounds(frame);
    const QSizeF shadowOffset = m_shadow->offsetSize();
    // Both closed tests go in, since drawInView() uses the path's for the fill and the element's
    // for the feather. Anything new that affects painting must be added here, or a stale picture
    // could pass as current.
    return KeyMix(*fill, m_path->revision(), m_path->rotation(), m_path->isClosed(), isClosed(), frame.x(), frame.y(),
                  frame.width(), frame.height(), rotation(), opacity(), turn.m11(), turn.m12(), turn.m21(), turn.m22(),
                  turn.dx(), turn.dy(), int(m_stroke->type()), m_stroke->width(), quint64(m_stroke->color().rgba64()),
                  int(m_shadow->type()), m_shadow->angle(), m_shadow->offset(), m_shadow->radius(),
                  quint64(m_shadow->color().rgba64()), m_shadow->opacity(), shadowOffset.width(), shadowOffset.height(),
                  int(m_feather->type()), m_feather->radius(), m_feather->drawingRadius(frame))
        .value();
}

size_t QZGraphicElement::interiorKey(const QPainterPath &path, EaselElementDrawingHints hints) const
{
    // An open outline draws no fill, whatever it holds.
    const size_t fill = m_path->isClosed() ? m_fill->coverageKey(hints, rotation(), bounds()) : 0;
    // The first argument serves as the seed. Of the stroke's colour only alpha counts: going from
    // opaque red to opaque blue keeps the blurred shadow.
    return qHashMulti(shapeKey(path), m_path->isClosed(), fill, drawnStrokeWidth().value_or(0),
                      m_stroke->color().alpha(), int(m_feather->type()), m_feather->drawingRadius(bounds()));
}

} // namespace qz
