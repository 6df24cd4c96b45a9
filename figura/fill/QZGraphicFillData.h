#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

namespace qz {

class QZGraphicFill;
class UndoManager;

/// What the colour, gradient and media data of a fill have in common: the way back to it and to its undo manager.
class FIGURA_EXPORT QZGraphicFillData : public virtual Trackable
{
public:
    QZGraphicFill *fill() const;
    void setFill(QZGraphicFill *fill);
    virtual UndoManager *undoManager() const;

private:
    Weak<QZGraphicFill> m_fill;
};

} // namespace qz
