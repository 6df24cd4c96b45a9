/*
 * Defines the typed settings of effects and transitions. The base class carries a name, a
 * description and a weak link to the parent; a template adds the value and its default, and the
 * concrete classes add limits, color accessors or a list of valid directions. Setters and
 * resetToDefault go through store, which writes the value and then has the parent signal it. Code
 * that knows only the base class can copy, compare and reset a variable, and can use type() to
 * pick the right cast for the rest.
 */
#pragma once

#include <outside/flourish/Export.h>
#include <platform/Weak.h>

#include <QColor>
#include <QList>

#include <algorithm>
#include <memory>
#include <vector>

namespace qz {

// Only declared here, because the header that defines it includes this one.
class QZEffectTransitionCommon;

enum class QZEffectVariableType { integer, singlePrecision, color, direction, doublePrecision };

/// One cell of a three-by-three grid.
enum class QZEffectDirectionVariableType {
    // Each cell has a bit of its own, counted row by row from the top left: right is the sixth
    // cell, so its value is 1 << 5 = 32.
    topLeft = 1,
    top = 2,
    topRight = 4,
    left = 8,
    center = 16,
    right = 32,
    bottomLeft = 64,
    bottom = 128,
    bottomRight = 256,
};

/// One setting of an effect or transition, whose `changed` signal reports every write.
class FLOURISH_EXPORT QZEffectVariable
{
public:
    virtual ~QZEffectVariable();

    QString name() const { return m_name; }
    QString variableDescription() const { return m_description; }
    // Null for a fresh copy, and for a variable that was built without a parent and not yet
    // adopted.
    QZEffectTransitionCommon *parentEffect() const { return m_parentEffect; }
    void setParentEffect(QZEffectTransitionCommon *effect);

    virtual QZEffectVariableType type() const = 0;
    /// The copy has no parent.
    virtual std::shared_ptr<QZEffectVariable> copy() const = 0;
    /// The same kind, name and value.
    virtual bool equals(const QZEffectVariable &other) const = 0;
    virtual bool isDefault() const = 0;
    virtual void resetToDefault() = 0;

protected:
    QZEffectVariable(const QString &name, const QString &variableDescription, QZEffectTransitionCommon *parentEffect);
    QZEffectVariable(const QZEffectVariable &other);

    // To be called once the new value is in place, since listeners may read it while the signal is
    // being delivered.
    void didChange();

private:
    QString m_name;
    QString m_description;
    Weak<QZEffectTransitionCommon> m_parentEffect;
};

using QZEffectVariables = std::vector<std::shared_ptr<QZEffectVariable>>;

/// What the five kinds share: a value and its default.
template<typename Derived, typename Value, QZEffectVariableType Type>
class FLOURISH_EXPORT QZEffectValueVariable : public QZEffectVariable
{
public:
    Value value() const { return m_value; }
    Value defaultValue() const { return m_default; }

    QZEffectVariableType type() const override { return Type; }
    bool isDefault() const override { return m_value == m_default; }
    // Signals even if the value already equals the default.
    void resetToDefault() override { store(m_default); }

    std::shared_ptr<QZEffectVariable> copy() const override
    {
        // The cast holds because Derived is the class that inherits from this template with itself
        // as the argument. Its copy constructor also brings along what Derived adds, such as
        // limits or valid directions.
        return std::make_shared<Derived>(static_cast<const Derived &>(*this));
    }

    bool equals(const QZEffectVariable &other) const override
    {
        // The type is tested first because the downcast depends on it: each type tag here goes
        // with one concrete class. Limits, default and description are not compared, so an integer
        // 5 within 0 to 10 equals a 5 of the same name within 0 to 100.
        return other.type() == Type && other.name() == name() && static_cast<const Derived &>(other).value() == m_value;
    }

protected:
    QZEffectValueVariable(const QString &name, const QString &variableDescription, Value value, Value defaultValue,
                          QZEffectTransitionCommon *parentEffect)
        : QZEffectVariable(name, variableDescription, parentEffect)
        , m_value(value)
        , m_default(defaultValue)
    {}

    // The one way to change the value after construction. It checks nothing itself, so clamping
    // and the test for valid directions belong in the setters that call it.
    void store(Value value)
    {
        m_value = value;
        didChange();
    }

private:
    Value m_value;
    Value m_default;
};

template<typename Number, QZEffectVariableType Type>
class FLOURISH_EXPORT QZEffectNumberVariable final
    : public QZEffectValueVariable<QZEffectNumberVariable<Number, Type>, Number, Type>
{
public:
    // A maximum below the minimum is raised to it, because std::clamp needs ordered limits: 5 and
    // 2 become 5 and 5. The value and the default are stored as given.
    QZEffectNumberVariable(const QString &name, const QString &variableDescription, Number value, Number defaultValue,
                           Number min, Number max, QZEffectTransitionCommon *parentEffect = nullptr)
        : QZEffectNumberVariable::QZEffectValueVariable(name, variableDescription, value, defaultValue, parentEffect)
        , m_min(min)
        , m_max(std::max(min, max))
    {}

    Number min() const { return m_min; }
    Number max() const { return m_max; }
    /// Clamps to the limits.
    void setValue(Number value) { this->store(std::clamp(value, m_min, m_max)); }

private:
    Number m_min;
    Number m_max;
};

using QZEffectIntVariable = QZEffectNumberVariable<int, QZEffectVariableType::integer>;
using QZEffectFloatVariable = QZEffectNumberVariable<float, QZEffectVariableType::singlePrecision>;
using QZEffectDoubleVariable = QZEffectNumberVariable<double, QZEffectVariableType::doublePrecision>;

class FLOURISH_EXPORT QZEffectColorVariable final
    : public QZEffectValueVariable<QZEffectColorVariable, QColor, QZEffectVariableType::color>
{
public:
    QZEffectColorVariable(const QString &name, const QString &variableDescription, const QColor &color,
                          const QColor &defaultColor, QZEffectTransitionCommon *parentEffect = nullptr);

    QColor color() const { return value(); }
    QColor defaultColor() const { return defaultValue(); }
    // Takes any color and signals even if it is the present one.
    void setColor(const QColor &color) { store(color); }
};

class FLOURISH_EXPORT QZEffectDirectionVariable final
    : public QZEffectValueVariable<QZEffectDirectionVariable, QZEffectDirectionVariableType,
                                   QZEffectVariableType::direction>
{
public:
    using Direction = QZEffectDirectionVariableType;

    QZEffectDirectionVariable(const QString &name, const QString &variableDescription, Direction direction,
                              Direction defaultDirection, const QList<Direction> &validDirections,
                              QZEffectTransitionCommon *parentEffect = nullptr);

    Direction direction() const { return value(); }
    Direction defaultDirection() const { return defaultValue(); }
    QList<Direction> validDirections() const { return m_validDirections; }
    /// Ignores a direction that is not valid.
    void setDirection(Direction direction);

private:
    // Set at construction and carried over to copies.
    QList<Direction> m_validDirections;
};

} // namespace qz
