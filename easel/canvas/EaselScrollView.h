#pragma once

#include <easel/Export.h>
#include <outside/sundry/QZAutosizingScrollView.h>

class QLabel;
class QMenu;

namespace qz {

class EaselDocumentView;
class EaselRulerView;
class EaselViewController;
struct RulerUnit;

/// The canvas's scroll view: adds the rulers, zooming with Alt and the wheel, and the host's context menus.
/// Its document points are canvas points, and the rulers lie outside its viewport.
class EASEL_EXPORT EaselScrollView : public QZAutosizingScrollView
{
    Q_OBJECT

public:
    static constexpr double defaultMinMagnification = 0.001;
    static constexpr double defaultMaxMagnification = 64.0;

    EaselScrollView(EaselViewController &controller, EaselDocumentView *documentView);

    bool rulersVisible() const { return m_rulersVisible; }
    /// The document keeps its place on the screen.
    void setRulersVisible(bool visible);
    /// Also notes the choice in the application's own settings.
    void makeRulersVisible(bool visible);

    /// The data source's menu for whatever lies at a canvas point. An unselected element there becomes the selection.
    QMenu *menuAt(QPointF point);

protected:
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void smartMagnify(QNativeGestureEvent *event) override;

private:
    friend class CanvasInternals;

    /// Pixels, one to the canvas point.
    static RulerUnit defaultRulerUnit();

    EaselRulerView *horizontalRulerView() const { return m_horizontalRuler; }
    EaselRulerView *verticalRulerView() const { return m_verticalRuler; }
    const RulerUnit &rulerUnit() const;
    void setRulerUnit(const RulerUnit &unit);

    void layOutRulers();
    void scrollWheelZoom(QWheelEvent *event);
    bool popUpMenu(QPointF viewPoint);

    EaselViewController &m_controller;
    EaselRulerView *m_horizontalRuler;
    EaselRulerView *m_verticalRuler;
    QLabel *m_rulerCorner;
    bool m_rulersVisible = false;
};

} // namespace qz
