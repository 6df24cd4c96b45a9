/*
 * Lists the tab stops of a widget tree by recursion, children in layouts first and the others
 * after them, and links a list of widgets into Qt's tab chain.
 */
#include <platform/controls/TabOrder.h>

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace qz {
namespace {

void collectLaidOut(const QLayout *layout, QList<QWidget *> &widgets)
{
    // A spacer has neither widget nor layout; the recursion then gets null and ends at once.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            widgets.append(item->widget());
        else
            collectLaidOut(item->layout(), widgets);
    }
}

} // namespace

QList<QWidget *> tabStops(QWidget *root)
{
    // The content stands in for the scroll area, which is not a stop itself.
    if (auto *scrollArea = qobject_cast<QScrollArea *>(root); scrollArea && scrollArea->widget())
        return tabStops(scrollArea->widget());
    // Such a widget counts as one stop, and its inner widgets are not searched.
    if (root->focusPolicy() & Qt::TabFocus && !root->focusProxy())
        return {root};

    QList<QWidget *> children;
    collectLaidOut(root->layout(), children);
    for (QWidget *child : root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !children.contains(child))
            children.append(child);
    }

    QList<QWidget *> stops;
    for (QWidget *child : std::as_const(children))
        stops += tabStops(child);
    // A widget with a focus proxy gets here, and stands for itself only if nothing inside it is a
    // stop.
    return stops.isEmpty() && root->focusPolicy() & Qt::TabFocus ? QList{root} : stops;
}

void chainTabOrder(const QList<QWidget *> &widgets)
{
    // Front to back matters: each call moves the second widget behind the first, which must
    // already be in its place.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace qz
