#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/drawing/PixelCopy.h>
#include <easel/element/EaselCursor.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/guides/QZAlignmentArrow.h>
#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

/// In screen points.
constexpr double guidelineHitTolerance = 3.0;
/// How far in device pixels a line that is cut short reaches past what is repainted. Antialiasing reads no further.
constexpr double cutLineSlack = 3;
/// Beyond this many parts the repainted area is taken as one rectangle around them.
constexpr int mostCutParts = 64;
/// Beyond this many device pixels of lines in all, the painter strokes a set of guidelines faster than they go straight
/// into the pixels: its stroke costs what blending the rows of a few thousand pixels of line costs here, and it blends
/// long rows faster.
constexpr double mostLengthOnPixels = 4096;

/// The parts of the device that a paint may change, in the painter's coordinates, or none where they are unknown.
std::optional<QList<QRectF>> paintedParts(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    const QTransform toDevice = painter.deviceTransform();
    if (clip.isEmpty() || toDevice.type() > QTransform::TxScale || !toDevice.isInvertible())
        return std::nullopt;
    const QTransform fromDevice = toDevice.inverted();
    QList<QRectF> parts;
    if (clip.rectCount() > mostCutParts)
        parts.append(fromDevice.mapRect(QRectF(clip.boundingRect())));
    else
        std::ranges::transform(clip, std::back_inserter(parts),
                               [&](const QRect &part) { return fromDevice.mapRect(QRectF(part)); });
    return parts;
}

/// The stretches of the upright and level lines that pass within `reach` of the parts, each running `reach` past them,
/// in the direction of the line; other lines whole. A stroke of a stretch covers the pixels of the parts as a stroke of
/// the whole line does, and spares the rasteriser the rest of its length.
QList<QLineF> cutToParts(const QList<QLineF> &lines, const QList<QRectF> &parts, double reach)
{
    QList<QLineF> cut;
    std::vector<std::pair<double, double>> stretches;
    for (const QLineF &line : lines) {
        const bool isLevel = line.y1() == line.y2();
        const bool isUpright = line.x1() == line.x2();
        if (isLevel == isUpright) {
            cut.append(line);
            continue;
        }
        const double from = isLevel ? line.x1() : line.y1();
        const double to = isLevel ? line.x2() : line.y2();
        const double across = isLevel ? line.y1() : line.x1();
        stretches.clear();
        for (const QRectF &part : parts) {
            const auto [acrossLow, acrossHigh] =
                isLevel ? std::pair(part.top(), part.bottom()) : std::pair(part.left(), part.right());
            if (across < acrossLow - reach || across > acrossHigh + reach)
                continue;
            const auto [alongLow, alongHigh] =
                isLevel ? std::pair(part.left(), part.right()) : std::pair(part.top(), part.bottom());
            const double start = std::max(std::min(from, to), alongLow - reach);
            const double end = std::min(std::max(from, to), alongHigh + reach);
            if (start < end)
                stretches.emplace_back(start, end);
        }
        std::ranges::sort(stretches);
        for (size_t i = 0; i < stretches.size();) {
            auto [start, end] = stretches[i];
            for (++i; i < stretches.size() && stretches[i].first <= end; ++i)
                end = std::max(end, stretches[i].second);
            const auto [first, second] = from <= to ? std::pair(start, end) : std::pair(end, start);
            cut.append(isLevel ? QLineF(first, across, second, across) : QLineF(across, first, across, second));
        }
    }
    return cut;
}

QList<QLineF> linesAcross(const EaselRulerGuidelineList &guidelines, const QRectF &span)
{
    QList<QLineF> lines;
    for (const EaselRulerGuidelinePtr &guideline : guidelines)
        lines.append(lineAcross(*guideline, span));
    return lines;
}

} // namespace

CanvasGuides::CanvasGuides(EaselViewController &canvas)
    : m_canvas(canvas)
{
    for (const auto changed :
         {&EaselViewController::magnificationFactorChanged, &EaselViewController::alwaysShowFixedGuidelinesChanged})
        QObject::connect(&canvas, changed, &canvas, [this] { updateMarks(); });
}

