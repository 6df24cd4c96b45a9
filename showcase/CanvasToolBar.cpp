/*
 * Offers the editing modes as checkable tools, along with the shape menu, Add Text, undo and redo.
 * A chosen tool goes through enterMode, which ends the current editing and then sets the mode on
 * the canvas. The check marks go the other way: followMode reads the canvas's mode whenever the
 * host reports a change, so the canvas stays the one source of truth.
 */
#include <easel/canvas/EaselDocumentView.h>
#include <platform/Bundle.h>
#include <platform/controls/Theme.h>
#include <showcase/CanvasActions.h>
#include <showcase/CanvasHost.h>
#include <showcase/CanvasToolBar.h>

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace qz::showcase {
namespace {

constexpr QSize toolIconSize(20, 20);
const QColor iconColor = grey(0.9);

} // namespace

CanvasToolBar::CanvasToolBar(CanvasHost &host, QWidget *parent)
    : QToolBar(tr("Tools"), parent)
    , m_host(host)
    , m_tools(new QActionGroup(this))
{
    setMovable(false);
    // Takes the tool bar out of the main window's context menu, where it could otherwise be
    // hidden.
    toggleViewAction()->setVisible(false);
    setIconSize(toolIconSize);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_select = addTool(icon("Select"), tr("Select"), tr("V"), EaselEditingMode::Selecting);
    m_shape = addTool(icon(host.shapeType()), tr("Shape"), tr("S"), EaselEditingMode::Shape);
    m_pen = addTool(icon("Pen"), tr("Pen"), tr("P"), EaselEditingMode::Pen);
    // The cast relies on addTool having added a plain action, for which a QToolBar makes a
    // QToolButton itself.
    auto *shapeButton = static_cast<QToolButton *>(widgetForAction(m_shape));
    shapeButton->setMenu(makeShapeMenu());
    // A click on the button still enters the shape mode; only the arrow beside it opens the menu.
    shapeButton->setPopupMode(QToolButton::MenuButtonPopup);

    addSeparator();
    addAction(icon("Text"), tr("Text"), tr("T"), &host.actions(), &CanvasActions::addText)
        ->setToolTip(tr("Add Text (T)"));

    addSeparator();
    for (const auto &[action, name] :
         {std::pair(host.actions().undoAction(), "Undo"), std::pair(host.actions().redoAction(), "Redo")}) {
        action->setIcon(icon(name));
        // The action belongs to the host's actions, not to this bar, so the icon set on it would
        // otherwise show up in menus as well.
        action->setIconVisibleInMenu(false);
        addAction(action);
        static_cast<QToolButton *>(widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    connect(&host, &CanvasHost::stateChanged, this, &CanvasToolBar::followMode);
    followMode();
}

QAction *CanvasToolBar::addTool(const QIcon &icon, const QString &text, const QKeySequence &shortcut,
                                EaselEditingMode mode)
{
    QAction *tool = addAction(icon, text, shortcut, this, [this, mode] { enterMode(mode); });
    tool->setToolTip(tr("%1 (%2)").arg(text, shortcut.toString(QKeySequence::NativeText)));
    tool->setCheckable(true);
    // The group is exclusive by default, so checking one tool unchecks the others.
    return m_tools->addAction(tool);
}

QMenu *CanvasToolBar::makeShapeMenu()
{
    const std::pair<QZShapeType, QString> shapes[] = {
        {QZShapeType::rectangle, tr("Rectangle")},
        {QZShapeType::roundedRectangle, tr("Rounded Rectangle")},
        {QZShapeType::ellipse, tr("Ellipse")},
        {QZShapeType::isoscelesTriangle, tr("Triangle")},
        {QZShapeType::rightTriangle, tr("Right Triangle")},
        {QZShapeType::rhombus, tr("Rhombus")},
        {QZShapeType::polygon, tr("Polygon")},
        {QZShapeType::star, tr("Star")},
        {QZShapeType::rightArrow, tr("Arrow")},
        {QZShapeType::doubleArrow, tr("Double Arrow")},
    };
    auto *menu = new QMenu(this);
    for (const auto &[type, name] : shapes) {
        // The type is copied into the lambda, because the array it comes from is gone when the
        // menu is used.
        menu->addAction(icon(type), name, this, [this, type = type] {
            m_host.setShapeType(type);
            m_shape->setIcon(icon(type));
            enterMode(EaselEditingMode::Shape);
        });
    }
    return menu;
}

QIcon CanvasToolBar::icon(const QString &name) const
{
    static const Bundle bundle("showcase");
    return bundle.icon(name, iconColor);
}

QIcon CanvasToolBar::icon(QZShapeType type) const
{
    const QRectF frame = QRectF({}, toolIconSize).adjusted(2, 2, -2, -2);
    const QPainterPath outline = QZGraphicElement::create(type, frame)->pathFor(frame).value_or(QPainterPath());
    QIcon icon;
    // Gives pixmaps of 20, 40 and 60 pixels a side. The device pixel ratio lets the painter work
    // in the same 20 by 20 coordinates each time, so one outline serves all three.
    for (const int scale : {1, 2, 3}) {
        QPixmap pixmap(toolIconSize * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, iconColor);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void CanvasToolBar::enterMode(EaselEditingMode mode)
{
    // The pen chosen again goes on with the path that it is drawing.
    if (mode == EaselEditingMode::Pen && m_host.canvas().editingMode() == EaselEditingMode::Pen) {
        m_host.canvas().canvasView()->setFocus();
        followMode();
        return;
    }
    // Must come before setEditingMode: finishing returns the canvas to selecting and would undo
    // the new mode.
    m_host.finishEditing();
    m_host.canvas().canvasView()->setFocus();
    m_host.canvas().setEditingMode(mode);
}

// Setting the check mark does not trigger the action, so this never leads back into enterMode.
// EditingPath has no tool of its own and shows as Select.
void CanvasToolBar::followMode()
{
    const EaselEditingMode mode = m_host.canvas().editingMode();
    (mode == EaselEditingMode::Pen ? m_pen : mode == EaselEditingMode::Shape ? m_shape : m_select)->setChecked(true);
}

} // namespace qz::showcase
