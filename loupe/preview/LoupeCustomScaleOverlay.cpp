/*
 * Translates between a fill's custom image bounds, in picture units, and the rectangle that the
 * base view draws and drags. Observers of the fill carry its changes to the view, and the base
 * reports each drag step to this object as its own delegate, which writes it to the fill. The
 * first step that changes anything stores the former bounds in m_beforeDrag. registerUndoOfDrag()
 * turns them into one undo step when the drag ends or the fill is replaced.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/QZMediaFill.h>
#include <loupe/preview/LoupeCustomScaleOverlay.h>
#include <platform/KeyPath.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>

#include <QEvent>

namespace qz {

namespace {

constexpr LocalizedText undoName{figuraBundle, "UNDO_SET_CUSTOM_IMAGE_BOUNDS", "Set Custom Image Bounds"};

void restoreBounds(QZMediaFillImageProperties &properties, const QRectF &bounds)
{
    // Records the present bounds with this same function before overwriting them, so that undoing
    // registers the redo and the other way round.
    recordUndo(&properties, restoreBounds, properties.customImageBounds(), undoName);
    properties.setCustomImageBounds(bounds);
}

} // namespace

LoupeCustomScaleOverlay::LoupeCustomScaleOverlay(QWidget *previewContainer)
    : LoupeMediaPreviewScaleView(previewContainer->parentWidget())
{
    setDelegate(this);
    hide();
    cover(*previewContainer);
    previewContainer->installEventFilter(this);
    connect(this, &LoupeMediaPreviewScaleView::dragFinished, this, &LoupeCustomScaleOverlay::registerUndoOfDrag);
}

LoupeCustomScaleOverlay::~LoupeCustomScaleOverlay() = default;

void LoupeCustomScaleOverlay::setMediaFill(std::shared_ptr<QZMediaFill> mediaFill)
{
    // Must come before clear(), which drops a running drag without emitting dragFinished(). The
    // steps already written would otherwise have no undo step yet.
    registerUndoOfDrag();
    m_observations.clear();
    clear();
    m_mediaFill = std::move(mediaFill);

    // The initial call fills the view again from the new fill, as clear() has just emptied it.
    const auto observe = [this](const char *keyPath, void (LoupeCustomScaleOverlay::*refresh)()) {
        m_observations.push_back(observeKeyPath(m_mediaFill.get(), QLatin1StringView(keyPath),
                                                std::bind_front(refresh, this), InitialCall::yes));
    };
    observe("imageProperties.scaleBehavior", &LoupeCustomScaleOverlay::refreshVisibility);
    observe("imageProperties.customImageBounds", &LoupeCustomScaleOverlay::refreshCustomScalingRect);
    observe("imageProperties.naturalSize", &LoupeCustomScaleOverlay::refreshCustomScalingRect);
}

std::shared_ptr<QZMediaFillImageProperties> LoupeCustomScaleOverlay::imageProperties() const
{
    return m_mediaFill ? m_mediaFill->imageProperties() : nullptr;
}

std::optional<QTransform> LoupeCustomScaleOverlay::pictureToPreview() const
{
    const auto properties = imageProperties();
    const QSizeF picture = properties ? properties->naturalSize() : QSizeF();
    const QSizeF preview = limits().size();
    // An empty size would mean a division by zero or a scale that can't be inverted for the way
    // back.
    if (picture.isEmpty() || !isFinite(picture) || preview.isEmpty())
        return std::nullopt;
    // A picture of 600 by 300 in a preview of 300 by 150 is scaled by 0.5, so bounds at (100, 50)
    // appear at (50, 25).
    return QTransform::fromScale(preview.width() / picture.width(), preview.height() / picture.height());
}

bool LoupeCustomScaleOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        cover(*static_cast<QWidget *>(watched));
    // The event is only watched, and the container still handles it.
    return false;
}

void LoupeCustomScaleOverlay::cover(const QWidget &previewContainer)
{
    // Larger than the container by viewOutset on each side, so that limits() falls on the preview
    // itself and handles at its edge have room.
    setGeometry(outset(previewContainer.geometry(), viewOutset).toRect());
    raise();
    refreshCustomScalingRect();
}

void LoupeCustomScaleOverlay::refreshVisibility()
{
    const auto properties = imageProperties();
    setVisible(properties && properties->scaleBehavior() == QZScaleBehavior::customScale);
}

// The shift by viewOutset leads from preview to view coordinates, and report() takes it off again.
// If no transform exists, the rectangle stays as it was.
void LoupeCustomScaleOverlay::refreshCustomScalingRect()
{
    // Insets that cross give bounds of negative size.
    if (const auto transform = pictureToPreview())
        setCustomScalingRect(
            transform->mapRect(imageProperties()->customImageBounds().normalized()).translated(viewOutset, viewOutset));
}

void LoupeCustomScaleOverlay::didChangeCustomScalingRect(const QRectF &rect)
{
    const auto transform = pictureToPreview();
    if (!transform)
        return;
    const auto properties = imageProperties();
    const QRectF present = properties->customImageBounds();
    const QRectF bounds = transform->inverted().mapRect(rect);

    // A click that moves nothing must not store the rounding error of the two conversions.
    constexpr double tolerance = 1e-6;
    // The reported rectangle is compared with the normalised bounds because that is the form in
    // which they were shown.
    const QRectF shown = present.normalized();
    const QPointF drift[] = {bounds.topLeft() - shown.topLeft(), bounds.bottomRight() - shown.bottomRight()};
    if (drift[0].manhattanLength() + drift[1].manhattanLength() < tolerance)
        return;

    // Later steps of the drag keep the first snapshot. It holds the bounds as stored, not
    // normalised, so undo brings back exactly those.
    if (!m_beforeDrag)
        m_beforeDrag = BoundsSnapshot{properties, present};
    properties->setCustomImageBounds(bounds);
}

void LoupeCustomScaleOverlay::registerUndoOfDrag()
{
    // Emptied at once, so a second call for the same drag does nothing. A drag that ends where it
    // began records no undo step.
    const auto before = std::exchange(m_beforeDrag, std::nullopt);
    if (before && !exactlyEqual(before->bounds, before->properties->customImageBounds()))
        recordUndo(before->properties.get(), restoreBounds, before->bounds, undoName);
}

} // namespace qz
