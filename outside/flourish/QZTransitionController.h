#pragma once

#include <outside/flourish/QZTransitionPreset.h>
#include <outside/sundry/QZPresetController.h>

#include <QStringList>

namespace qz {

/// The host's catalogue of transitions and the user's favourites.
class FLOURISH_EXPORT QZTransitionController : public QObject
{
    Q_OBJECT

public:
    explicit QZTransitionController(QZTransitions availableTransitions = {});

    /// The catalogue itself: copy one before it is edited.
    const QZTransitions &availableTransitions() const { return m_availableTransitions; }
    QZPresetController<QZTransitionPreset> &transitionPresetController() { return m_presets; }
    const QZPresetController<QZTransitionPreset> &transitionPresetController() const { return m_presets; }

    /// The category of every favourite.
    static QString favoritesCategory();
    /// The favourites first, if there are any, then the catalogue's categories in order of appearance.
    QStringList categories() const { return m_categories; }
    /// To be called after the favourites have changed.
    void updateTransitionCategories();

private:
    QZTransitions m_availableTransitions;
    QZPresetController<QZTransitionPreset> m_presets;
    QStringList m_categories;
};

/// Adopted by the views of a transition, which refer to the host's controller weakly.
class FLOURISH_EXPORT QZTransitionControllerClient
{
public:
    virtual ~QZTransitionControllerClient();

    std::shared_ptr<QZTransitionController> transitionController() const { return m_controller.lock(); }
    virtual void setTransitionController(const std::shared_ptr<QZTransitionController> &controller);

private:
    std::weak_ptr<QZTransitionController> m_controller;
};

} // namespace qz
