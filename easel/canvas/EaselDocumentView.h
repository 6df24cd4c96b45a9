#pragma once

#include <easel/Export.h>
#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselElementDrawingHint.h>
#include <outside/sundry/QZAutosizingDocumentView.h>
#include <platform/drawing/ImageCache.h>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qz {

class CanvasInteraction;
class EaselElement;
class EaselViewController;
class QZInteractiveElement;

/// Draws the canvas from the controller's state: background, grid, elements, overlay and shadow, then the editing
/// chrome. It keeps nothing of the document.
class EASEL_EXPORT EaselDocumentView : public QZAutosizingDocumentView
{
    Q_OBJECT

public:
    explicit EaselDocumentView(EaselViewController &controller);

    /// Redraws the grid, if it shows, after a change of its options.
    void refreshGrid();

    /// Whether redraws copy what lies below the overlay from a picture that the view keeps up to date (the default),
    /// or paint it all anew. The picture stays as it was while it is not used.
    bool keepsPicture() const { return m_keepsPicture; }
    void setKeepsPicture(bool keeps);
    /// Whether it holds a picture from the latest redraw.
    bool holdsPicture() const { return m_pictureKey.has_value(); }
    /// What the latest redraw painted anew below the overlay, in the view's coordinates: the part of its region that
    /// the picture could not serve, or all of it. The elements that a drag draws over the picture do not count.
    const QRegion &repaintedArea() const { return m_repaintedArea; }
    /// Moves on at every redraw that finds an element that the picture holds changed since the redraw before, or that
    /// cannot tell. While it stays the same, the elements that follow no pointer are as the latest redraw found them,
    /// at least until something changes them after it.
    quint64 heldElementsEpoch() const { return m_heldElementsEpoch; }
    /// How many redraws have compared the elements that the picture holds.
    quint64 comparingRedraws() const { return m_comparingRedraws; }
    /// How many elements, from the front, the latest of those left out of the picture and did not compare.
    qsizetype uncomparedElements() const { return m_uncomparedElements; }

    /// The shadow is left out for the length of a pinch.
    void setScrollViewIsMagnifying(bool magnifying);
    bool isDrawingShadow() const override;
    QColor backgroundColor() const override;
    std::optional<QPainterPath> overlayClippingPath() const override;

protected:
    bool event(QEvent *event) override;
    /// Keeps a picture of what lies below the overlay, and repaints in it only where an element or the view has
    /// changed since. Every element that offers no drawing revision, draws what follows the pointer or has its text
    /// edited in place is repainted at every redraw; when none offers one, the view keeps no picture. While a drag
    /// moves elements, the picture holds only what lies behind the backmost of them, and they and everything in front
    /// of them are drawn over it in the region at every redraw, so that a step repaints nothing beneath them. The
    /// picture serves image devices at any scale, on which the view lies a whole number of points from the corner.
    /// Without a picture to mend, only a redraw of the whole view makes one, if the shared image budget can keep it;
    /// any other redraw paints just its region.
    void paintBelowOverlay(QPainter &painter, const QRegion &region) override;
    void drawContent(QPainter &painter, const QRectF &dirtyRect) override;
    void drawOverlay(QPainter &painter, const QRectF &dirtyRect) override;
    void drawPostOverlayShadow(QPainter &painter, const QRectF &dirtyRect) override;

private:
    friend class CanvasInternals;

    /// What receives the view's input events; may be null.
    void setInteraction(CanvasInteraction *interaction);

    /// What the picture holds of one element.
    struct DrawnElement
    {
        /// Only compared, never followed. Its owner tells a freed element from a new one that took its address.
        const EaselElement *element = nullptr;
        std::weak_ptr<const EaselElement> owner;
        std::optional<size_t> revision;
        EaselElementDrawingHints hints;
        QRectF bounds;
    };

    /// Takes the revisions anew, once they are drawn, of those of `now` that `stale` covers whole.
    void keepRevisionsAfterDrawing(std::vector<DrawnElement> &now, const QRegion &stale) const;
    /// `screenHints` are those that every element gets.
    EaselElementDrawingHints hintsFor(const EaselElement *element, EaselElementDrawingHints screenHints,
                                      const EaselElementPtr &textEditingElement) const;
    EaselElementDrawingHints screenHints() const;
    /// Stands for everything but the elements that the passes below the overlay read.
    size_t pictureKey(const QImage &device, double scale) const;
    /// Where the picture must be repainted for it to show the elements as they are now. `anyChanged` tells whether
    /// any element differs, wherever it lies.
    QRegion changedArea(const std::vector<DrawnElement> &now, bool &anyChanged) const;
    void forgetPicture();
    /// Paints `region` straight on the device, without a picture.
    void paintAnew(QPainter &painter, const QRegion &region);
    /// The element as one that draws what follows the pointer, or null.
    QZInteractiveElement *asInteractive(EaselElement *element) const;
    /// How many of the elements, from the front, the running drag has the view draw over its picture: up to and with
    /// the backmost that follows the pointer.
    qsizetype followingCount(const EaselElementList &elements) const;
    /// Draws, back to front, the elements from index `first` of the list up to and without `last`, those that
    /// `reaches` says touch the area being painted.
    void drawElements(QPainter &painter, qsizetype first, qsizetype last,
                      const std::function<bool(const QRectF &)> &reaches);
    /// Draws the first `count` elements over the picture in `region` of the view, as the content pass would.
    void drawFollowing(QPainter &painter, const QRegion &region, qsizetype count);
    void drawHandles(QPainter &painter);

    EaselViewController &m_controller;
    CanvasInteraction *m_interaction = nullptr;
    bool m_scrollViewIsMagnifying = false;
    bool m_keepsPicture = true;
    /// Shares the budget of all image caches. Without a picture a redraw paints its own region directly, and only a
    /// redraw of the whole view makes a new picture.
    ImageCache m_picture{1};
    std::optional<size_t> m_pictureKey;
    QRegion m_repaintedArea;
    quint64 m_heldElementsEpoch = 0;
    quint64 m_comparingRedraws = 0;
    qsizetype m_uncomparedElements = 0;
    std::vector<DrawnElement> m_pictureElements;
    /// While the picture is painted during a drag: how many elements, from the front, it leaves out.
    qsizetype m_leftOutOfPicture = 0;
    /// Whether each class of element met so far is interactive. A class cannot change that, and the cast that tells it
    /// searches the class's whole hierarchy, which for thousands of elements at every redraw is not cheap.
    mutable std::vector<std::pair<const std::type_info *, bool>> m_interactiveClasses;
};

} // namespace qz
