#pragma once

#include <easel/Export.h>

#include <QList>
#include <QRectF>
#include <QUuid>

#include <optional>

namespace qz {

/// How far an equal-size arrow stands outside its element, in screen points.
inline constexpr double EaselGuidelineEqualLineOffset = 15.0;
/// The thickness across an equal-size arrow, in screen points.
inline constexpr double EaselGuidelineEqualLineEndpointWidth = 12.0;

/// What a smart guide stands for. The two spacing kinds carry the rectangles on either side of their gap.
struct EASEL_EXPORT EaselGuidelineType
{
    enum Kind {
        equalVerticalSpacing,
        equalHorizontalSpacing,
        horizontal,
        vertical,
        equalHeight,
        equalWidth,
        rulerHorizontal,
        rulerVertical,
        fixedRulerHorizontal,
        fixedRulerVertical,
    };

    EaselGuidelineType(Kind kind, std::optional<QRectF> leading = {}, std::optional<QRectF> trailing = {})
        : kind(kind)
        , leading(leading)
        , trailing(trailing)
    {}

    bool isHorizontalLine() const
    {
        return kind == horizontal || kind == rulerHorizontal || kind == fixedRulerHorizontal;
    }
    bool isVerticalLine() const { return kind == vertical || kind == rulerVertical || kind == fixedRulerVertical; }
    bool isSize() const { return kind == equalHeight || kind == equalWidth; }
    bool isSpacing() const { return kind == equalVerticalSpacing || kind == equalHorizontalSpacing; }

    bool operator==(const EaselGuidelineType &other) const;

    Kind kind;
    std::optional<QRectF> leading;  ///< Left of or above the gap; none stands for the moving selection.
    std::optional<QRectF> trailing; ///< Right of or below the gap; none stands for the moving selection.
};

/// One smart guide: a line, a size reference or an equal gap.
struct EASEL_EXPORT EaselGuideline
{
    EaselGuidelineType type;
    double location = 0; ///< The y of a horizontal line, the x of a vertical one, otherwise 0.
    QRectF elementRect;  ///< The rectangle that produced the guideline.
    QUuid elementUUID;   ///< The element that produced it, or an anonymousGuidelineIdentity().

    /// Exact in every field.
    bool operator==(const EaselGuideline &other) const;
};

using EaselGuidelineList = QList<EaselGuideline>;

/// An identity for a guideline that no element produced. No two are equal.
EASEL_EXPORT QUuid anonymousGuidelineIdentity();

} // namespace qz
