#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/drawing/ChromePainting.h>
#include <easel/drawing/PixelCopy.h>
#include <easel/drawing/QZGrid.h>
#include <easel/element/EaselColor.h>
#include <easel/element/QZCustomScaleEditorTarget.h>
#include <easel/element/QZInteractiveElement.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasInteraction.h>
#include <outside/sundry/Collections.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>

#include <QPaintEngine>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz {
namespace {

constexpr double overlayBleed = 5.0;
/// How far the handles of the smallest, turned element reach beyond its frame, in screen points.
constexpr double handleReach = 14.0;
/// How far beyond a region, in view points, the passes below the overlay still draw an element: the point into which
/// antialiasing spills. An element that lies further than this beyond the view is drawn in no repaint of it.
constexpr double drawnReach = 1.0;
/// Up to this many device pixels, half the view at 1×, the view copies its picture itself, which costs less than a
/// painter's way through a clip of many parts: the few parts of a drag step at 2× copy in half the time that way.
/// Beyond it, as in a repaint of the whole view, Qt's copy shares the work out among threads.
constexpr qint64 mostPixelsCopiedAlone = 1024 * 1024;

/// Where the element draws with those hints: one whose text is edited in place shows upright, as the editor over it
/// does, and the target of the scale editor shows all of its media, wherever it lies.
QRectF drawnBounds(const EaselElement &element, EaselElementDrawingHints hints)
{
    const QRectF bounds = element.drawingBounds(!hints.testFlag(EaselElementDrawingHint::isBeingEdited));
    if (hints.testFlag(EaselElementDrawingHint::isBeingCustomScaleEdited)) {
        if (const auto *target = dynamic_cast<const QZCustomScaleEditorTarget *>(&element))
            return united(bounds, target->shownSourceBounds());
    }
    return bounds;
}

/// The device pixels that any part of `region` touches, for a view that lies `offset` points from the corner of a
/// device of `scale` pixels to a point.
QRegion devicePixels(const QRegion &region, double scale, QPoint offset)
{
    QRegion pixels;
    for (const QRect &part : region) {
        const QRectF onDevice(QPointF(part.topLeft() + offset) * scale, QSizeF(part.size()) * scale);
        pixels += QRect(QPoint(int(std::floor(onDevice.left())), int(std::floor(onDevice.top()))),
                        QPoint(int(std::ceil(onDevice.right())) - 1, int(std::ceil(onDevice.bottom())) - 1));
    }
    return pixels;
}

} // namespace

EaselDocumentView::EaselDocumentView(EaselViewController &controller)
    : m_controller(controller)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setShadow({.size = {0, -1}, .blur = 7, .color = EaselColor::Light::documentShadow});
}

void EaselDocumentView::setInteraction(CanvasInteraction *interaction)
{
    m_interaction = interaction;
}

void EaselDocumentView::setKeepsPicture(bool keeps)
{
    m_keepsPicture = keeps;
    update();
}

void EaselDocumentView::refreshGrid()
{
    if (m_controller.isGridShowing())
        update();
}

void EaselDocumentView::setScrollViewIsMagnifying(bool magnifying)
{
    m_scrollViewIsMagnifying = magnifying;
    update();
}

bool EaselDocumentView::isDrawingShadow() const
{
    return QZAutosizingDocumentView::isDrawingShadow() && !m_scrollViewIsMagnifying;
}

std::optional<QPainterPath> EaselDocumentView::overlayClippingPath() const
{
    return m_controller.overlayClippingPath();
}

bool EaselDocumentView::event(QEvent *event)
{
    return (m_interaction && m_interaction->handleViewEvent(event)) || QZAutosizingDocumentView::event(event);
}

QColor EaselDocumentView::backgroundColor() const
{
    const EaselViewDataSource *dataSource = m_controller.dataSource();
    const std::optional<QColor> color = dataSource ? dataSource->canvasBackgroundColor() : std::nullopt;
    return color.value_or(Qt::black);
}

void EaselDocumentView::drawContent(QPainter &painter, const QRectF &dirtyRect)
{
    if (m_controller.isGridShowing()) {
        const QZGrid grid(m_controller.majorGridSpacing(), m_controller.minorGridDivisions());
        grid.draw(painter, dirtyRect, m_controller.magnificationFactor(), m_controller.gridColor());
    }
    drawElements(painter, m_leftOutOfPicture, std::numeric_limits<qsizetype>::max(),
                 [this](const QRectF &bounds) { return needsToDraw(bounds); });
}

