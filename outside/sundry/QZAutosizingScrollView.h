#pragma once

#include <outside/sundry/Export.h>

#include <QAbstractScrollArea>
#include <QMarginsF>
#include <QTransform>

#include <optional>

class QNativeGestureEvent;

namespace qz {

class QZAutosizingDocumentView;

/// What the scrollable area takes in besides the document.
enum class QZScrollViewAutoSize {
    none = 0,
    contentWidth = 1,  ///< Content that lies left or right of the document.
    contentHeight = 2, ///< Content that lies above or below it.
    slack = 4,         ///< Half a view more on every side, so that any point can be brought to the middle.
    all = 7,
};
Q_DECLARE_FLAGS(QZScrollViewAutoSizeOptions, QZScrollViewAutoSize)
Q_DECLARE_OPERATORS_FOR_FLAGS(QZScrollViewAutoSizeOptions)

/// Scrolls and magnifies a document that lies at (0, 0), and centres it while it is smaller than the view.
///
/// There are two coordinate systems: document points, and view points, which are those of the document view (the
/// viewport). The scrollers float over the document view and take no room from it.
class SUNDRY_EXPORT QZAutosizingScrollView : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(double magnification READ magnification WRITE setMagnification NOTIFY magnificationChanged)

public:
    /// Takes ownership of the document view, which receives its own paint, mouse and key events.
    explicit QZAutosizingScrollView(QZAutosizingDocumentView *documentView, QWidget *parent = nullptr);

    QSizeF documentSize() const { return m_documentSize; }
    void setDocumentSize(QSizeF size);
    QRectF documentRect() const { return {QPointF(), m_documentSize}; }

    /// What has to stay reachable besides the document. Changing it never moves the view.
    QRectF contentArea() const { return m_contentArea; }
    void setContentArea(const QRectF &area);

    /// At first, the content in both directions.
    QZScrollViewAutoSizeOptions autosizeOptions() const { return m_autosizeOptions; }
    void setAutosizeOptions(QZScrollViewAutoSizeOptions options);

    /// Strips along the edges, in view points, that fitting and centring keep clear.
    QMarginsF overlayInsets() const { return m_overlayInsets; }
    void setOverlayInsets(const QMarginsF &insets);

    /// Further strips that the scrollers stay out of as well.
    QMargins scrollerInsets() const { return m_scrollerInsets; }
    void setScrollerInsets(const QMargins &insets);

    QColor contentViewBackgroundColor() const { return m_backgroundColor; }
    void setContentViewBackgroundColor(const QColor &color);

    /// View points per document point. The setter keeps within the limits and holds the middle of the view still.
    double magnification() const { return m_magnification; }
    void setMagnification(double magnification);
    double minMagnification() const { return m_minMagnification; }
    double maxMagnification() const { return m_maxMagnification; }
    /// Limits that are not positive, finite and in order are ignored.
    void setMagnificationLimits(double minimum, double maximum);

    void zoomToFitDocument();
    /// Without any content, fits the document.
    void zoomToFitContent(bool includingDocumentFrame);

    QTransform documentToView() const;
    QPointF mapToDocument(QPointF viewPoint) const;
    QPointF mapFromDocument(QPointF documentPoint) const;
    QPointF mapGlobalToDocument(QPointF globalPoint) const;

    /// The part of the document's plane that is on show.
    QRectF visibleRect() const;
    /// The document with its margins and all that can be scrolled to. Always contains visibleRect().
    QRectF scrollableRect() const;

    /// The document point at the top-left corner of the view.
    QPointF scrollOrigin() const { return m_origin; }
    /// Comes as close to that origin as the document and its content allow.
    void scrollToPoint(QPointF origin);
    /// Scrolls by document points, as far as scrollableRect() reaches.
    void scrollBy(QPointF distance);
    /// Shows a document point at a view point, even where that leaves the document off centre.
    void pinDocumentPoint(QPointF documentPoint, QPointF viewPoint);
    /// Scrolls by as much as the point lies outside the view; answers whether anything moved.
    bool autoscroll(QPointF viewPoint);

    /// Marks a rectangle in document points for redrawing, or everything.
    void setDocumentNeedsDisplay(const std::optional<QRectF> &rect = std::nullopt);

    QSize sizeHint() const override;

Q_SIGNALS:
    void magnificationChanged();
    /// documentToView() has changed.
    void viewTransformChanged();
    void resized();
    void willStartLiveMagnify();
    void didEndLiveMagnify();
    /// The user has moved the view with the wheel, a scroller or a gesture. Not sent for the calls above.
    void didEndLiveScroll();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    /// A two-finger double tap: doubles the magnification about the point, or goes back to the view before it.
    virtual void smartMagnify(QNativeGestureEvent *event);

private:
    struct View
    {
        double magnification;
        QPointF origin;
    };

    QScrollBar *addScroller(QScrollBar *model);
    void layOutScrollers();
    void syncScrollers();
    void handleGesture(QNativeGestureEvent *event);
    void magnifyAbout(double magnification, QPointF viewPoint);
    void zoomToFit(const QRectF &rect);
    void setView(const View &view);
    double limited(double magnification) const;
    QRectF clearViewRect() const;
    QRectF paddedContentRect(double magnification) const;
    QPointF constrainedOrigin(const View &view) const;

    QSizeF m_documentSize{0, 0};
    QRectF m_contentArea;
    QZScrollViewAutoSizeOptions m_autosizeOptions =
        QZScrollViewAutoSize::contentWidth | QZScrollViewAutoSize::contentHeight;
    QMarginsF m_overlayInsets;
    QMargins m_scrollerInsets;
    QColor m_backgroundColor;
    double m_magnification = 1.0;
    double m_minMagnification = 0.25;
    double m_maxMagnification = 4.0;
    QPointF m_origin;
    std::optional<View> m_viewBeforeSmartMagnify;
    QScrollBar *m_horizontalScroller = nullptr;
    QScrollBar *m_verticalScroller = nullptr;
    bool m_isSyncingScrollers = false;
    bool m_isMagnifyingLive = false;
};

} // namespace qz
