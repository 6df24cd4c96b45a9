/*
 * Holds the catalogue and the favourites, and derives from them the category list that views
 * offer.
 */
#include <outside/flourish/FlourishBundle.h>
#include <outside/flourish/QZTransitionController.h>

namespace qz {

QZTransitionController::QZTransitionController(QZTransitions availableTransitions)
    : m_availableTransitions(std::move(availableTransitions))
{
    updateTransitionCategories();
}

QString QZTransitionController::favoritesCategory()
{
    return flourishBundle().text("QZ_FAVORITES");
}

void QZTransitionController::updateTransitionCategories()
{
    m_categories.clear();
    // Favourites go in first, and removing duplicates keeps first appearances: with a favourite
    // saved, catalogue categories A, B, A give favourites, A, B.
    if (!m_presets.presets().empty())
        m_categories.append(favoritesCategory());
    for (const auto &transition : m_availableTransitions)
        m_categories.append(transition->category());
    m_categories.removeDuplicates();
}

QZTransitionControllerClient::~QZTransitionControllerClient() = default;

void QZTransitionControllerClient::setTransitionController(const std::shared_ptr<QZTransitionController> &controller)
{
    // Held weakly, so clients must test transitionController() for null at each use.
    m_controller = controller;
}

} // namespace qz
