#pragma once

#include <folio/QZContainerViewController.h>

#include <limits>

class QAbstractButton;

namespace qz {

class PageArea;

/// A row of tab buttons above one shown child. Each child with a title is a tab; the last child is always an empty
/// placeholder page, which cannot be removed.
///
/// The first tab is shown as soon as it is added, unless the placeholder has been shown by then.
class FOLIO_EXPORT Folio : public QZContainerViewController
{
    Q_OBJECT

public:
    static constexpr int notFound = std::numeric_limits<int>::max();

    explicit Folio(QWidget *parent = nullptr);

    /// Holds the tab buttons, in the order in which they were made.
    QWidget *buttonStackView() const { return m_buttonRow; }

    /// Inserts in front of the placeholder.
    void addChildViewController(Controller *child) override;
    /// The child's title is read now. Its button goes to the end of the row, whatever the index.
    virtual void insertChildViewController(Controller *child, int index);
    void removeChildViewControllerAt(int index) override;
    /// Removes the tabs, keeps children without a title, and clears the represented object.
    virtual void removeAllChildViewControllers();

    /// The shown tab's position among the children, or `notFound`.
    virtual int selectedIndex() const;
    /// These ignore an index or title that no tab has.
    virtual void selectViewControllerAt(int index);
    virtual void selectViewControllerWithTitle(const QString &title);

protected:
    void viewWillAppear() override;
    void childWasRemoved(int index, Controller *child) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showChildAt(int index);
    int placeholderIndex() const;

    QWidget *m_buttonRow;
    PageArea *m_pages;
    QList<QAbstractButton *> m_buttons; ///< One for each child; null for a child that is no tab.
};

} // namespace qz