GuideOptions CanvasGuides::options() const
{
    return {.edges = m_canvas.showObjectEdgeGuides(),
            .centers = m_canvas.showObjectCenterGuides(),
            .sizing = m_canvas.showRelativeSizing(),
            .spacing = m_canvas.showRelativeSpacing()};
}

double CanvasGuides::snapDistance() const
{
    return m_canvas.alignmentGuideSnapDistance() / m_canvas.magnificationFactor();
}

SnapTargets CanvasGuides::snapTargets(const EaselElementList &dragged) const
{
    QSet<QUuid> excluded;
    for (const EaselElementPtr &element : dragged)
        excluded.insert(element->uuid());
    const auto editor = m_canvas.customScaleEditor();
    if (editor && dragged.size() == 1 && editor->editingTarget()->uuid() == dragged.first()->uuid()
        && editor->isMovingWithEditingTarget())
        excluded.insert(editor->uuid());

    SnapTargets targets{options(), m_canvas.canvasGuidelines()};
    if (const EaselViewDataSource *source = m_canvas.dataSource()) {
        addElementTargets(targets, source->canvasElements(), dragged, excluded);
        targets.candidates += staticGuidelines(source->fixedRulerGuidelines(), visibleRulerGuidelines(),
                                               m_canvas.scrollView()->scrollableRect());
    }
    m_spacingIndexes.attach(targets);
    return targets;
}

void CanvasGuides::addElementTargets(SnapTargets &targets, const EaselElementList &elements,
                                     const EaselElementList &dragged, const QSet<QUuid> &excluded) const
{
    // The canvas compares, at each redraw, every element behind those that follow the pointer with what it drew of it
    // the time before. Once it has done so since the latest step and found nothing changed, what those elements offer
    // is as it was then. Only while the elements that it leaves out are those dragged, and no scale editor, which
    // follows the pointer too, might be a target.
    const EaselDocumentView *view = m_canvas.canvasView();
    const qsizetype leftOut = view->uncomparedElements();
    const bool leavesOutDraggedAlone =
        leftOut == dragged.size() && leftOut <= elements.size()
        && std::ranges::all_of(elements.first(leftOut),
                               [&](const EaselElementPtr &element) { return excluded.contains(element->uuid()); });
    const bool isKept = m_elementTargets && !m_canvas.customScaleEditor() && m_elementTargets->dragged == dragged
                        && m_elementTargets->options == targets.options
                        && m_elementTargets->epoch == view->heldElementsEpoch()
                        && m_elementTargets->redraws < view->comparingRedraws() && leavesOutDraggedAlone;
    if (!isKept) {
        SnapTargets own{targets.options};
        own.addElements(elements, excluded);
        m_elementTargets = ElementTargets{.dragged = dragged,
                                          .options = targets.options,
                                          .epoch = view->heldElementsEpoch(),
                                          .candidates = std::move(own.candidates),
                                          .spacingElements = std::move(own.spacingElements)};
    }
    m_elementTargets->redraws = view->comparingRedraws();
    // A step matches each of its lines against them all, and there are thousands on a crowded slide.
    const qsizetype start = targets.candidates.size();
    if (!m_elementTargets->index || m_elementTargets->index->start() != start)
        m_elementTargets->index = std::make_shared<const GuidelineIndex>(m_elementTargets->candidates, start);
    targets.candidates += m_elementTargets->candidates;
    targets.candidateIndex = m_elementTargets->index;
    targets.spacingElements = m_elementTargets->spacingElements;
}

void CanvasGuides::setDynamicGuidelines(EaselGuidelineList guidelines)
{
    m_dynamicGuidelines = std::move(guidelines);
    updateMarks();
}

