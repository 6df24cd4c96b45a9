#pragma once

#include <folio/QZContainerViewController.h>

#include <QColor>

class QVBoxLayout;

namespace qz {

class Separator;

/// Shows its children one below the other, with a line above each but the first that is hidden along with its child.
/// Hands its represented object down to them, and links those that are QZStackSubViewControllers into a focus ring.
class FOLIO_EXPORT QZStackViewController : public QZContainerViewController
{
    Q_OBJECT

public:
    explicit QZStackViewController(QWidget *parent = nullptr);
    ~QZStackViewController() override;

    /// Holds the children and separators, and a stretch after them.
    QVBoxLayout *stackView() const { return m_stackView; }
    /// Takes over an empty layout, moves the contents into it, and deletes the one that it replaces.
    void setStackView(QVBoxLayout *layout);

    bool showSeparators() const { return m_showSeparators; }
    void setShowSeparators(bool show);

    /// None follows the palette.
    std::optional<QColor> separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(std::optional<QColor> color);

    /// Whether a change of the represented object reaches the children. Adding and removing do not look at this.
    bool passRepresentedObject() const { return m_passRepresentedObject; }
    void setPassRepresentedObject(bool pass) { m_passRepresentedObject = pass; }

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    /// Removes every child, which clears its represented object, and then adds these.
    void setChildViewControllers(const QList<Controller *> &children);
    /// Passes the represented object.
    void addChildViewController(Controller *child) final;
    /// Appends and loads the child. One that is listed already moves to the end.
    virtual void addChildViewController(Controller *child, bool passingRepresentedObject);

protected:
    void viewDidLoad() override;
    void childWasRemoved(int index, Controller *child) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void updateChildViewControllers(const std::shared_ptr<QObject> &representedObject);
    void linkToPredecessor(int index);
    void updateSeparator(int index);

    QVBoxLayout *m_stackView;
    QList<Separator *> m_separators; ///< Separator k lies above child k + 1.
    std::optional<QColor> m_separatorColor;
    bool m_showSeparators = true;
    bool m_passRepresentedObject = true;
};

} // namespace qz
