/*
 * Scales the fonts of a text reversibly and compares texts with some tolerance. Each scaled run
 * carries a record of its original size and factor, from which unscale() finds the way back.
 * Scaling, discarding and copying all go through it, so the record and the font's size change
 * together.
 */
#include <outside/sundry/TextUtilities.h>
#include <platform/text/TextLayout.h>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

// The record alone is not enough: with 12 points scaled by 1.5 the font must still measure 18. At
// 20 it was resized since, and the record is stale.
bool isScaled(const TextAttributes &attributes)
{
    const auto &scaling = attributes.fontScaling;
    return scaling && attributes.font
           && qFuzzyCompare(fontSize(*attributes.font), scaling->originalSize * scaling->factor);
}

// Drops the record even where the font keeps its newer size, or a later call could act on a stale
// one.
void unscale(TextAttributes &attributes)
{
    if (isScaled(attributes))
        attributes.font->setPointSizeF(attributes.fontScaling->originalSize);
    attributes.fontScaling.reset();
}

bool isEqual(TextAttributes a, TextAttributes b, double fontSizeTolerance)
{
    // Sets both fonts, not just one, so that both hold the same size in points before the exact
    // comparison below.
    if (a.font && b.font && std::abs(fontSize(*a.font) - fontSize(*b.font)) <= fontSizeTolerance) {
        const double size = fontSize(*a.font);
        a.font->setPointSizeF(size);
        b.font->setPointSizeF(size);
    }
    // How a size came about is no difference between texts, so the records are made equal.
    a.fontScaling = b.fontScaling;
    return a == b;
}

} // namespace

void scaleFontSizeFromOriginal(AttributedText &text, double factor)
{
    text.modifyAttributes(text.fullRange(), [factor](TextAttributes &attributes) {
        // Starting from the original size, 12 points scaled by 2 and then by 3 end at 36, not 72.
        unscale(attributes);
        if (factor == 1)
            return;
        // A run without a font of its own needs one here to hold the scaled size.
        attributes.font = attributes.effectiveFont();
        attributes.fontScaling = FontScaling{fontSize(*attributes.font), factor};
        attributes.font->setPointSizeF(attributes.fontScaling->originalSize * factor);
    });
}

void discardFontSizeScale(AttributedText &text)
{
    // Text without any record is not modified at all.
    if (std::ranges::any_of(text.runs(), [](const auto &run) { return run.attributes.fontScaling.has_value(); }))
        text.modifyAttributes(text.fullRange(), unscale);
}

AttributedText originalCopy(const AttributedText &text)
{
    AttributedText copy = text;
    discardFontSizeScale(copy);
    return copy;
}

double latestScaleFactor(const AttributedText &text)
{
    // The first run that still has its scaled size decides; runs resized since are passed over.
    const auto scaled = std::ranges::find_if(text.runs(), isScaled, &AttributedText::Run::attributes);
    return scaled == text.runs().end() ? 1 : scaled->attributes.fontScaling->factor;
}

QRectF completeBoundingRect(const AttributedText &text)
{
    return TextLayout(text).usedRect();
}

bool isEqual(const AttributedText &a, const AttributedText &b, TextAttributeKeys consideredKeys,
             double fontSizeTolerance)
{
    // Attributes can only begin to differ where a run of either text begins.
    const auto matchesAtRunsOf = [&](const AttributedText &text) {
        return std::ranges::all_of(text.runs(), [&](const AttributedText::Run &run) {
            return isEqual(a.attributesAt(run.range.location).only(consideredKeys),
                           b.attributesAt(run.range.location).only(consideredKeys), fontSizeTolerance);
        });
    };
    // Equal strings come first, so that a run's location in one text is also valid in the other.
    return a.string() == b.string() && matchesAtRunsOf(a) && matchesAtRunsOf(b);
}

} // namespace qz
