/*
 * Ties fill data to its fill through a weak link; without a fill there is no undo manager.
 */
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillData.h>

namespace qz {

QZGraphicFill *QZGraphicFillData::fill() const
{
    return m_fill;
}

void QZGraphicFillData::setFill(QZGraphicFill *fill)
{
    m_fill = fill;
}

UndoManager *QZGraphicFillData::undoManager() const
{
    return m_fill ? m_fill->undoManager() : nullptr;
}

} // namespace qz
