#pragma once

#include <easel/Export.h>
#include <outside/sundry/QZAutosizingDocumentView.h>

namespace qz {

class CanvasInteraction;
class EaselViewController;

/// Draws the canvas from the controller's state: background, grid, elements, overlay and shadow, then the editing
/// chrome. It keeps nothing of the document.
class EASEL_EXPORT EaselDocumentView : public QZAutosizingDocumentView
{
    Q_OBJECT

public:
    explicit EaselDocumentView(EaselViewController &controller);

    /// Redraws the grid, if it shows, after a change of its options.
    void refreshGrid();

    /// The shadow is left out for the length of a pinch.
    void setScrollViewIsMagnifying(bool magnifying);
    bool isDrawingShadow() const override;
    QColor backgroundColor() const override;
    std::optional<QPainterPath> overlayClippingPath() const override;

protected:
    bool event(QEvent *event) override;
    void drawContent(QPainter &painter, const QRectF &dirtyRect) override;
    void drawOverlay(QPainter &painter, const QRectF &dirtyRect) override;
    void drawPostOverlayShadow(QPainter &painter, const QRectF &dirtyRect) override;

private:
    friend class CanvasInternals;

    /// What receives the view's input events; may be null.
    void setInteraction(CanvasInteraction *interaction);

    void drawElements(QPainter &painter);
    void drawHandles(QPainter &painter);

    EaselViewController &m_controller;
    CanvasInteraction *m_interaction = nullptr;
    bool m_scrollViewIsMagnifying = false;
};

} // namespace qz
