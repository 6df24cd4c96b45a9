/*
 * Merges, clears and filters optional attributes by walking one table that pairs keys with
 * members, so that add(), remove() and only() agree on what a key covers. The font key covers the
 * font's scaling too.
 */
#include <platform/text/TextAttributes.h>

#include <QFontDatabase>

namespace qz {
namespace {

// An attribute missing from this list would be skipped by add() and survive remove().
template<typename Visitor>
void forEachAttribute(Visitor visit)
{
    visit(TextAttributeKey::font, &TextAttributes::font);
    visit(TextAttributeKey::font, &TextAttributes::fontScaling);
    visit(TextAttributeKey::foregroundColor, &TextAttributes::foregroundColor);
    visit(TextAttributeKey::paragraphStyle, &TextAttributes::paragraphStyle);
    visit(TextAttributeKey::kerning, &TextAttributes::kerning);
    visit(TextAttributeKey::strokeWidth, &TextAttributes::strokeWidth);
    visit(TextAttributeKey::strokeColor, &TextAttributes::strokeColor);
    visit(TextAttributeKey::underlineStyle, &TextAttributes::underlineStyle);
    visit(TextAttributeKey::underlineColor, &TextAttributes::underlineColor);
    visit(TextAttributeKey::shadow, &TextAttributes::shadow);
}

} // namespace

QFont systemFontOfSize(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(size);
    return font;
}

double fontSize(const QFont &font)
{
    // Qt reports a point size of -1 for a font that was set in pixels.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

void TextAttributes::add(const TextAttributes &other)
{
    // Scaling follows the font: a new font without scaling clears the old one, and scaling that
    // comes without a font is ignored.
    const auto scaling = other.font ? other.fontScaling : fontScaling;
    forEachAttribute([&](TextAttributeKey, auto attribute) {
        if (other.*attribute)
            this->*attribute = other.*attribute;
    });
    fontScaling = scaling;
}

void TextAttributes::remove(TextAttributeKeys keys)
{
    forEachAttribute([&](TextAttributeKey key, auto attribute) {
        if (keys.testFlag(key))
            (this->*attribute).reset();
    });
}

TextAttributes TextAttributes::only(TextAttributeKeys keys) const
{
    TextAttributes result = *this;
    result.remove(~keys);
    return result;
}

} // namespace qz
