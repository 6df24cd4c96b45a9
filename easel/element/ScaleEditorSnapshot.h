#pragma once

#include <easel/Export.h>

#include <functional>
#include <memory>

namespace qz {

class EaselElement;
class QZCustomScaleEditor;

/// Which scale editor, if any, an element had at the time of a change.
///
/// A target treats its media differently while an editor is attached. So the undo step of a move, resize or rotation
/// keeps a snapshot and plays through it, and the media ends where it was whether or not editing has ended since.
class EASEL_EXPORT ScaleEditorSnapshot
{
public:
    /// `element` need not be a scale editing target.
    explicit ScaleEditorSnapshot(const EaselElement &element);

    /// Runs `change` with the recorded editor, or none, attached to `element`; then puts the present one back.
    void play(EaselElement &element, const std::function<void()> &change) const;

private:
    std::shared_ptr<QZCustomScaleEditor> m_editor;
};

} // namespace qz
