#pragma once

#include <outside/flourish/QZEffectDetailViewController.h>
#include <outside/flourish/QZTransitionController.h>

namespace qz {

/// The variables editor of a transition.
class FLOURISH_EXPORT QZTransitionDetailViewController : public QZEffectDetailViewController,
                                                         public QZTransitionControllerClient
{
public:
    using QZEffectDetailViewController::QZEffectDetailViewController;

    /// A default transition, which its owner merely inherits, is shown but cannot be edited.
    bool isTransitionDefault() const { return testAttribute(Qt::WA_ForceDisabled); }
    void setTransitionDefault(bool isDefault) { setDisabled(isDefault); }
};

} // namespace qz
