#pragma once

#include <QtGlobal>

#include <memory>

namespace qz {

class EaselElement;
class EaselViewController;
class QZCustomScaleEditor;
class QZCustomScaleEditorTarget;

/// Holds the open custom scale editor, and moves the selection between it and its target.
class CanvasScaleEditing
{
public:
    explicit CanvasScaleEditing(EaselViewController &canvas);
    Q_DISABLE_COPY_MOVE(CanvasScaleEditing)

    const std::shared_ptr<QZCustomScaleEditor> &editor() const { return m_editor; }
    /// Whether an editor is open on this very object.
    bool isTarget(const EaselElement *element) const;

    /// Replaces an open editor without telling the host. Null leaves none open.
    void open(std::shared_ptr<QZCustomScaleEditor> editor);
    /// Opens the editor that the data source gives for the target.
    void openFor(const std::shared_ptr<QZCustomScaleEditorTarget> &target);
    /// Between source and crop. Closes an editor whose target cannot be cropped.
    void switchState();
    /// The host may take the editor out of its list meanwhile, so indexes from before the call are stale.
    void close();

private:
    void select(const EaselElement *element);
    void redraw();

    EaselViewController &m_canvas;
    std::shared_ptr<QZCustomScaleEditor> m_editor;
    bool m_isClosing = false;
};

} // namespace qz
