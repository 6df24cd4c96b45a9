#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/chrome/EaselParameterPopoverViewController.h>

#include <optional>

namespace qz {

class EaselViewController;
class Popover;

/// Shows the parameters of the one selected element in a popover beside it, applies what the user chooses there, and
/// registers one undo step for each finished change of which the element stored anything.
class CanvasParameterEditing : public EaselParameterPopoverViewControllerDelegate
{
public:
    explicit CanvasParameterEditing(EaselViewController &canvas);
    ~CanvasParameterEditing() override;
    Q_DISABLE_COPY_MOVE(CanvasParameterEditing)

    /// Null while the popover is closed.
    const EaselElementPtr &element() const { return m_element; }
    /// Null until it is first shown.
    Popover *popover() const { return m_popover.get(); }

    /// An open popover whose element has been moved or resized closes, and opens again at the next call.
    void update();
    /// A change that is under way counts as finished.
    void hide();
    /// Keeps an open popover beside its element.
    void followElement();

    void parameterChanged(const EaselElementParameter &parameter, int value, bool isFinished) override;

private:
    struct Change
    {
        EaselElementParameter from;
        EaselElementParameter to;
    };

    void show(const EaselElementPtr &element);
    bool hasFocus() const;
    void apply(const EaselElementPtr &element, const EaselElementParameter &parameter);
    void finishChange();
    void registerUndo(const EaselElementPtr &element, const Change &change);
    void revert(const EaselElementPtr &element, const Change &change);

    EaselViewController &m_canvas;
    std::unique_ptr<EaselParameterPopoverViewController> m_content;
    std::unique_ptr<Popover> m_popover;
    EaselElementPtr m_element;
    QRectF m_referenceBounds;
    std::optional<Change> m_pendingChange;
};

} // namespace qz
