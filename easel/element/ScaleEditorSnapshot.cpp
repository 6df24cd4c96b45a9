#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/ScaleEditorSnapshot.h>

namespace qz {

ScaleEditorSnapshot::ScaleEditorSnapshot(const EaselElement &element)
{
    if (const auto *target = dynamic_cast<const QZCustomScaleEditorTarget *>(&element)) {
        m_editor = target->scaleEditor();
        m_hadEditor = m_editor.get() != nullptr;
    }
}

void ScaleEditorSnapshot::play(EaselElement &element, const std::function<void()> &change) const
{
    auto *target = dynamic_cast<QZCustomScaleEditorTarget *>(&element);
    if (!target) {
        change();
        return;
    }
    const Weak<QZCustomScaleEditor> present = target->scaleEditor();
    QZCustomScaleEditor *recorded = m_editor.get();
    // The media stayed put when the change was made, and stays put now that the editor has gone.
    std::unique_ptr<QZCustomScaleEditor> standIn;
    // A null m_editor alone could also mean that there never was an editor, hence the flag.
    if (m_hadEditor && !recorded) {
        if (auto owned = retainElement(target)) {
            standIn.reset(new QZCustomScaleEditor(std::move(owned), QZCustomScaleEditor::StandIn()));
            recorded = standIn.get();
        }
    }
    target->setScaleEditor(recorded);
    change();
    target->setScaleEditor(present.get());
}

} // namespace qz
