#pragma once

#include <outside/sundry/Export.h>
#include <platform/text/AttributedText.h>

#include <QRectF>

namespace qz {

/// Sets every font to its unscaled size times `factor`; calls do not compound.
SUNDRY_EXPORT void scaleFontSizeFromOriginal(AttributedText &text, double factor);
/// Gives every font its unscaled size back. A font that was given another size since it was scaled keeps that.
SUNDRY_EXPORT void discardFontSizeScale(AttributedText &text);
/// The text with every font at its unscaled size.
SUNDRY_EXPORT AttributedText originalCopy(const AttributedText &text);
/// The factor by which the text was last scaled; 1 for unscaled text.
SUNDRY_EXPORT double latestScaleFactor(const AttributedText &text);

/// The value that the attribute has throughout the text; none where it varies, as in
/// `fullRangeAttribute(text, &TextAttributes::font)`.
template<typename Value>
std::optional<Value> fullRangeAttribute(const AttributedText &text, std::optional<Value> TextAttributes::*attribute)
{
    const std::optional<Value> &first = text.attributesAt(0).*attribute;
    for (const AttributedText::Run &run : text.runs()) {
        if (run.attributes.*attribute != first)
            return std::nullopt;
    }
    return first;
}

/// The text's bounds when nothing limits its width or height.
SUNDRY_EXPORT QRectF completeBoundingRect(const AttributedText &text);

/// Whether the characters and the given attributes are equal, font sizes within the tolerance.
SUNDRY_EXPORT bool isEqual(const AttributedText &a, const AttributedText &b, TextAttributeKeys consideredKeys,
                           double fontSizeTolerance);

} // namespace qz
