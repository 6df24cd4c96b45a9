/*
 * Converts a slide's contents to and from the protobuf message used to store them. Writing and
 * reading go through matching pairs of functions for style, text and element, so a field added to
 * one half needs its counterpart in the other. Reading checks enum numbers and some of the
 * doubles, and reports a bad one by throwing, so a caller gets either the whole contents or none.
 */
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <showcase/RulerGuide.h>
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>

#include <cmath>

namespace qz::showcase {
namespace {

// The number serves only the error: the conversion has already been tried, and an empty value
// means that it matched no case.
template<typename Enum>
Enum knownCase(std::optional<Enum> value, const char *property, int number)
{
    if (!value)
        throw ProtobufSerializableError::unknownCase(property, number);
    return *value;
}

// Turns away NaN and the infinities, which a protobuf double can carry.
double finite(double value, const char *property)
{
    if (!std::isfinite(value))
        throw ProtobufSerializableError(QStringLiteral("Slide"), property, value);
    return value;
}

void writeStyle(const TextAttributes &style, stored::TextStyle &message)
{
    // Only attributes that are set get written, so an unset kerning stays distinct from a kerning
    // of 0 when it is read back.
    if (style.font)
        message.set_font(wire::toProtoText(style.font->toString()));
    if (style.foregroundColor)
        *message.mutable_color() = wire::toProto(*style.foregroundColor);
    if (style.kerning)
        message.set_kerning(*style.kerning);
    // Of the paragraph style, the alignment alone is stored, so its other properties come back
    // with their defaults.
    if (style.paragraphStyle)
        message.set_alignment(style.paragraphStyle->alignment.toInt());
}

TextAttributes readStyle(const stored::TextStyle &message)
{
    TextAttributes style;
    // The presence test comes first, so a message without a font leaves the style's font unset.
    // Otherwise emplace() makes a font for fromString() to fill, and a description that it cannot
    // parse throws.
    if (const QString font = wire::fromProtoText(message.font());
        message.has_font() && !style.font.emplace().fromString(font))
        throw ProtobufSerializableError(message, "font", font);
    if (message.has_color())
        style.foregroundColor = wire::fromProto(message.color());
    if (message.has_kerning())
        style.kerning = finite(message.kerning(), "kerning");
    if (message.has_alignment())
        style.paragraphStyle = ParagraphStyle{.alignment = Qt::Alignment::fromInt(message.alignment())};
    return style;
}

void writeText(const QZSlideElementText &box, stored::Text &message)
{
    // With the fonts as the user chose them, not as they were shrunk to fit.
    const AttributedText text = box.textStorageOriginalCopy();
    // Each run is stored with its own characters instead of a range: one at location 3 with length
    // 5 takes characters 3 to 7. Reading appends the runs in turn, which restores the ranges.
    for (const auto &[range, style] : text.runs()) {
        stored::Text::Run &run = *message.add_runs();
        run.set_characters(wire::toProtoText(QStringView(text.string()).mid(range.location, range.length)));
        writeStyle(style, *run.mutable_style());
    }
    writeStyle(box.placeholderTextAttributes(), *message.mutable_placeholder_style());
    message.set_all_caps(box.isAllCaps());
    message.set_vertical_alignment(int(box.verticalAlignment()));
    message.set_scale_behavior(int(box.scaleBehavior()));
    *message.mutable_shadow() = box.shadow()->protoData();
}

void readText(const stored::Text &message, QZSlideElementText &box)
{
    AttributedText text;
    for (const stored::Text::Run &run : message.runs())
        text.append(wire::fromProtoText(run.characters()), readStyle(run.style()));
    box.setTextStorageContents(text);
    box.setPlaceholderTextAttributes(readStyle(message.placeholder_style()));
    box.setIsAllCaps(message.all_caps());
    const int alignment = message.vertical_alignment();
    // The raw number is passed along as well, so that the error can name the value that matched no
    // case.
    box.setVerticalAlignment(knownCase(verticalTextAlignmentFromRawValue(alignment), "verticalAlignment", alignment));
    const int behavior = message.scale_behavior();
    box.setScaleBehavior(knownCase(textScaleBehaviorFromRawValue(behavior), "scaleBehavior", behavior));
    box.setShadow(QZGraphicShadow::fromProtoData(message.shadow()));
}

void writeElement(const QZSlideElement &element, stored::Element &message)
{
    *message.mutable_graphic() = element.protoData();
    writeText(*element.text(), *message.mutable_text());
    message.set_text_element(element.isTextElement());
    message.set_hidden(element.isHidden());
    message.set_template_element(element.isTemplateElement());
    message.set_from_template(element.isFromTemplate());
}

// The graphic part creates the element, and the text and flags are then set on it. It has no owner
// until a slide takes it in, so there is no slide's undo manager for these changes to reach. If a
// later field throws, the shared pointer frees the unfinished element.
SlideElementPtr readElement(const stored::Element &message)
{
    const SlideElementPtr element = QZSlideElement::fromProtoData(message.graphic());
    readText(message.text(), *element->text());
    element->setIsTextElement(message.text_element());
    element->setIsHidden(message.hidden());
    element->setIsTemplateElement(message.template_element());
    element->setIsFromTemplate(message.from_template());
    return element;
}

} // namespace

stored::Slide toMessage(const Slide::Contents &contents)
{
    stored::Slide message;
    // Repeated fields keep their order, so the elements stay front to back.
    for (const SlideElementPtr &element : contents.elements)
        writeElement(*element, *message.add_elements());
    // Stores only what RulerGuide's constructor takes, so the identity of a guide is not kept.
    for (const EaselRulerGuidelinePtr &guide : contents.guides) {
        stored::Guide &stored = *message.add_guides();
        stored.set_orientation(quint64(guide->orientation()));
        stored.set_location(guide->location());
    }
    return message;
}

Slide::Contents fromMessage(const stored::Slide &message)
{
    Slide::Contents contents;
    for (const stored::Element &element : message.elements())
        contents.elements.append(readElement(element));
    for (const stored::Guide &guide : message.guides()) {
        const auto orientation = rulerGuidelineOrientationFromRawValue(guide.orientation());
        // The narrowing to int affects only the number in the error, since the conversion above
        // used the full value.
        contents.guides.append(std::make_shared<RulerGuide>(
            knownCase(orientation, "orientation", int(guide.orientation())), finite(guide.location(), "location")));
    }
    return contents;
}

} // namespace qz::showcase
