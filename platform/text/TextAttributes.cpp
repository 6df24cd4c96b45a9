#include <platform/text/TextAttributes.h>

#include <QFontDatabase>

namespace qz {
namespace {

template<typename Visitor>
void forEachAttribute(Visitor visit)
{
    visit(TextAttributeKey::Font, &TextAttributes::font);
    visit(TextAttributeKey::Font, &TextAttributes::fontScaling);
    visit(TextAttributeKey::ForegroundColor, &TextAttributes::foregroundColor);
    visit(TextAttributeKey::ParagraphStyle, &TextAttributes::paragraphStyle);
    visit(TextAttributeKey::Kerning, &TextAttributes::kerning);
    visit(TextAttributeKey::StrokeWidth, &TextAttributes::strokeWidth);
    visit(TextAttributeKey::StrokeColor, &TextAttributes::strokeColor);
    visit(TextAttributeKey::UnderlineStyle, &TextAttributes::underlineStyle);
    visit(TextAttributeKey::UnderlineColor, &TextAttributes::underlineColor);
    visit(TextAttributeKey::Shadow, &TextAttributes::shadow);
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
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

void TextAttributes::add(const TextAttributes &other)
{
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
