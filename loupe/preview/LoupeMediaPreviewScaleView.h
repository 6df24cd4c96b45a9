#pragma once

#include <easel/element/QZElementHandle.h>
#include <platform/Weak.h>

#include <QWidget>

#include <optional>
#include <vector>

namespace qz {

class LoupeMediaPreviewScaleViewDelegate : public virtual Trackable
{
public:
    /// Told on every step of a drag, and once more on release. `rect` is measured from the corner of the limits.
    virtual void didChangeCustomScalingRect(const QRectF &rect) = 0;
};

/// Lets the user move and resize a rectangle over a picture, and veils what lies outside it. While resizing, Shift
/// keeps the aspect ratio and Alt the centre.
class LoupeMediaPreviewScaleView : public QWidget
{
    Q_OBJECT

public:
    /// How far the view reaches beyond the picture on every side, so that a handle on its edge is drawn whole.
    static constexpr double viewOutset = QZElementHandleSize / 2;

    struct Hit
    {
        bool isElement = false;
        /// None on the rectangle's body.
        QZElementHandle handle;
    };

    explicit LoupeMediaPreviewScaleView(QWidget *parent = nullptr);

    LoupeMediaPreviewScaleViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LoupeMediaPreviewScaleViewDelegate *delegate) { m_delegate = delegate; }

    /// The area that stands for the picture, which drags do not leave.
    QRectF limits() const;

    /// In the view's coordinates. Setting it tells the delegate nothing.
    QRectF customScalingRect() const { return m_rect; }
    void setCustomScalingRect(const QRectF &rect);
    /// Back to the initial state: no drag, nothing drawn.
    void clear();

    /// In hit-test order; empty until there is a rectangle.
    const std::vector<QZElementHandle> &handles() const { return m_handles; }
    Hit elementUnderPoint(QPointF point) const;

Q_SIGNALS:
    /// After the last report of a drag.
    void dragFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Drag
    {
        QRectF originalRect;
        QPointF startingPoint;
        /// None for a move.
        QZElementHandle handle;
    };

    QRectF draggedRect(const QMouseEvent &event) const;
    void report();

    Weak<LoupeMediaPreviewScaleViewDelegate> m_delegate;
    QRectF m_rect;
    std::vector<QZElementHandle> m_handles;
    std::optional<Drag> m_drag;
};

} // namespace qz
