#pragma once

#include <outside/sundry/Export.h>

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace qz {

class QZAutosizingScrollView;

/// The viewport of a QZAutosizingScrollView. A redraw runs the hooks in the order of their declaration, each with a
/// painter of its own state that works in document points.
class SUNDRY_EXPORT QZAutosizingDocumentView : public QWidget
{
    Q_OBJECT

public:
    QZAutosizingDocumentView();

    QZAutosizingScrollView *enclosingScrollView() const;
    /// The document's rectangle, which starts at (0, 0).
    QRectF backgroundRect() const;

    /// What drawBackground() fills the document with.
    virtual QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

    /// In view points. A negative height casts the shadow downwards.
    struct Shadow
    {
        QSizeF size{0, 0};
        double blur = 4.0;
        QColor color{0, 0, 0, 128};
    };
    Shadow shadow() const { return m_shadow; }
    void setShadow(const Shadow &shadow);
    bool shouldDrawShadow() const { return m_shouldDrawShadow; }
    void setShouldDrawShadow(bool shouldDraw);
    virtual bool isDrawingShadow() const;

    /// Confines drawOverlay(); without a path the overlay may cover the whole view.
    virtual std::optional<QPainterPath> overlayClippingPath() const;

protected:
    virtual void drawBackground(QPainter &painter, const QRectF &dirtyRect);
    virtual void drawContent(QPainter &painter, const QRectF &dirtyRect);
    virtual void drawOverlay(QPainter &painter, const QRectF &dirtyRect);
    /// Follows the document's shadow.
    virtual void drawPostOverlayShadow(QPainter &painter, const QRectF &dirtyRect);

    /// Whether the running pass touches a rectangle. Sharper than the dirty rectangle, which encloses all its parts.
    bool needsToDraw(const QRectF &rect) const;

    /// Fills what lies around the document, then runs drawBackground() and drawContent() for `region` of the view,
    /// in view points. An override may have them paint elsewhere, such as into a picture that it keeps, as long as
    /// the pixels come out the same.
    virtual void paintBelowOverlay(QPainter &painter, const QRegion &region);

    void paintEvent(QPaintEvent *event) override;

private:
    using Pass = void (QZAutosizingDocumentView::*)(QPainter &, const QRectF &);

    /// Makes `region` what needsToDraw() tests, and answers the document rectangle that holds it.
    QRectF setDirtyRegion(const QRegion &region);
    void runPass(QPainter &painter, Pass pass, const QRectF &dirtyRect,
                 const std::optional<QPainterPath> &clip = std::nullopt);
    void drawShadow(QPainter &painter, const QRectF &documentInView);

    QColor m_backgroundColor = Qt::white;
    Shadow m_shadow;
    bool m_shouldDrawShadow = true;
    QPixmap m_shadowPatch;
    double m_shadowPatchScale = 0;
    QList<QRectF> m_dirtyRects;
};

} // namespace qz