EaselElementDrawingHints EaselDocumentView::screenHints() const
{
    return devicePixelRatio() == 2.0 ? EaselElementDrawingHint::screenScaleFactor2x : EaselElementDrawingHint::none;
}

EaselElementDrawingHints EaselDocumentView::hintsFor(const EaselElement *element, EaselElementDrawingHints screenHints,
                                                     const EaselElementPtr &textEditingElement) const
{
    using Hint = EaselElementDrawingHint;
    EaselElementDrawingHints hints = screenHints;
    // The editor draws the glyphs of the text it edits; drawn beneath too, they would look bold.
    const bool isTextEdited = element == textEditingElement.get();
    hints.setFlag(Hint::isBeingEdited, isTextEdited);
    hints.setFlag(Hint::withoutText, isTextEdited && m_controller.fieldEditor());
    hints.setFlag(Hint::isBeingCustomScaleEdited, CanvasInternals::scaleEditing(m_controller).isTarget(element));
    return hints;
}

QZInteractiveElement *EaselDocumentView::asInteractive(EaselElement *element) const
{
    const std::type_info *type = &typeid(*element);
    const auto known = std::ranges::find(m_interactiveClasses, type, &std::pair<const std::type_info *, bool>::first);
    if (known != m_interactiveClasses.end() && !known->second)
        return nullptr;
    auto *interactive = dynamic_cast<QZInteractiveElement *>(element);
    if (known == m_interactiveClasses.end())
        m_interactiveClasses.emplace_back(type, interactive != nullptr);
    return interactive;
}

qsizetype EaselDocumentView::followingCount(const EaselElementList &elements) const
{
    const EaselElementList following = CanvasInternals::interaction(m_controller).followingElements();
    if (following.isEmpty())
        return 0;
    // A drag of thousands is looked up in a set.
    QSet<const EaselElement *> lookedFor;
    for (const EaselElementPtr &element : following)
        lookedFor.insert(element.get());
    for (qsizetype i = elements.size(); i > 0; --i) {
        if (lookedFor.contains(elements.at(i - 1).get()))
            return i;
    }
    return 0;
}

void EaselDocumentView::drawElements(QPainter &painter, qsizetype first, qsizetype last,
                                     const std::function<bool(const QRectF &)> &reaches)
{
    const EaselElementList elements = m_controller.canvasElements();
    const EaselElementPtr textEditingElement = m_controller.textEditingElement();
    const double magnification = m_controller.magnificationFactor();
    const EaselElementDrawingHints screen = screenHints();

    DrawingContext context(painter);
    for (qsizetype i = std::min(last, elements.size()) - 1; i >= first; --i) {
        EaselElement *element = elements.at(i).get();
        const EaselElementDrawingHints hints = hintsFor(element, screen, textEditingElement);
        if (!reaches(drawnBounds(*element, hints)))
            continue;

        {
            const DrawingContext::SavedState saved(context);
            element->draw(context, true, hints, magnification);
        }
        if (QZInteractiveElement *interactive = asInteractive(element); interactive && isVisible()) {
            const DrawingContext::SavedState saved(context);
            interactive->drawMouseOver(context, m_controller.scrollView()->mapGlobalToDocument(QCursor::pos()), true,
                                       hints);
        }
    }
}

void EaselDocumentView::drawFollowing(QPainter &painter, const QRegion &region, qsizetype count)
{
    const EaselScrollView *scrollView = m_controller.scrollView();
    // What the base class has each pass draw: whatever touches a part of the region grown by the point into which
    // antialiasing spills.
    QList<QRectF> parts;
    for (const QRect &part : region) {
        const QRectF grown = QRectF(part).adjusted(-1, -1, 1, 1);
        parts.append(
            QRectF(scrollView->mapToDocument(grown.topLeft()), scrollView->mapToDocument(grown.bottomRight())));
    }
    const auto reaches = [&](const QRectF &bounds) {
        return std::ranges::any_of(parts, [&](const QRectF &part) {
            return bounds.left() <= part.right() && part.left() <= bounds.right() && bounds.top() <= part.bottom()
                   && part.top() <= bounds.bottom();
        });
    };

    painter.save();
    painter.setTransform(scrollView->documentToView());
    painter.setRenderHint(QPainter::Antialiasing);
    drawElements(painter, 0, count, reaches);
    painter.restore();
}

