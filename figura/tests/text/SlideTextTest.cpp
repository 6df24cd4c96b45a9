/*
 * Checks the text box of a slide element: its edits and their undo, attribute queries, vertical
 * alignment, incremental layout of long texts, and shrinking text to fit. Most tests set a text,
 * let usedRect() or a drawing lay it out, then compare stored text, bounds, notifications or
 * pixels with expected ones. Layout is lazy and has side effects, as usedRect() may resize the
 * element or scale the stored fonts, so the order of setters, layout calls and checks matters. The
 * scale factor search is also tested alone, against a made-up fitting rule.
 */
#include <figura/tests/text/SlideFixture.h>
#include <figura/text/TextFitting.h>
#include <outside/sundry/TextUtilities.h>
#include <platform/NotificationCenter.h>
#include <platform/Rect.h>

#include <QSignalSpy>

namespace qz {
namespace {

using SlideText = test::SlideFixture;
using test::isNear;

// At the default 42 points this overflows the 300 by 200 frame but fits in 900 by 600; the
// ShrinkToFit tests rely on both.
const QString longText = "The quick brown fox jumps over the lazy dog, and then it does so all over again and again.";

// Runs each edit on an empty and on a filled box. With no characters to change, the edit must show
// in the placeholder attributes or the box settings.
TEST_F(SlideText, EveryEditIsUndoneAndRedoneOnTextAndPlaceholderAlike)
{
    const std::function<void(QZSlideElementText &)> edits[] = {
        [](auto &text) {
            // In the empty box this range lies past the end, and the placeholder must still take
            // the colour.
            text.addTextAttributes({.foregroundColor = Qt::red}, TextRange{0, 3});
        },
        [](auto &text) { text.removeTextAttributes(TextAttributeKey::font); },
        [](auto &text) { text.setOriginalFont(systemFontOfSize(20)); },
        [](auto &text) { text.modifyParagraphStyle([](auto) { return ParagraphStyle{.headIndent = 9}; }); },
        [](auto &text) { text.setIsAllCaps(true); },
        [](auto &text) { text.setVerticalAlignment(QZVerticalTextAlignment::top); },
        [](auto &text) { text.setScaleBehavior(QZTextScaleBehavior::fitHeightToText); },
        [](auto &text) { text.setTextStorageContents(AttributedText("other")); },
    };
    // Takes in everything the edits may touch, so an undo that restores the text but forgets the
    // placeholder is noticed.
    const auto state = [&] {
        return std::tuple(text().textStorage(), text().placeholderTextAttributes(), text().isAllCaps(),
                          text().verticalAlignment(), text().scaleBehavior());
    };
    for (const char *string : {"", "Hello"}) {
        for (const auto &edit : edits) {
            SCOPED_TRACE(testing::Message() << '"' << string << "\", edit " << &edit - edits);
            // A new box drops what the previous edit left in the placeholder and settings, so each
            // edit starts from the defaults.
            element->setText(std::make_shared<QZSlideElementText>());
            fill(string);
            const auto before = state();
            edit(text());
            const auto after = state();
            // Without this, an edit that did nothing would pass the undo and redo checks below.
            EXPECT_TRUE(after != before);
            undo.undo();
            EXPECT_TRUE(state() == before);
            undo.redo();
            EXPECT_TRUE(state() == after);
            EXPECT_EQ(undo.undoActionName(), "");
        }
    }
}

TEST_F(SlideText, QueriesAnswerFromTheFirstCharacterOrThePlaceholder)
{
    // The box is still empty, so a range starting at 3 is answered with the default placeholder
    // attributes.
    EXPECT_EQ(
        text().textAttributes(TextRange{3, 1}),
        (TextAttributes{.font = systemFontOfSize(42),
                        .foregroundColor = Qt::white,
                        .paragraphStyle = ParagraphStyle{.alignment = Qt::AlignHCenter, .defaultTabInterval = 84}}));
    fill("Hello");
    // Covers the characters at 1 and 2, "el", and changes the placeholder too, which the later
    // checks depend on.
    text().addTextAttributes({.font = systemFontOfSize(10), .strokeWidth = -5}, TextRange{1, 2});
    // The first character, "H", has no stroke, and it decides for the whole text.
    EXPECT_FALSE(text().isStrokeEnabled());
    // The range runs on into unstroked characters, but its first one, at 2, has the stroke.
    EXPECT_EQ(text().textAttributes(TextRange{2, 3}).strokeWidth, -5);
    // The width is given without its sign, and a range reaching past the end is cut to the text.
    // From 3 on there is no stroke, hence 0 below.
    EXPECT_EQ(text().maxStrokeWidth({2, 99}), 5);
    EXPECT_EQ(text().maxStrokeWidth({3, 99}), 0);
    EXPECT_EQ(text().originalFont(), systemFontOfSize(10)) << "mixed fonts give the placeholder's";

    text().setTextStorageContents({});
    // With the characters gone, the placeholder answers, and it kept the stroke of -5.
    EXPECT_TRUE(text().isStrokeEnabled());
    text().removeTextAttributes(TextAttributeKey::font | TextAttributeKey::paragraphStyle);
    // With no font in the placeholder either, the 13-point system font is the last resort.
    EXPECT_EQ(text().originalFont(), systemFontOfSize(13));
    EXPECT_EQ(text().paragraphStyle(), ParagraphStyle());
}

// The string is "ab\nc\nd". Call 1 goes to the placeholder, call 2 to "ab\n", call 3 to "c\n" and
// call 4 to "d", so each tailIndent tells which call set it.
TEST_F(SlideText, ParagraphChangeRunsOncePerStretchAndKeepsItsOtherSettings)
{
    AttributedText contents("a", {.paragraphStyle = ParagraphStyle{.headIndent = 5}});
    // Differs from "a" in colour only. Both have the same paragraph style, so they form one
    // stretch and share one call.
    contents.append("b\n", {.foregroundColor = Qt::red, .paragraphStyle = ParagraphStyle{.headIndent = 5}});
    contents.append("c\n", {});
    contents.append("d", {.paragraphStyle = ParagraphStyle{.lineSpacing = 3}});
    text().setTextStorage(contents);

    int calls = 0;
    text().modifyParagraphStyle([&](ParagraphStyle style) {
        style.tailIndent = ++calls;
        return style;
    });
    EXPECT_EQ(text().placeholderTextAttributes().paragraphStyle->tailIndent, 1);
    EXPECT_EQ(text().textAttributes(TextRange{1, 1}).paragraphStyle,
              (ParagraphStyle{.headIndent = 5, .tailIndent = 2}));
    // This stretch had no paragraph style, so the callback was handed a default one.
    EXPECT_EQ(text().textAttributes(TextRange{3, 1}).paragraphStyle, ParagraphStyle{.tailIndent = 3});
    EXPECT_EQ(text().textAttributes(TextRange{5, 1}).paragraphStyle,
              (ParagraphStyle{.tailIndent = 4, .lineSpacing = 3}));
}

TEST_F(SlideText, AlignsVerticallyAndMakesAFitHeightBoxFollow)
{
    fill("Hi");
    // The height of the text laid out on its own, from which the expected top edges are worked
    // out.
    const double height = completeBoundingRect(text().textStorage()).height();
    using enum QZVerticalTextAlignment;
    // The frame spans 50 to 250 vertically, so its middle is 150 and a bottom-aligned text starts
    // at 250 less its height.
    for (const auto &[alignment, y] : {std::pair{top, 50.0}, {middle, 150 - height / 2}, {bottom, 250 - height}}) {
        // The previous round left the element shrunk to its text, so the full frame has to be
        // restored first.
        element->setBounds(frame);
        text().setVerticalAlignment(alignment);
        text().setScaleBehavior(QZTextScaleBehavior::none);
        const QRectF used = text().usedRect(std::nullopt, true);
        EXPECT_TRUE(isNear(used, {250 - used.width() / 2, y, used.width(), height}, 0.05));
        EXPECT_TRUE(isNear(text().bounds(), used));
        // With false as second argument the alignment is left out, and the text starts at the top
        // of the frame.
        EXPECT_EQ(text().usedRect(std::nullopt, false).top(), 50);

        text().setScaleBehavior(QZTextScaleBehavior::fitHeightToText);
        // A false third argument only measures: the result is already the aligned place, yet the
        // element keeps its frame, as the next check shows.
        EXPECT_TRUE(isNear(text().usedRect(std::nullopt, false, false), used));
        EXPECT_EQ(element->bounds(), frame);
        // Clears what the setters recorded, so that canUndo() below speaks only for the resizing
        // done by usedRect().
        undo.removeAllActions();
        text().usedRect(std::nullopt, false);
        EXPECT_TRUE(isNear(element->bounds(), {100, y, 300, height}));
        EXPECT_FALSE(undo.canUndo());
    }
}

TEST_F(SlideText, WithoutALineToShowTheBoxComesBackAndBoundsStay)
{
    fill("Hi");
    text().addTextAttributes({.strokeWidth = -4});
    // The bounds reach past the used rectangle by the stroke width, 4 on each side, though the
    // attribute is negative.
    const QRectF stroked = outset(text().usedRect(std::nullopt, true), 4);
    EXPECT_TRUE(isNear(text().bounds(), stroked));

    // Ten points are too low for a line at 42 points, so no line is laid out and the given
    // rectangle itself comes back.
    const QRectF low(0, 0, 300, 10);
    EXPECT_EQ(text().usedRect(low, true), low);
    fill("");
    EXPECT_TRUE(isNear(text().usedRect(std::nullopt, true), frame));
    // Neither layout without a line has replaced the bounds recorded for "Hi".
    EXPECT_TRUE(isNear(text().bounds(), stroked));
    // Without an owner there is no frame to fall back on, so the result is an empty rectangle.
    EXPECT_EQ(QZSlideElementText().usedRect(std::nullopt, true), QRectF());
}

/// One paragraph long enough to be laid out in pieces, and a short one after it.
AttributedText longParagraphs()
{
    QString string;
    // The changing number varies the words, so the lines do not all break alike.
    for (int i = 0; string.size() < 40000; ++i)
        string += QStringLiteral("word%1 ").arg(i % 97);
    return AttributedText(string + "\nA short paragraph.", {.font = systemFontOfSize(9)});
}

// Applies a chain of edits to one long text and after each compares the box with a layout made
// from scratch. Comparisons are exact, so an incremental layout may not drift even by a rounding
// error.
TEST_F(SlideText, EditsMeasuredByAnEditorLeaveTheBoxAsTheTextSetAfreshDoes)
{
    useTextElement();
    text().setTextStorage(longParagraphs());
    // Lays out the whole text first, so that the edits meet an existing layout.
    text().usedRect(std::nullopt, true);
    const AttributedText original = text().textStorage();
    const double width = element->pathBounds(false).width();
    // As an editor that lays the text out in a container of the same width measures it.
    const auto measuresOf = [&](const AttributedText &edited, double measuredWidth) {
        // The unlimited height keeps lines from being cut off, so the measures cover the whole
        // text.
        const TextLayout layout(edited, {{measuredWidth, TextContainer::unlimited}}, text().isAllCaps());
        return TextMeasures{
            .width = measuredWidth, .usedRect = layout.usedRect(), .glyphBoundingRect = layout.glyphBoundingRect()};
    };
    const AttributedText red("red", {.font = systemFontOfSize(9), .foregroundColor = Qt::red});
    const AttributedText pasted(QString("pasted ").repeated(900), {.font = systemFontOfSize(9)});
    const AttributedText longWord(QString(6000, u'p'), {.font = systemFontOfSize(9)});
    const struct
    {
        // Ranges count in the text as the earlier cases left it: "y" goes in at 20001, right
        // behind the "x" typed at 20000. Inserting, moving or removing a case shifts what the
        // later ones hit.
        const char *edit;
        // Applied in order, so the second range of a change already counts the characters that the
        // first one added.
        QList<TextEdit> edits;
        // When this is not the element's width, the box must still end up as a layout at its own
        // width gives it.
        double measuredWidth;
        /// Whether the element is readied for the edit before it, as the caret comes there.
        bool isPrepared = false;
    } cases[] = {
        {"a letter typed in the long paragraph", {{{20000, 0}, AttributedText("x")}}, width},
        {"a letter typed after it", {{{20001, 0}, AttributedText("y")}}, width},
        {"a selection before them deleted", {{{19980, 12}, {}}}, width},
        {"the paragraph broken near them", {{{19995, 0}, AttributedText("\n")}}, width},
        {"red letters typed over a selection", {{{19990, 3}, red}}, width},
        {"two edits far apart in one change", {{{100, 0}, AttributedText("ab")}, {{30000, 3}, red}}, width},
        {"a letter typed at the end", {{{INT_MAX, 0}, AttributedText("z")}}, width},
        {"a long paste", {{{5000, 0}, pasted}}, width},
        {"a word longer than a piece pasted", {{{5000, 0}, longWord}}, width},
        {"a letter typed, measured at another width", {{{7000, 0}, AttributedText("w")}}, width + 20},
        {"two paragraphs joined", {{{19995, 1}, {}}}, width},
        {"a letter typed far from them, readied for", {{{35000, 0}, AttributedText("q")}}, width, true},
        {"a letter typed after it, readied for", {{{35001, 0}, AttributedText("r")}}, width, true},
        {"a selection far before them replaced, readied for", {{{3000, 40}, red}}, width, true},
    };
    // Carries the edits of all cases so far and is never reset between them.
    AttributedText expected = original;
    for (const auto &[edit, edits, measuredWidth, isPrepared] : cases) {
        SCOPED_TRACE(edit);
        if (isPrepared)
            text().prepareEditOf(edits.front().range);
        for (const TextEdit &each : edits)
            expected.splice(each.range, each.replacement);
        text().editTextStorage(edits, measuresOf(expected, measuredWidth));
        EXPECT_EQ(text().textStorage().string(), expected.string());
        EXPECT_EQ(text().textStorage().runs(), expected.runs());
        const auto fresh = text().copy();
        // Without an owner the copy cannot resize the element under test; it gets its rectangle as
        // an argument instead.
        fresh->setOwner(nullptr);
        const QRectF used = fresh->usedRect(element->pathBounds(false), true, false);
        EXPECT_EQ(element->bounds().top(), used.top());
        EXPECT_EQ(element->bounds().height(), used.height());
        EXPECT_EQ(text().bounds(), fresh->bounds());
    }

    // Drawn, and once the editor has gone, the text is laid out as afresh.
    const auto afresh = QZSlideElement::createTextElement(element->bounds());
    afresh->setOwner(this);
    afresh->text()->setTextStorage(expected);
    afresh->text()->usedRect(std::nullopt, true);
    const auto drawnAfresh = [&] {
        return picture({600, 500}, [&](DrawingContext &context) { afresh->draw(context, true, {}); });
    };
    EXPECT_EQ(drawn(), drawnAfresh());
    expected.splice({20100, 0}, AttributedText("more"));
    text().editTextStorage({{{20100, 0}, AttributedText("more")}}, measuresOf(expected, width));
    // Lays out pending edits without drawing, so the bounds can be compared before drawn() is
    // called again.
    text().layOutEdits();
    afresh->text()->setTextStorage(expected);
    afresh->text()->usedRect(std::nullopt, true);
    EXPECT_EQ(element->bounds(), afresh->bounds());
    EXPECT_EQ(text().bounds(), afresh->text()->bounds());
    EXPECT_EQ(drawn(), drawnAfresh());

    // Each change is undone, and together they give back every character and attribute.
    undo.undo();
    // The single undo call takes back the edits of all the cases and the last one. The text first
    // put in with setTextStorage stays, as that call records no undo.
    EXPECT_EQ(text().textStorage().string(), original.string());
    EXPECT_EQ(text().textStorage().runs(), original.runs());
}

TEST_F(SlideText, AnEditAfterALongTextIsLaidOutChangesTheTextThatTheBoxHoldsThen)
{
    // The layout of a long text after edits readies a copy of it for the next edit to change in place, which stands
    // only for the text that it was made of.
    useTextElement();
    const TextAttributes attributes{.font = systemFontOfSize(9)};
    const AttributedText first(QString("abcd ").repeated(30'000), attributes);
    const AttributedText typed("x", attributes);
    AttributedText edited = first;
    // One character longer than `first`, 150,001 in all, the same length as `other` below. A check
    // of the length alone could not tell that the text was exchanged.
    edited.splice({10, 0}, typed);
    // As long as the edited text, which a copy of it is.
    const AttributedText other(QString("efgh ").repeated(30'000) + "e", attributes);
    const struct
    {
        const char *between;
        std::function<void(QZSlideElementText &)> act;
        // A reference to one of the local texts above, which outlive the array.
        const AttributedText &held;
    } cases[] = {
        {"nothing", [](QZSlideElementText &) {}, edited},
        {"another text set", [&](QZSlideElementText &box) { box.setTextStorage(other); }, other},
        {"another set as an undoable change", [&](QZSlideElementText &box) { box.setTextStorageContents(other); },
         other},
        {"its attributes changed", [](QZSlideElementText &box) { box.addTextAttributes({.strokeWidth = -1}); }, edited},
    };
    for (const auto &[between, act, held] : cases) {
        SCOPED_TRACE(between);
        // Starts each case from the same unedited text, whatever the previous one left.
        text().setTextStorage(first);
        text().usedRect(std::nullopt, true);
        // No measures are passed, unlike in the test above, so the box has to lay out the edit
        // itself.
        text().editTextStorage({{{10, 0}, typed}}, std::nullopt);
        ASSERT_EQ(text().textStorage().string(), edited.string());
        // Comes between the two edits, when a copy readied by the first may have gone stale.
        act(text());
        AttributedText expected = held;
        expected.splice({20, 0}, typed);
        text().editTextStorage({{{20, 0}, typed}}, std::nullopt);
        // With a stale copy, "abcd" would come back where "efgh" was set. Only the characters are
        // compared, since one case also changes attributes.
        EXPECT_EQ(text().textStorage().string(), expected.string());
    }
}

// The first probe is the available height over the text height, kept between 0.001 and 1: 100 /
// 400 gives 0.25, 500 / 400 gives 1, and 0 / 400 gives 0.001.
TEST(TextFitting, SearchesFromTheHeightRatioWithinItsBudgetOfProbes)
{
    struct Case
    {
        TextFitProblem problem;
        // Stands in for a real layout: factors up to this one count as fitting.
        double largestFitting;
        QList<double> probes;
        double result;
    };
    // In the fifth case 1 fails, then 0.5005, halfway between 0.001 and 1, fails. The next probe,
    // 0.24575, is halfway between 0.001 and 0.4905, and it fits. The last, 0.368125, is halfway
    // between 0.24575 and 0.4905, fits too and is the result. In the sixth case no probe fits, so
    // 0.001 is returned untried.
    const Case cases[] = {
        {{500, 400}, 1, {1}, 1},
        {{100, 400}, 0.3, {0.25}, 0.25},
        {{0, 0}, 1, {1}, 1},
        {{0, 400}, 0, {0.001}, 0.001},
        {{400, 400, 40}, 0.4, {1, 0.5005, 0.24575, 0.368125}, 0.368125},
        {{400, 400, 40}, 0.05, {1, 0.5005, 0.24575, 0.118375}, 0.001},
        {{400, 400, 1, 0.2}, 0.6, {1, 0.5005, 0.75025}, 0.5005},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(&c - cases);
        QList<double> probes;
        const double result = fittingScaleFactor(c.problem, [&](double factor) {
            // Rounded to nine decimals, so that the lists can be compared exactly despite
            // floating-point error.
            probes << std::round(factor * 1e9) / 1e9;
            return factor <= c.largestFitting;
        });
        EXPECT_EQ(probes, c.probes);
        EXPECT_NEAR(result, c.result, 1e-12);
    }
}

// Records the delegate calls and the scaling notification in one list, which shows their order and
// how often a fit really ran.
class ShrinkToFit : public test::SlideFixture, public QZSlideElementTextDelegate
{
protected:
    ShrinkToFit()
    {
        fill(longText);
        text().setScaleBehavior(QZTextScaleBehavior::shrinkToFit);
        text().setDelegate(this);
        // Filling and setting the behaviour are preparation; tests that look at the undo history
        // must start with it empty.
        undo.removeAllActions();
    }

    // A host that repaints on these calls measures the element from inside them.
    void slideElementTextWillResizeToFit(QZSlideElementText &) override { note("will"); }
    void slideElementTextDidResizeToFit(QZSlideElementText &) override { note("did"); }
    void note(const QString &event)
    {
        events << event;
        // Measuring here re-enters the box in the middle of a fit. The exact event lists in the
        // tests fail if that starts another fit.
        element->drawingBounds(true);
    }

    /// Lays out, checks that all of the text is in the box, and returns its scale factor.
    double fit()
    {
        text().usedRect(std::nullopt, true);
        // A separate layout of the stored, already scaled text in a container of the element's
        // size, so the check does not depend on the box's own layout.
        const TextLayout layout(text().textStorage(), {element->bounds().size()}, text().isAllCaps());
        EXPECT_EQ(layout.laidOutRange(), text().fullTextRange());
        return latestScaleFactor(text().textStorage());
    }

    QStringList events;
    // Tied to the box that exists when the fixture is built; a test that needs another handler
    // assigns a new observation.
    Observation scaling = NotificationCenter::instance().observe(QZSlideElementText::textDidScaleNotification, &text(),
                                                                 [this](const Notification &) { note("scaled"); });
};

TEST_F(ShrinkToFit, ShrinksOnceAndRegainsItsSizeWhenTheBoxGrows)
{
    const double factor = fit();
    EXPECT_GT(factor, 0.4);
    EXPECT_LT(factor, 0.8);
    // Scaling changes the stored fonts, but the original size is still reported.
    EXPECT_EQ(text().originalFont(), systemFontOfSize(42));
    // Only the position changes. The size stays 300 by 200, so the earlier fit holds and the
    // events below show a single round.
    element->setBounds(frame.translated(0.1, 1000.7));
    EXPECT_EQ(fit(), factor);
    EXPECT_EQ(events, (QStringList{"will", "did", "scaled"}));
    // Fitting rewrites the stored fonts without leaving anything to undo.
    EXPECT_FALSE(undo.canUndo());

    element->setBounds({0, 0, 900, 600});
    EXPECT_EQ(fit(), 1);
    EXPECT_EQ(text().textAttributes().font, systemFontOfSize(42));
}

TEST_F(ShrinkToFit, StaysFittedThroughEveryChangeThatUnscalesTheStorage)
{
    const double factor = fit();
    text().addTextAttributes({.foregroundColor = Qt::red}, TextRange{4, 5});
    EXPECT_EQ(latestScaleFactor(text().textStorage()), factor) << "adding attributes fits at once";
    // Setting the same behaviour again is not a no-op: it puts the storage back to full size until
    // the next layout.
    text().setScaleBehavior(QZTextScaleBehavior::shrinkToFit);
    EXPECT_EQ(latestScaleFactor(text().textStorage()), 1);
    EXPECT_EQ(fit(), factor);
    text().modifyParagraphStyle(std::identity());
    EXPECT_EQ(fit(), factor);
    // Takes back the paragraph change, after which the restored text must again come out fitted.
    undo.undo();
    EXPECT_EQ(fit(), factor);
    // Every fit here ends at the first factor, and only the first is announced as scaled.
    EXPECT_EQ(events.count("scaled"), 1);
}

// The changes add up, each needing more room than the one before, so each factor is compared with
// the previous one.
TEST_F(ShrinkToFit, RefitsForCapitalsAndSpacing)
{
    const double plain = fit();
    text().setIsAllCaps(true);
    const double capitals = fit();
    EXPECT_LT(capitals, plain);
    text().addTextAttributes({.kerning = 8});
    const double spaced = fit();
    EXPECT_LT(spaced, capitals);
    text().modifyParagraphStyle([](auto) { return ParagraphStyle{.lineSpacing = 30}; });
    EXPECT_LT(fit(), spaced);
}

TEST_F(ShrinkToFit, AForcedFitRunsOnceAndIsRemembered)
{
    const double factor = fit();
    events.clear();
    // Forces one fit though neither text nor size changed. The second fit() finds nothing to do,
    // and as the factor stays the same, no "scaled" follows.
    text().setNeedsTextLayout(true);
    fit();
    fit();
    EXPECT_EQ(events, (QStringList{"will", "did"}));

    element->setBounds({0, 0, 150, 100});
    text().setNeedsTextLayout(true);
    EXPECT_LT(fit(), factor);
    // Back at the old size, the factor from the smaller box must not linger.
    element->setBounds(frame);
    EXPECT_EQ(fit(), factor);
}

TEST_F(ShrinkToFit, AHostMayReplaceTheTextBoxWhileItIsFitted)
{
    // A weak pointer, so that the test itself does not keep the old box alive.
    const std::weak_ptr first = element->text();
    scaling = NotificationCenter::instance().observe(QZSlideElementText::textDidScaleNotification, &text(),
                                                     [&](const Notification &) {
                                                         element->setText(std::make_shared<QZSlideElementText>());
                                                         // The element has just let go of the box, so whoever
                                                         // is fitting it must hold it until the notification
                                                         // returns. Once drawing is over, nothing may hold it
                                                         // any longer.
                                                         EXPECT_FALSE(first.expired());
                                                     });
    drawn();
    EXPECT_TRUE(first.expired());
}

TEST_F(ShrinkToFit, ThePlaceholderIsFittedOnceAndStaysFitted)
{
    fill("");
    element->setIsTextElement(true);
    // Twenty points are too low for the 42-point placeholder, so it has to shrink.
    element->setBounds({10, 10, 120, 20});
    const QImage first = drawn(EaselElementDrawingHint::skipFill);
    EXPECT_FALSE(inkBounds(first).isEmpty());
    drawn(EaselElementDrawingHint::staticContent);
    // Drawing with other hints in between must neither refit the placeholder nor shrink it
    // further.
    EXPECT_EQ(drawn(EaselElementDrawingHint::skipFill), first);
    EXPECT_EQ(events, (QStringList{"will", "did", "scaled"}));
    // The fitted placeholder is only drawn and never becomes the text of the box.
    EXPECT_TRUE(text().textStorage().isEmpty());
}

} // namespace
} // namespace qz