void CanvasGuides::updateMarks()
{
    const GuidelineMarks old = std::exchange(m_marks, dynamicMarks());
    // Marks stroked alike change only where the lines do; a step of a drag mostly moves their ends.
    const MarksStyle style{lineWidth(), m_canvas.fixedGuidelineColor(), m_canvas.dynamicGuidelineColor()};
    const MarksStyle oldStyle = std::exchange(m_marksStyle, style);
    const auto markAreas = [&](const QList<QRectF> &areas, double strokeWidth) {
        for (const QRectF &area : areas)
            m_canvas.scrollView()->setDocumentNeedsDisplay(outset(area, strokeWidth / 2));
    };
    if (style == oldStyle) {
        markAreas(changedAreas(old, m_marks), style.width);
    } else {
        markAreas(changedAreas({}, old), oldStyle.width);
        markAreas(changedAreas({}, m_marks), style.width);
    }
}

EaselRulerGuidelineList CanvasGuides::rulerGuidelines(QZRulerGuidelineOrientation orientation) const
{
    const EaselViewDataSource *source = m_canvas.dataSource();
    EaselRulerGuidelineList guidelines = source ? source->rulerGuidelines() : EaselRulerGuidelineList();
    guidelines.removeIf(
        [&](const EaselRulerGuidelinePtr &guideline) { return guideline->orientation() != orientation; });
    return guidelines;
}

EaselRulerGuidelineList CanvasGuides::visibleRulerGuidelines() const
{
    const EaselViewDataSource *source = m_canvas.dataSource();
    return source && source->rulerGuidelinesVisible() ? source->rulerGuidelines() : EaselRulerGuidelineList();
}

EaselRulerGuidelinePair CanvasGuides::guidelinesUnderPoint(QPointF point) const
{
    return rulerGuidelinesNear(visibleRulerGuidelines(), point, guidelineHitTolerance / m_canvas.magnificationFactor());
}

QRectF CanvasGuides::rectForGuideline(const EaselRulerGuideline &guideline) const
{
    const QLineF line = lineAcross(guideline, m_canvas.scrollView()->documentRect());
    const bool isHorizontal = guideline.orientation() == QZRulerGuidelineOrientation::horizontal;
    return outset(spanning(line.p1(), line.p2()), isHorizontal ? 0 : lineWidth(), isHorizontal ? lineWidth() : 0);
}

std::optional<QCursor> CanvasGuides::cursorFor(const EaselRulerGuidelinePair &guidelines)
{
    if (guidelines.isEmpty())
        return std::nullopt;
    if (guidelines.horizontal && guidelines.vertical)
        return QCursor(Qt::CrossCursor);
    const EaselRulerGuideline &only = guidelines.horizontal ? *guidelines.horizontal : *guidelines.vertical;
    return easelCursor(only.orientation() == QZRulerGuidelineOrientation::vertical ? EaselCursor::scaleLeftRight
                                                                                   : EaselCursor::scaleUpDown);
}

void CanvasGuides::setRulerEchoSelectionBounds(const std::optional<QRectF> &rect)
{
    const EaselScrollView *view = m_canvas.scrollView();
    CanvasInternals::horizontalRulerView(*view)->setEchoSelection(
        rect ? std::optional(std::pair(rect->left(), rect->right())) : std::nullopt);
    CanvasInternals::verticalRulerView(*view)->setEchoSelection(
        rect ? std::optional(std::pair(rect->top(), rect->bottom())) : std::nullopt);
}