size_t EaselDocumentView::pictureKey(const QImage &device, double scale) const
{
    const EaselScrollView *scrollView = m_controller.scrollView();
    const QTransform view = scrollView->documentToView();
    const QRectF document = backgroundRect();
    const auto colorKey = [](const QColor &color) { return quint64(color.rgba64()); };
    const size_t geometry =
        qHashMulti(int(device.format()), scale, width(), height(), view.m11(), view.m22(), view.dx(), view.dy(),
                   document.x(), document.y(), document.width(), document.height());
    const size_t grid = m_controller.isGridShowing()
                            ? qHashMulti(m_controller.majorGridSpacing(), m_controller.minorGridDivisions(),
                                         m_controller.magnificationFactor(), colorKey(m_controller.gridColor()))
                            : 0;
    return qHashMulti(geometry, grid, colorKey(backgroundColor()), colorKey(scrollView->contentViewBackgroundColor()),
                      m_controller.isDarkAppearance(), devicePixelRatio());
}

void EaselDocumentView::keepRevisionsAfterDrawing(std::vector<DrawnElement> &now, const QRegion &stale) const
{
    // Drawing an element may settle what its revision stands for, as a picture decoded again at the resolution that it
    // shows at: where all of it was drawn anew, the picture holds it as it stands after that.
    const QTransform toView = m_controller.scrollView()->documentToView();
    const QRect around = stale.boundingRect();
    for (DrawnElement &drawn : now) {
        if (!drawn.revision)
            continue;
        const QRectF inView = toView.mapRect(drawn.bounds).adjusted(-2, -2, 2, 2);
        if (!isFinite(inView))
            continue;
        const QRect visible = inView.toAlignedRect() & rect();
        if (visible.isEmpty() || !around.contains(visible) || !(QRegion(visible) - stale).isEmpty())
            continue;
        if (const std::shared_ptr<const EaselElement> element = drawn.owner.lock())
            drawn.revision = element->drawingRevision();
    }
}

QRegion EaselDocumentView::changedArea(const std::vector<DrawnElement> &now, bool &anyChanged) const
{
    // Beyond this many, one rectangle around them all costs less to work out than it costs to paint.
    constexpr size_t mostChangedRects = 32;
    const QTransform toView = m_controller.scrollView()->documentToView();
    const QRectF whole = rect();
    // With a little more, for what mapping the bounds here rather than the region to the canvas rounds otherwise.
    const QRectF drawn = outset(whole, drawnReach + 0.01);
    std::vector<QRect> changed;
    bool isWhole = false;
    const auto add = [&](const QRectF &bounds) {
        const QRectF inView = toView.mapRect(bounds);
        // What no repaint of the view draws needs none, though it has no revision and changes at every redraw.
        const bool isDrawn = inView.left() <= drawn.right() && drawn.left() <= inView.right()
                             && inView.top() <= drawn.bottom() && drawn.top() <= inView.bottom();
        // Antialiasing reaches into the next point, and a fractional device pixel ratio rounds outward.
        const QRectF grown = inView.adjusted(-2, -2, 2, 2);
        if (!isFinite(grown))
            isWhole = true;
        else if (const QRectF visible = grown & whole; isDrawn && !visible.isEmpty())
            changed.push_back(visible.toAlignedRect());
    };
    const auto isSame = [](const DrawnElement &was, const DrawnElement &is) {
        return was.element == is.element && !was.owner.expired() && was.revision && is.revision
               && *was.revision == *is.revision && was.hints == is.hints && exactlyEqual(was.bounds, is.bounds);
    };
    for (size_t i = 0; i < std::max(now.size(), m_pictureElements.size()) && !isWhole; ++i) {
        const DrawnElement *was = i < m_pictureElements.size() ? &m_pictureElements[i] : nullptr;
        const DrawnElement *is = i < now.size() ? &now[i] : nullptr;
        if (was && is && isSame(*was, *is))
            continue;
        anyChanged = true;
        if (was)
            add(was->bounds);
        if (is)
            add(is->bounds);
    }
    if (isWhole)
        return rect();
    if (changed.size() > mostChangedRects) {
        QRect around;
        for (const QRect &part : changed)
            around |= part;
        return around;
    }
    QRegion area;
    for (const QRect &part : changed)
        area += part;
    return area;
}

