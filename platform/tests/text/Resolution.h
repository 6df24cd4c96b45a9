#pragma once

#include <platform/text/AttributedText.h>
#include <platform/text/TextDocumentLayout.h>

#include <QTextDocument>

/// Where a text's length makes its layout take coarser units, for the tests of what an edit across it lays out.
namespace qz::test {

/// The units per point that a fresh layout of @p text takes in a box @p width wide.
inline double unitsPerPointOf(const AttributedText &text, double width)
{
    QTextDocument document;
    auto *layout = new TextDocumentLayout(&document, {.size = {width, TextContainer::unlimited}});
    layout->setSpansOnDemand(true);
    layout->setText(text, {}, false);
    return layout->unitsPerPoint();
}

/// The longest start of @p text that a fresh layout in a box @p width wide lays out in finer units than all of it, or
/// 0 where even its first letter takes the units of all of it.
inline int longestAtFinerResolution(const AttributedText &text, double width)
{
    const double coarsest = unitsPerPointOf(text, width);
    if (unitsPerPointOf(text.slice({0, 1}), width) <= coarsest)
        return 0;
    int low = 1, high = text.length();
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (unitsPerPointOf(text.slice({0, middle}), width) > coarsest ? low : high) = middle;
    }
    return low;
}

} // namespace qz::test
