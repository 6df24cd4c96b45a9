/*
 * Checks two ways of making a name fit to show: cleanedName for names that are kept, and shownName
 * for names that come from data and must also fit a width. The tables pair each input with the
 * expected text, covering what turns into a space, what vanishes and what has to survive.
 */
#include <outside/sundry/ShownNames.h>
#include <testing/Testing.h>

#include <QApplication>
#include <QFontMetrics>

namespace qz {
namespace {

QString utf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

TEST(ShownNames, ANameIsKeptAsOneLineOfWhatShows)
{
    // The lone surrogates are put together from QChar because a literal cannot name them with an
    // escape.
    const std::pair<QString, QString> cases[] = {
        // Spaces of every kind are spaces.
        {utf16(u"Slow\u00A0Fade"), "Slow Fade"},
        {utf16(u"\u3000Slow\u2003\u2009 Fade\u202F"), "Slow Fade"},
        {utf16(u"Slow\u1680\u205F\u2028\u2029\u0085Fade"), "Slow Fade"},
        {utf16(u"\u00A0"), ""},
        {utf16(u"\u3000\u2003\u00A0"), ""},
        // What hides or turns text around goes.
        {utf16(u"\u200B"), ""},
        {utf16(u"\uFEFF\uFEFF"), ""},
        {utf16(u"Fa\u200Bde\u2060\u00AD"), "Fade"},
        {utf16(u"\u202Eedaf\u202C"), "edaf"},
        {utf16(u"\u200E\u200F\u061C\u202A\u202B\u202D\u2066\u2067\u2068\u2069"), ""},
        {utf16(u"\u3164\uFFA0\uFFFE\U0001FFFF"), ""},
        {utf16(u"Fade \uFEFF Out"), "Fade Out"},
        {QString("Fade") + QChar(0xD800) + QString("Out") + QChar(0xDC00), "FadeOut"},
        // What a real name needs stays.
        {utf16(u"👩\u200D👩\u200D👧 ❤\uFE0F\u200D🔥 👍\U0001F3FD"), utf16(u"👩\u200D👩\u200D👧 ❤\uFE0F\u200D🔥 👍\U0001F3FD")},
        {utf16(u"🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"),
         utf16(u"🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F")},
        {utf16(u"می\u200Cخواهم"), utf16(u"می\u200Cخواهم")},
        {utf16(u"क्\u200Dष"), utf16(u"क्\u200Dष")},
        {utf16(u"\u0600\u0661\u0662 e\u0301"), utf16(u"\u0600\u0661\u0662 e\u0301")},
        // A joiner or a selector with nothing to join or select goes, as does a tag outside a flag.
        {utf16(u"\u200D\u200CFade\u200D \u200DOut\u200C"), "Fade Out"},
        {utf16(u"\uFE0F\U000E0067 A\U000E0067"), "A"},
        {utf16(u"\u200D\uFE0F"), ""},
    };
    for (const auto &[given, kept] : cases) {
        // The first code point goes into the trace in hexadecimal, since many of these names would
        // print as nothing. The check for an empty list keeps front() from reading past its end.
        SCOPED_TRACE(qPrintable(given.toUcs4().isEmpty() ? QString() : QString::number(given.toUcs4().front(), 16)));
        // The second check below cleans the expected text again, so a name that has been cleaned
        // once must not change when it is cleaned later.
        EXPECT_EQ(cleanedName(given), kept) << qPrintable(given);
        // Kept as it is kept.
        EXPECT_EQ(cleanedName(kept), kept) << qPrintable(given);
    }
}

TEST(ShownNames, ANameFromDataShowsItsControlsAsSpacesAndIsElided)
{
    const QFontMetrics metrics(QApplication::font());
    const std::pair<QString, QString> cases[] = {
        {"USB\nCamera", "USB Camera"},
        {"USB\u0001Camera\u001b", "USB Camera"},
        {utf16(u"\u202EaremaC\u00A0\r\n"), "aremaC"},
        {"1920 × 1080 @ 29.97", "1920 × 1080 @ 29.97"},
    };
    for (const auto &[given, shown] : cases)
        EXPECT_EQ(shownName(given, metrics), shown) << qPrintable(given);

    // The newline turns into a space and the cut falls before the end, so the last two characters
    // survive. The limit is a width, longestShownName average characters, not a count of
    // characters.
    const QString elided = shownName(QString(10'000, u'x') + "\ny", metrics);
    EXPECT_LE(metrics.horizontalAdvance(elided), longestShownName * metrics.averageCharWidth());
    EXPECT_TRUE(elided.contains(u'…'));
    EXPECT_TRUE(elided.endsWith(" y"));
}

} // namespace
} // namespace qz
