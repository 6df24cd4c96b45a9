#pragma once

#include <folio/Export.h>

#include <QPointer>
#include <QWidget>

namespace qz {

/// Adopted, beside Controller, by a stacked child that takes part in the stack's keyboard-focus ring.
///
/// The stack itself makes Tab run through the child's controls and then on to nextView().
class FOLIO_EXPORT QZStackSubViewController
{
public:
    virtual ~QZStackSubViewController();

    /// Where the keyboard focus goes after this child's own controls. Assigned by the stack.
    QWidget *nextView() const { return m_nextView; }
    virtual void setNextView(QWidget *view);

    /// The child's controls in the order in which Tab visits them. Empty, as at first, stands for layout order.
    const QWidgetList &keyViews() const { return m_keyViews; }
    /// The controls have to live for as long as they are listed.
    void setKeyViews(const QWidgetList &controls) { m_keyViews = controls; }

private:
    QWidgetList m_keyViews;
    QPointer<QWidget> m_nextView;
};

} // namespace qz
