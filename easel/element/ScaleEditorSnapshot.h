#pragma once

#include <easel/Export.h>
#include <platform/Weak.h>

#include <functional>
#include <memory>

namespace qz {

class EaselElement;
class QZCustomScaleEditor;

/// Which scale editor, if any, an element had at the time of a change.
///
/// A target treats its media differently while an editor is attached. So the undo step of a move, resize or rotation
/// keeps a snapshot and plays through it, and the media ends where it was whether or not editing has ended since. The
/// snapshot holds the editor weakly, so that a history does not keep editing going: once the host has let go of the
/// editor, the step plays without one.
class EASEL_EXPORT ScaleEditorSnapshot
{
public:
    /// `element` need not be a scale editing target.
    explicit ScaleEditorSnapshot(const EaselElement &element);

    /// Runs `change` with the recorded editor, or none, attached to `element`; then puts the present one back.
    void play(EaselElement &element, const std::function<void()> &change) const;

private:
    Weak<QZCustomScaleEditor> m_editor;
    bool m_hadEditor = false;
};

} // namespace qz
