/*
 * Finds what lies under a canvas point, in four searches that each stop at the first match, so the
 * order of the candidates decides where they overlap. Handles and elements are answered with their
 * index in the full element list, control points by value. The rectangles tested for handles and
 * control points come from the selection geometry. Screen sizes are divided by the magnification,
 * which therefore must not be zero.
 */
#include <easel/canvas/HitTesting.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/QZCustomScaleEditorTarget.h>
#include <outside/sundry/Collections.h>
#include <platform/Rect.h>

namespace qz {
namespace {

bool isUnder(QPointF point, const EaselControlPoint &controlPoint, double magnification)
{
    return containsPoint(controlPointRect(controlPoint, magnification), point);
}

} // namespace

std::optional<EaselElementHit> hitSelectionHandle(QPointF point, const EaselElementList &elements,
                                                  const QList<int> &selection, double magnification)
{
    // Goes by the order of selection, not front to back: where handles of two elements overlap,
    // the element selected first wins.
    for (const int index : selection) {
        if (!isValidIndex(elements, index))
            continue;
        EaselElementPtr element = elements[index];
        const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(element.get());
        if (editor && editor->selectionState() == QZCustomScaleEditor::Selection::crop)
            element = editor->editingTarget();
        // During a crop the hit carries the target as its element but the editor's index, so
        // elements[index] is then not the element of the hit.
        if (const QZElementHandle handle = handleUnder(point, *element, magnification); !handle.isNone())
            return EaselElementHit{index, true, handle, element};
    }
    return std::nullopt;
}

std::optional<EaselElementHit> hitElement(QPointF point, const EaselElementList &elements, const QList<int> &selection,
                                          const QZCustomScaleEditor *scaleEditor, bool usePathTolerance,
                                          double magnification)
{
    const bool isOnSource = scaleEditor && scaleEditor->selectionState() == QZCustomScaleEditor::Selection::source
                            && scaleEditor->contentsUnderPoint(point);
    // Skipping the target lets the search go on to the elements behind it. Null skips nothing,
    // since the list has no null entries.
    const EaselElement *passedOver = isOnSource ? scaleEditor->editingTarget().get() : nullptr;
    // The tolerance stays the same on screen: 12 points are 6 canvas points at magnification 2 and
    // 24 at 0.5.
    const double tolerance = pathHitTolerance / magnification;

    const auto found = std::ranges::find_if(elements, [&](const EaselElementPtr &element) {
        // Contents count for every element. The neighbourhood of the outline counts for an open
        // path in any case, for a closed one only with usePathTolerance.
        return element.get() != passedOver
               && (element->contentsUnderPoint(point)
                   || ((usePathTolerance || !element->isClosed()) && element->pathUnderPoint(point, tolerance)));
    });
    if (found == elements.end())
        return std::nullopt;
    const int index = int(found - elements.begin());
    return EaselElementHit{index, selection.contains(index), {}, *found};
}

std::optional<EaselControlPoint> hitCustomControlPoint(QPointF point, const EaselElementList &selectedElements,
                                                       double magnification)
{
    for (const EaselElementPtr &element : selectedElements) {
        for (const EaselControlPoint &candidate : element->controlPoints()) {
            // Outline points are left to hitEditedControlPoint(), which tests points of every
            // type.
            const bool isOutline = candidate.type() == EaselControlPointType::pathPoint
                                   || candidate.type() == EaselControlPointType::midPoint;
            if (!isOutline && isUnder(point, candidate, magnification))
                return candidate;
        }
    }
    return std::nullopt;
}

std::optional<EaselControlPoint> hitEditedControlPoint(QPointF point, EaselElement &editingElement,
                                                       const QList<EaselControlPoint> &selectedPoints,
                                                       double magnification)
{
    for (const EaselControlPoint &candidate : editingElement.controlPoints()) {
        if (isUnder(point, candidate, magnification))
            return candidate;
        // Curve handles can be hit only while their point is selected. They are tested right after
        // that point, so they win over points later in the list.
        if (!selectedPoints.contains(candidate))
            continue;
        for (const EaselControlPoint &related : editingElement.relatedPoints(candidate)) {
            if (isUnder(point, related, magnification))
                return related;
        }
    }
    return std::nullopt;
}

} // namespace qz
