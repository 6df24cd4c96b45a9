#pragma once

#include <easel/element/EaselElementOperationType.h>

#include <QPointF>
#include <QString>

class QCursor;
class QWidget;

namespace qz {

class EaselElement;
class EaselMouseDragWindowController;
class EaselViewController;

/// What the canvas shows at the pointer: its cursor, and the floating read-out. Points are canvas points.
class CanvasFeedback
{
public:
    struct Unit
    {
        QString label;
        double ratio; ///< Canvas points per unit.
    };

    explicit CanvasFeedback(EaselViewController &canvas);
    Q_DISABLE_COPY_MOVE(CanvasFeedback)

    void setCursor(const QCursor &cursor);
    /// A ruler keeps the mouse for a drag that began in it, so it has to show the cursor too. Null ends that.
    void setGrabbingRuler(QWidget *ruler);

    Unit unit() const;
    /// An empty text hides the read-out, and so does a canvas that is not on screen.
    void showReadOut(const QString &text, QPointF at);
    void showElementReadOut(const EaselElement &element, EaselElementOperationType operation, QPointF at);
    /// Leaves the read-out as it is unless exactly one element is selected.
    void showSelectionReadOut(EaselElementOperationType operation, QPointF at);
    void hideReadOut();
    /// Empty while it is hidden.
    QString readOutText() const;

private:
    EaselViewController &m_canvas;
    EaselMouseDragWindowController *m_readOut = nullptr;
    QWidget *m_grabbingRuler = nullptr;
};

} // namespace qz
