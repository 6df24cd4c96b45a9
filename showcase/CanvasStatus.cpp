/*
 * Shows one line of help that fits what the canvas is doing. Each stateChanged of the host ends in
 * a fresh call of describe, which works the text out from the host and its canvas alone, so no
 * earlier state has to be tracked here.
 */
#include <showcase/CanvasHost.h>
#include <showcase/CanvasStatus.h>

namespace qz::showcase {

CanvasStatus::CanvasStatus(CanvasHost &host)
    : QLabel(describe(host))
{
    setTextFormat(Qt::PlainText);
    setIndent(6);
    // A long hint must not widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Queued, because the canvas calls its host in the middle of a change.
    connect(
        &host, &CanvasHost::stateChanged, this, [this, &host] { setText(describe(host)); }, Qt::QueuedConnection);
}

QString CanvasStatus::describe(const CanvasHost &host)
{
    const EaselViewController &canvas = host.canvas();
    // The mode decides first. Only Selecting goes on to the checks below, where typing and scaling
    // come before the selection because their hints are the more specific.
    switch (canvas.editingMode()) {
    case EaselEditingMode::Shape:
        return tr("Drag out a shape. Shift keeps it square, Alt draws from the center.");
    case EaselEditingMode::Pen:
        return tr("Click for a corner, drag for a curve. Delete takes a point back, Return finishes.");
    case EaselEditingMode::EditingPath:
        return tr("Drag a point, or the middle of a segment to add one. Double-click makes a curve, Escape finishes.");
    case EaselEditingMode::Selecting:
        break;
    }
    if (canvas.textEditingElement())
        return tr("Type, then press Escape or click beside the text.");
    if (canvas.customScaleEditor())
        return tr("Move and scale the picture. Double-click switches between picture and frame, Escape finishes.");

    const qsizetype selected = host.selection().size();
    if (selected == 0)
        return tr(
            "Click or drag to select. Pull guidelines out of the rulers; Ctrl-drag pans, Alt and the wheel zoom.");
    // The first arg fills %1 and the second %2: with two of five elements selected the line begins
    // “2 of 5 selected”.
    return tr("%1 of %2 selected. Alt-drag duplicates, Ctrl-drag on a handle rotates, the arrow keys nudge.")
        .arg(selected)
        .arg(host.slide().elements().size());
}

} // namespace qz::showcase
