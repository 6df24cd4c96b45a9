#pragma once

#include <easel/canvas/EaselEditingMode.h>
#include <figura/shapes/QZShapeType.h>

#include <QToolBar>

class QActionGroup;

namespace qz::showcase {

class CanvasHost;

/// Chooses the canvas's editing mode and the shape to draw, and follows when the canvas changes mode by itself.
class CanvasToolBar : public QToolBar
{
    Q_OBJECT

public:
    CanvasToolBar(CanvasHost &host, QWidget *parent);

private:
    QAction *addTool(const QIcon &icon, const QString &text, const QKeySequence &shortcut, EaselEditingMode mode);
    QMenu *makeShapeMenu();
    QIcon icon(const QString &name) const;
    QIcon icon(QZShapeType type) const;
    void enterMode(EaselEditingMode mode);
    void followMode();

    CanvasHost &m_host;
    QActionGroup *m_tools;
    QAction *m_select;
    QAction *m_shape;
    QAction *m_pen;
};

} // namespace qz::showcase
