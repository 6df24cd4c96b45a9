#pragma once

#include <platform/Export.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace qz {

/// A small panel shown beside a rectangle of another widget. It takes its palette from its parent.
///
/// The content is only lent: it is handed back, not deleted, when it is replaced and when the popover goes.
class PLATFORM_EXPORT Popover : public QWidget
{
    Q_OBJECT

public:
    enum class Behavior {
        /// A popup window, closed by Escape or by a click outside, which does nothing else.
        transient,
        /// A child of its parent that stays until it is closed, while the widgets around it remain in use.
        embedded,
    };

    Popover(Behavior behavior, QWidget *parent);
    ~Popover() override;

    QWidget *content() const { return m_content; }
    void setContent(QWidget *content);

    /// Shows the popover at that edge of `rect` (in `anchor`'s coordinates), or at the opposite edge if only that has
    /// room, and keeps it within the screen or, when embedded, within the parent.
    void showRelativeTo(const QRect &rect, QWidget *anchor, Qt::Edge preferredEdge = Qt::BottomEdge);
    void showRelativeTo(QWidget *anchor, Qt::Edge preferredEdge = Qt::BottomEdge);

    /// Lets the user drag a transient popover by its background into a tool window, which stays until it is closed.
    void setDetachable(bool detachable) { m_detachable = detachable; }
    bool isDetached() const { return windowType() == Qt::Tool; }
    void detach();

Q_SIGNALS:
    /// The popover has left the screen, by the user's doing or by close().
    void closed();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();

    Behavior m_behavior;
    QPointer<QWidget> m_content;
    QRect m_anchorRect; ///< On the screen or, when embedded, in the parent.
    Qt::Edge m_edge = Qt::BottomEdge;
    QElapsedTimer m_shownAt;
    std::optional<QPoint> m_grip;
    bool m_dragged = false;
    bool m_detachable = false;
    bool m_detaching = false;
};

} // namespace qz
