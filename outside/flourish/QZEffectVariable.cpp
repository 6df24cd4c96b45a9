/*
 * Implements the parts of variables that do not depend on the kind of value, together with the
 * color and direction constructors. A write is stored by the template in the header, which then
 * calls didChange, and that makes the parent effect emit its signal.
 */
#include <outside/flourish/QZEffectTransitionCommon.h>
#include <outside/flourish/QZEffectVariable.h>

namespace qz {

QZEffectVariable::QZEffectVariable(const QString &name, const QString &variableDescription,
                                   QZEffectTransitionCommon *parentEffect)
    : m_name(name)
    , m_description(variableDescription)
    , m_parentEffect(parentEffect)
{}

// Leaves the parent out, so that edits to a copy do not signal through the original's effect. The
// copy stays silent until setParentEffect links it.
QZEffectVariable::QZEffectVariable(const QZEffectVariable &other)
    : QZEffectVariable(other.m_name, other.m_description, nullptr)
{}

QZEffectVariable::~QZEffectVariable() = default;

void QZEffectVariable::setParentEffect(QZEffectTransitionCommon *effect)
{
    m_parentEffect = effect;
}

void QZEffectVariable::didChange()
{
    // A variable without a parent can still be written, but nothing is emitted.
    if (m_parentEffect)
        Q_EMIT m_parentEffect->changed();
}

QZEffectColorVariable::QZEffectColorVariable(const QString &name, const QString &variableDescription,
                                             const QColor &color, const QColor &defaultColor,
                                             QZEffectTransitionCommon *parentEffect)
    : QZEffectValueVariable(name, variableDescription, color, defaultColor, parentEffect)
{}

QZEffectDirectionVariable::QZEffectDirectionVariable(const QString &name, const QString &variableDescription,
                                                     Direction direction, Direction defaultDirection,
                                                     const QList<Direction> &validDirections,
                                                     QZEffectTransitionCommon *parentEffect)
    : QZEffectValueVariable(name, variableDescription, direction, defaultDirection, parentEffect)
    , m_validDirections(validDirections)
{}

void QZEffectDirectionVariable::setDirection(Direction direction)
{
    // If only left and right are valid, setting top keeps the old value and emits nothing.
    if (m_validDirections.contains(direction))
        store(direction);
}

} // namespace qz
