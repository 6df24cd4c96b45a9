/*
 * Keeps three things in step for a tabbed container: the inherited child list, m_buttons with one
 * entry for each child, and the pages in m_pages. The last child is the placeholder, which the
 * constructor adds with a null button. Inserting and removing change both lists at the same index,
 * so a position means the same in either. Tab clicks and the select methods end in showChildAt,
 * which checks the button and then shows the page.
 */
#include <folio/Folio.h>
#include <folio/PageArea.h>
#include <folio/QZPlaceholderTabViewController.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Theme.h>

#include <QBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace qz {

Folio::Folio(QWidget *parent)
    : QZContainerViewController(parent)
    , m_buttonRow(new QWidget)
    , m_pages(new PageArea)
{
    auto *row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins({});
    row->setSpacing(0);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_buttonRow);
    column->addWidget(m_pages, 1);

    auto *placeholder = new QZPlaceholderTabViewController;
    enlist(placeholder, 0);
    m_pages->addPage(placeholder);
    m_buttons.append(nullptr);
}

void Folio::addChildViewController(Controller *child)
{
    insertChildViewController(child, placeholderIndex());
}

void Folio::insertChildViewController(Controller *child, int index)
{
    // Adding the placeholder again is ignored: removal would refuse to take it out, and enlist
    // would then list it twice.
    if (child == childViewControllers().last())
        return;
    // Taking the child out may shorten this very list, so the index is clamped only afterwards.
    // With two tabs and the placeholder, an index of 9 becomes 2, just in front of the
    // placeholder.
    takeFromItsContainer(child);
    index = std::clamp(index, 0, placeholderIndex());
    enlist(child, index);
    m_pages->addPage(child);

    QToolButton *button = nullptr;
    if (child->title()) {
        button = new QToolButton;
        button->setText(withoutMnemonic(*child->title()));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The position is looked up at the click, since later insertions and removals shift it.
        connect(button, &QToolButton::clicked, this, [this, button] { showChildAt(int(m_buttons.indexOf(button))); });
        static_cast<QBoxLayout *>(m_buttonRow->layout())->addWidget(button, 1);
    }
    m_buttons.insert(index, button);

    if (!m_pages->currentPage() && button)
        showChildAt(index);
}

void Folio::removeChildViewControllerAt(int index)
{
    if (index != placeholderIndex())
        QZContainerViewController::removeChildViewControllerAt(index);
}

void Folio::childWasRemoved(int index, Controller *child)
{
    QAbstractButton *button = m_buttons.takeAt(index);
    if (child)
        m_pages->removePage(child);
    if (!button)
        return;

    // The page may be asking for its own removal from within the button's click.
    button->disconnect(this);
    m_buttonRow->layout()->removeWidget(button);
    button->hide();
    button->deleteLater();
    // Deletion is deferred, so the button can still be asked here.
    if (button->isChecked())
        showChildAt(placeholderIndex());
}

void Folio::removeAllChildViewControllers()
{
    // Unchecks the tabs first, so that childWasRemoved need not switch pages. Going down then
    // keeps the positions still to be visited valid.
    showChildAt(placeholderIndex());
    for (int index = placeholderIndex(); index-- > 0;) {
        if (m_buttons[index])
            removeChildViewControllerAt(index);
    }
    setRepresentedObject(nullptr);
}

int Folio::selectedIndex() const
{
    // With no page shown, indexOf gives -1 and value() gives null, as the placeholder's own entry
    // is null; both end as notFound.
    const auto index = int(childViewControllers().indexOf(m_pages->currentPage()));
    return m_buttons.value(index) ? index : notFound;
}

void Folio::selectViewControllerAt(int index)
{
    if (m_buttons.value(index))
        showChildAt(index);
}

void Folio::selectViewControllerWithTitle(const QString &title)
{
    for (int index = 0; index < m_buttons.size(); ++index) {
        if (m_buttons[index] && m_buttons[index]->text() == withoutMnemonic(title))
            return showChildAt(index);
    }
}

void Folio::viewWillAppear()
{
    Controller::viewWillAppear();
    if (m_buttons.count(nullptr) == m_buttons.size())
        showChildAt(placeholderIndex());
}

void Folio::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), grey(0.9));
}

void Folio::showChildAt(int index)
{
    // The buttons come first because showPage can run code that selects another page, and this
    // loop would then overwrite that choice. The placeholder's entry is null, so no button stays
    // checked for it. A click on the shown tab has just unchecked its button, and this checks it
    // again.
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        if (button)
            button->setChecked(button == m_buttons[index]);
    }
    m_pages->showPage(childViewControllers()[index]);
}

int Folio::placeholderIndex() const
{
    return int(childViewControllers().size()) - 1;
}

} // namespace qz
