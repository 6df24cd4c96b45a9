/*
 * Sends text with differing styles from an element to a stored message, through its bytes and
 * back, and compares characters, run ranges and font families. The texts come from a shared table,
 * and a failure names the entry it concerns.
 */
#include <figura/text/QZSlideElement.h>
#include <figura/text/QZSlideElementText.h>
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>
#include <testing/MessageTexts.h>
#include <testing/Testing.h>

namespace qz::test {
namespace {

TEST(SlideMessage, EveryRunAndFontKeepsEveryCharacter)
{
    for (const auto &[what, text] : messageTexts()) {
        SCOPED_TRACE(what);
        // Runs that differ in style, so that a character lost at the start of each one shows.
        AttributedText written;
        for (const double kerning : {1.0, 2.0, 3.0}) {
            QFont font;
            // The family name is the text itself, so the font's string field is tested with the
            // same characters.
            font.setFamily(text);
            written.append(text, {.font = font, .kerning = kerning});
        }
        const auto element = QZSlideElement::createTextElement({0, 0, 200, 100});
        element->text()->setTextStorageContents(written);

        showcase::stored::Slide message;
        // Goes through serialized bytes, so that a string the format cannot carry is noticed.
        ASSERT_TRUE(message.ParseFromString(showcase::toMessage({.elements = {element}}).SerializeAsString()));
        const showcase::Slide::Contents read = showcase::fromMessage(message);
        ASSERT_EQ(read.elements.size(), 1);
        const AttributedText &text = read.elements.first()->text()->textStorageOriginalCopy();
        EXPECT_EQ(text.string(), written.string());
        ASSERT_EQ(text.runs().size(), written.runs().size());
        for (qsizetype i = 0; i < text.runs().size(); ++i) {
            EXPECT_EQ(text.runs()[i].range, written.runs()[i].range) << "run " << i;
            EXPECT_EQ(text.runs()[i].attributes.font->family(), written.runs()[i].attributes.font->family())
                << "run " << i;
        }
        // Writing what was read must reproduce the same bytes.
        EXPECT_EQ(showcase::toMessage(read).SerializeAsString(), message.SerializeAsString());
    }
}

} // namespace
} // namespace qz::test
