#pragma once

#include <outside/flourish/QZTransitionCollectionViewController.h>
#include <outside/sundry/QZCustomPopUpButtonViewController.h>

namespace qz {

class Popover;

/// The button that names the represented item's transition and opens a grid from which to pick another.
class LoupeTransitionButtonViewController : public QZCustomPopUpButtonViewController,
                                            public QZTransitionCollectionDelegate,
                                            public QZTransitionControllerClient
{
    Q_OBJECT

public:
    static constexpr QSize popoverSize{240, 320};

    explicit LoupeTransitionButtonViewController(QWidget *parent = nullptr);

    /// Told of a pick that changes the item's transition, just before it is written.
    void setDelegate(Weak<QZTransitionCollectionDelegate> delegate) { m_delegate = std::move(delegate); }
    void setTransitionController(const std::shared_ptr<QZTransitionController> &controller) override;

    QZTransitionCollectionViewController *collectionViewController() const { return m_collection.get(); }

    void showPopover(QWidget *relativeTo);
    void updatePopUpButton() override;
    void didSelectTransition(const std::shared_ptr<QZTransition> &transition) override;

protected:
    void popUpButtonClicked() override;
    void startObservingRepresentedObject() override;
    void stopObservingRepresentedObject() override;

private:
    void itemTransitionChanged();
    void transitionPresetChanged(const Notification &notification);
    void transitionPresetArrayChanged();

    std::unique_ptr<QZTransitionCollectionViewController> m_collection;
    Popover *m_transitionPopover;
    Weak<QZTransitionCollectionDelegate> m_delegate;
    Observations m_observations;
};

} // namespace qz
