#pragma once

#include <platform/text/TextList.h>

#include <QList>

#include <optional>

namespace qz {

/// How a paragraph is set. A paragraph follows the style of its first character. Lengths are in points.
struct ParagraphStyle
{
    Qt::Alignment alignment = Qt::AlignLeading;

    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0; ///< Measured inward from the trailing edge.

    double lineHeightMultiple = 1;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0; ///< 0 sets no limit.
    double lineSpacing = 0;
    double paragraphSpacingBefore = 0;
    double paragraphSpacing = 0;

    QList<double> tabStops{};
    double defaultTabInterval = 28; ///< Applies after the last tab stop.

    /// Consecutive paragraphs with equal lists are numbered together.
    std::optional<TextList> textList{};

    bool operator==(const ParagraphStyle &) const = default;
};

} // namespace qz
