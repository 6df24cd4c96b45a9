#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/QZElementHandle.h>
#include <easel/guides/GuidelineMatching.h>
#include <easel/guides/GuidelineSources.h>
#include <easel/guides/SpacingGraph.h>

#include <QSet>

#include <array>
#include <memory>

namespace qz {

/// Everything that one drag step can snap to, read from the document once.
struct SnapTargets
{
    GuideOptions options;
    /// Of the canvas, the elements that stay put, and the host, in that order. None of a dragged element.
    EaselGuidelineList candidates = {};
    /// Every element, the dragged ones marked.
    std::vector<QZMatchingElement> spacingElements = {};
    /// The elements of `spacingElements` that stay put, by orientation; without them each step sorts them anew.
    std::array<std::shared_ptr<const SpacingIndex>, 2> spacingIndexes = {};
    /// Of the stretch of `candidates` that the elements offer, if any; dropped wherever `candidates` change.
    std::shared_ptr<const GuidelineIndex> candidateIndex = {};

    void addElements(const EaselElementList &elements, const QSet<QUuid> &dragged);
};

/// Keeps the spacing indexes of a drag for as long as the elements that stay put stay where they were.
class SpacingIndexCache
{
public:
    void attach(SnapTargets &targets);

private:
    std::array<std::shared_ptr<const SpacingIndex>, 2> m_indexes;
};

/// A shift towards the smart guides, and the guidelines to show for it.
struct Snap
{
    QPointF delta;
    EaselGuidelineList guidelines;
};

/// Pulls a moving rectangle onto a line or an equal gap, each axis on its own. A line wins a tie.
Snap snapMove(const QRectF &rect, const SnapTargets &targets, double distance);

/// The shift of the dragged handle that lines up an element's moving edge, centre line, size or gap.
///
/// `proposed` and `handle` are in the element's own frame, which is turned clockwise by `angle` degrees. The shift is
/// on screen axes and is that of a free resize: it knows nothing of a kept aspect ratio or centre. The guides of
/// `element` itself, and its frame among the spacing elements, are left out of `targets`.
Snap snapResize(const QUuid &element, const QRectF &proposed, double angle, const QZElementHandle &handle,
                const SnapTargets &targets, double distance);

} // namespace qz
