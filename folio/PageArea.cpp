#include <folio/PageArea.h>
#include <platform/controls/Controls.h>

#include <QBoxLayout>

namespace qz {

PageArea::PageArea()
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

void PageArea::addPage(QWidget *page)
{
    attachWidget(layout(), page);
    page->hide();
}

void PageArea::removePage(QWidget *page)
{
    if (page == m_current)
        m_current = nullptr;
    page->setParent(nullptr);
    // We hid it, not its owner: its next parent should show it.
    page->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void PageArea::showPage(QWidget *page)
{
    if (page == m_current)
        return;
    if (QWidget *previous = std::exchange(m_current, page))
        previous->hide();
    // Hiding ends an edit in the previous page, and whoever hears of that may have chosen yet another.
    if (m_current)
        m_current->show();
}

} // namespace qz
