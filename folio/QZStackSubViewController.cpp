/*
 * Stores the next view in a QPointer, which becomes null when that view is deleted.
 */
#include <folio/QZStackSubViewController.h>

namespace qz {

QZStackSubViewController::~QZStackSubViewController() = default;

void QZStackSubViewController::setNextView(QWidget *view)
{
    m_nextView = view;
}

} // namespace qz
