#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/ScaleEditorSnapshot.h>

namespace qz {

ScaleEditorSnapshot::ScaleEditorSnapshot(const EaselElement &element)
{
    if (const auto *target = dynamic_cast<const QZCustomScaleEditorTarget *>(&element))
        m_editor = retainElement(target->scaleEditor());
}

void ScaleEditorSnapshot::play(EaselElement &element, const std::function<void()> &change) const
{
    auto *target = dynamic_cast<QZCustomScaleEditorTarget *>(&element);
    if (!target) {
        change();
        return;
    }
    const Weak<QZCustomScaleEditor> present = target->scaleEditor();
    target->setScaleEditor(m_editor.get());
    change();
    target->setScaleEditor(present.get());
}

} // namespace qz