void CanvasGuides::draw(QPainter &painter, const QRectF &dirtyRect) const
{
    const double width = lineWidth();
    const QRectF reach = outset(dirtyRect, width);
    const std::optional<QList<QRectF>> parts = paintedParts(painter);
    const QTransform toDevice = painter.deviceTransform();
    const double deviceScale = std::min(std::abs(toDevice.m11()), std::abs(toDevice.m22()));
    const double slack = width / 2 + cutLineSlack / deviceScale;
    const QRectF shown = painter.worldTransform().inverted().mapRect(QRectF(m_canvas.canvasView()->rect()));
    const auto stroke = [&](QList<QLineF> lines, const QColor &color) {
        lines.removeIf([&](const QLineF &line) {
            const QRectF box = spanning(line.p1(), line.p2());
            return !isFinite(line.p1()) || !isDrawable(box) || !intersects(box, reach);
        });
        // A line that reaches past the view is cut at its edge, or at a repaint's, in every repaint, and the painter
        // covers the last column or row before its clip by the way that the outline runs on past it, which differs
        // from one repaint to the next. So such a level or plumb line goes straight into the pixels, which cover it
        // there as a stroke of the whole line does, wherever it is cut and whatever lines share its set; elsewhere a
        // stroke of it with the others covers it alike. It does so in every repaint, so that where it crosses the
        // others, it blends first in each.
        const UprightOnPixels pixels(painter);
        QList<QLineF> past;
        if (pixels.paints()) {
            lines.removeIf([&](const QLineF &line) {
                const bool goesStraight = (line.dx() == 0 || line.dy() == 0)
                                          && !containsRect(shown, outset(spanning(line.p1(), line.p2()), width / 2))
                                          && pixels.strokes(line, width);
                if (goesStraight)
                    past.append(line);
                return goesStraight;
            });
        }
        // Lines across the canvas would be rasterised along their whole length, though a drag step repaints a few
        // small areas of them.
        if (parts) {
            lines = cutToParts(lines, *parts, slack);
            past = cutToParts(past, *parts, slack);
        }
        for (const QLineF &line : std::as_const(past)) {
            if (!pixels.stroke(line, color, width))
                lines.append(line);
        }
        if (lines.isEmpty())
            return;
        // Level and plumb lines go straight into the device's pixels, with the pixels that the painter's stroke
        // leaves: it blends each row of a thin line in spans of a pixel or two, each on its own. Where one of them
        // cannot, the painter strokes them all together, as where lines cross the later blends over the earlier, and
        // many strokes of a few lines each would cost more than it spares.
        double length = 0;
        for (const QLineF &line : std::as_const(lines))
            length += std::abs(line.dx()) + std::abs(line.dy());
        const bool isUpright = length * deviceScale <= mostLengthOnPixels && pixels.paints()
                               && std::ranges::all_of(lines, [&](const QLineF &line) {
                                      return (line.dx() == 0 || line.dy() == 0) && pixels.strokes(line, width);
                                  });
        if (!isUpright) {
            painter.strokePath(pathOfLines(lines), solidPen(color, width));
            return;
        }
        for (const QLineF &line : std::as_const(lines))
            pixels.stroke(line, color, width);
    };

    if (const EaselViewDataSource *source = m_canvas.dataSource()) {
        const EaselScrollView *view = m_canvas.scrollView();
        stroke(linesAcross(visibleRulerGuidelines(), view->documentRect()), source->rulerGuidelineColor());
        if (m_canvas.alwaysShowFixedGuidelines())
            stroke(linesAcross(source->fixedRulerGuidelines(), reach), m_canvas.fixedGuidelineColor());
    }
    stroke(m_marks.fixed, m_canvas.fixedGuidelineColor());
    stroke(m_marks.dynamic, m_canvas.dynamicGuidelineColor());
}

double CanvasGuides::lineWidth() const
{
    return m_canvas.alignmentGuideWidth() / m_canvas.magnificationFactor();
}

GuidelineMarks CanvasGuides::dynamicMarks() const
{
    if (m_dynamicGuidelines.isEmpty())
        return {};

    QHash<QUuid, const EaselElement *> index;
    const EaselElementList elements = m_canvas.canvasElements();
    const auto boundsOfElement = [&](const QUuid &uuid) {
        if (index.isEmpty()) {
            for (auto element = elements.crbegin(); element != elements.crend(); ++element)
                index.insert((*element)->uuid(), element->get());
        }
        const EaselElement *element = index.value(uuid);
        return element ? std::optional(element->drawingBoundsNoShadow(true)) : std::nullopt;
    };
    return GuidelineMarks(m_dynamicGuidelines, {m_canvas.selectedBoundingRect(), m_canvas.magnificationFactor(),
                                                m_canvas.alwaysShowFixedGuidelines(), boundsOfElement});
}

} // namespace qz
