#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

namespace qz {

class QZSlideElementText;

/// Hears of each shrink-to-fit that changes the text storage. It may measure or draw the element from either call.
/// The calls come from within laying out, drawing or measuring. The text box holds its delegate weakly.
class FIGURA_EXPORT QZSlideElementTextDelegate : public virtual Trackable
{
public:
    /// The storage still holds the text as it was.
    virtual void slideElementTextWillResizeToFit(QZSlideElementText &text) = 0;
    /// The storage holds the scaled text.
    virtual void slideElementTextDidResizeToFit(QZSlideElementText &text) = 0;
};

} // namespace qz
