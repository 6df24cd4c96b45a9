#pragma once

#include <easel/element/EaselElementParameter.h>
#include <platform/Weak.h>

#include <QList>
#include <QWidget>

namespace qz {

class EaselParameterPopoverViewControllerDelegate : public virtual Trackable
{
public:
    /// `isFinished` is false while a slider is held; letting it go reports its value once more.
    virtual void parameterChanged(const EaselElementParameter &parameter, int value, bool isFinished) = 0;
};

/// The content of the parameter popover: for each parameter a label, and a slider and a field that mirror each other.
class EaselParameterPopoverViewController : public QWidget
{
    Q_OBJECT

public:
    explicit EaselParameterPopoverViewController(QWidget *parent = nullptr);

    EaselParameterPopoverViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(EaselParameterPopoverViewControllerDelegate *delegate) { m_delegate = delegate; }

    /// As they were given: the user's changes go to the delegate alone.
    QList<EaselElementParameter> parameters() const { return m_parameters; }
    /// Replaces the rows. The delegate may call it.
    void setParameters(const QList<EaselElementParameter> &parameters);

Q_SIGNALS:
    /// Return or Escape has ended the typing in a field, which leaves no widget with the focus.
    void typingEnded();

private:
    QWidget *makeRow(const EaselElementParameter &parameter);

    Weak<EaselParameterPopoverViewControllerDelegate> m_delegate;
    QList<EaselElementParameter> m_parameters;
    QList<QWidget *> m_rows;
};

} // namespace qz