void EaselDocumentView::forgetPicture()
{
    ++m_heldElementsEpoch;
    m_picture.clear();
    m_pictureKey.reset();
    m_pictureElements.clear();
}

void EaselDocumentView::paintAnew(QPainter &painter, const QRegion &region)
{
    forgetPicture();
    m_repaintedArea = region;
    QZAutosizingDocumentView::paintBelowOverlay(painter, region);
}

void EaselDocumentView::paintBelowOverlay(QPainter &painter, const QRegion &region)
{
    if (!m_keepsPicture) {
        ++m_heldElementsEpoch;
        m_repaintedArea = region;
        QZAutosizingDocumentView::paintBelowOverlay(painter, region);
        return;
    }
    const EaselElementList elements = m_controller.canvasElements();
    const EaselElementPtr textEditingElement = m_controller.textEditingElement();
    const EaselElementDrawingHints screen = screenHints();
    const qsizetype following = followingCount(elements);
    std::vector<DrawnElement> now;
    now.reserve(size_t(elements.size() - following));
    // The picture of the background and the grid alone is worth keeping while elements follow the pointer.
    bool anyRevision = following > 0;
    for (qsizetype i = elements.size() - 1; i >= following; --i) {
        const EaselElementPtr &element = elements.at(i);
        const EaselElementDrawingHints hints = hintsFor(element.get(), screen, textEditingElement);
        // What an interactive element draws follows the pointer, and the text in place changes at every key.
        const bool isKept = !asInteractive(element.get()) && !hints.testFlag(EaselElementDrawingHint::isBeingEdited);
        const std::optional<size_t> revision = isKept ? element->drawingRevision() : std::nullopt;
        anyRevision = anyRevision || revision;
        now.push_back({element.get(), element, revision, hints, drawnBounds(*element, hints)});
    }

    // The picture is of the device's own pixels, with the view placed on it as on the device, so that what is cut at
    // the device's edges and what a device pixel holds of points come out alike. The device may be scaled by any
    // factor, but the view must lie on it a whole number of points from its corner, as a widget does.
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    const QPoint offset(qRound(toDevice.dx() / scale), qRound(toDevice.dy() / scale));
    const bool isPlaceable = toDevice.type() <= QTransform::TxScale && scale == toDevice.m22() && scale > 0
                             && std::isfinite(scale) && toDevice.dx() == offset.x() * scale
                             && toDevice.dy() == offset.y() * scale;
    if (!anyRevision || !isPlaceable || !device || device->devType() != QInternal::Image) {
        paintAnew(painter, region);
        return;
    }

    const QImage &deviceImage = *static_cast<QImage *>(device);
    const size_t key =
        qHashMulti(pictureKey(deviceImage, scale), deviceImage.width(), deviceImage.height(), offset.x(), offset.y());
    const QTransform sample = m_controller.scrollView()->documentToView();
    painter.save();
    painter.setWorldTransform(sample);
    const QTransform sampleOnDevice = painter.deviceTransform();
    painter.restore();

    QImage picture = m_pictureKey == key ? m_picture.take(0) : QImage();
    QRegion stale;
    bool anyChanged = false;
    if (picture.isNull()) {
        // Only a redraw of the whole view, which paints everything anyway, makes a new picture, and only one that the
        // budget can keep; any other paints just what it asks.
        if (!(QRegion(rect()) - region).isEmpty() || deviceImage.sizeInBytes() > ImageCache::budgetInBytes) {
            paintAnew(painter, region);
            return;
        }
        m_picture.clear();
        picture = QImage(deviceImage.size(), deviceImage.format());
        picture.setDevicePixelRatio(deviceImage.devicePixelRatio());
        picture.fill(Qt::transparent);
        stale = rect();
        anyChanged = true;
    } else {
        stale = changedArea(now, anyChanged);
    }
    bool isPlacedAlike = true;
    if (!stale.isEmpty()) {
        // Confined as a repaint of the view is, to the device pixels whose middles lie in the region, so that the same
        // pixels come out: what the passes fill without antialiasing covers those, and the area leaves a margin wide
        // enough for the pixels that it cuts.
        QPaintEngine *engine = picture.paintEngine();
        engine->setSystemClip(QTransform::fromScale(scale, scale).map(stale.translated(offset)));
        {
            QPainter picturePainter(&picture);
            const QRect whole(QPoint(), picture.deviceIndependentSize().toSize());
            picturePainter.setWindow(whole);
            picturePainter.setViewport(whole.translated(offset));
            isPlacedAlike = picturePainter.deviceTransform() == toDevice;
            picturePainter.setWorldTransform(sample);
            isPlacedAlike = isPlacedAlike && picturePainter.deviceTransform() == sampleOnDevice;
            picturePainter.setWorldTransform({});
            if (isPlacedAlike) {
                m_leftOutOfPicture = following;
                QZAutosizingDocumentView::paintBelowOverlay(picturePainter, stale);
                m_leftOutOfPicture = 0;
                keepRevisionsAfterDrawing(now, stale);
            }
        }
        engine->setSystemClip({});
    }
    if (!isPlacedAlike) {
        paintAnew(painter, region);
        return;
    }
    m_pictureKey = key;
    m_pictureElements = std::move(now);
    if (anyChanged)
        ++m_heldElementsEpoch;
    ++m_comparingRedraws;
    m_uncomparedElements = following;
    m_repaintedArea = stale;

    // Copied pixel for pixel: at a fractional scale the region's edges fall inside device pixels, and only the device's
    // clip knows which of those the repaint covers. A small area goes straight into the device's memory where it can:
    // a painter copies through every span of a clip of many parts, which for the few small parts of a drag step costs
    // several times the copy itself.
    painter.save();
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRegion pixels = devicePixels(region, scale, offset);
    qint64 area = 0;
    for (const QRect &part : pixels)
        area += qint64(part.width()) * part.height();
    const QRegion deviceClip = painter.paintEngine()->systemClip();
    const bool isCopiedAlone =
        area <= mostPixelsCopiedAlone && !painter.hasClipping()
        && copyPixels(picture, *static_cast<QImage *>(device), deviceClip.isEmpty() ? pixels : pixels & deviceClip);
    if (!isCopiedAlone) {
        for (const QRect &part : pixels)
            painter.drawImage(QRectF(part), picture, QRectF(part));
    }
    painter.restore();
    m_picture.insert(0, picture);
    if (following > 0)
        drawFollowing(painter, region, following);
}

