#pragma once

#include <QPointer>
#include <QWidget>

namespace qz {

/// The content area of a container that shows one child at a time. Unlike a QStackedWidget it may show none, and its
/// size follows the shown page alone.
class PageArea : public QWidget
{
public:
    PageArea();

    void addPage(QWidget *page);
    /// Unparents the page; if it was shown, none is.
    void removePage(QWidget *page);

    QWidget *currentPage() const { return m_current; }
    void showPage(QWidget *page);

private:
    QPointer<QWidget> m_current;
};

} // namespace qz