void EaselDocumentView::drawOverlay(QPainter &painter, const QRectF &dirtyRect)
{
    if (const std::optional<QColor> color = m_controller.overlayColor())
        painter.fillRect(outset(dirtyRect, overlayBleed), *color);
}

void EaselDocumentView::drawPostOverlayShadow(QPainter &painter, const QRectF &dirtyRect)
{
    CanvasInternals::interaction(m_controller).drawPenTool(painter);
    drawHandles(painter);
    if (const std::optional<QRectF> marquee = m_controller.marqueeSelectionBounds())
        drawMarquee(painter, *marquee, dirtyRect, m_controller.isDarkAppearance(), m_controller.magnificationFactor());
    CanvasInternals::guides(m_controller).draw(painter, dirtyRect);
}

void EaselDocumentView::drawHandles(QPainter &painter)
{
    const EaselElementList elements = m_controller.canvasElements();
    const QList<int> selection = m_controller.selectedIndexes();
    const double magnification = m_controller.magnificationFactor();

    if (const EaselElementPtr edited = m_controller.editingElement()) {
        drawPathHandles(painter, *edited, m_controller.selectedControlPoints(), !m_controller.isPenToolMode(),
                        magnification);
    } else {
        for (const EaselElementPtr &element : objectsAt(elements, selection)) {
            const QRectF frame = rotationTransform(*element).mapRect(element->bounds());
            if (!needsToDraw(outset(frame, handleReach / magnification)))
                continue;
            drawSelectionBorder(painter, *element, magnification);
            drawSelectionHandles(painter, *element, m_controller.grabHandles(*element),
                                 CanvasInternals::scaleEditing(m_controller).editor().get(), magnification);
        }
    }
    for (const EaselElementPtr &element : objectsAt(elements, sortedIndexes(selection)))
        drawCustomHandles(painter, *element, magnification);
}

} // namespace qz
