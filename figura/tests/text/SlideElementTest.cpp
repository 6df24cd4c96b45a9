/*
 * Checks slide elements, whose box may follow the text inside it, by drawing them into images and
 * comparing the ink with the bounds that they report. The fixture owns the current element and the
 * undo history; text(), fill() with a string and drawn() work on whatever element is current, so
 * some tests swap in another one. Changing the text or drawing it does not resize the box:
 * text().usedRect(std::nullopt, true) lays the text out and lets the box follow. The last tests
 * cover list markers and dynamic properties without the fixture.
 */
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/tests/text/SlideFixture.h>
#include <figura/text/QZTextListType.h>
#include <platform/KeyPath.h>
#include <platform/Rect.h>

#include <QMimeData>
#include <QSignalSpy>

namespace qz {
namespace {

using SlideElement = test::SlideFixture;
using Hint = EaselElementDrawingHint;
using test::isNear;

TEST_F(SlideElement, AnEmptyTextElementPromptsOnTheCanvasOnly)
{
    // Its box follows the prompt from the start, about the middle of the frame that it was given.
    useTextElement();
    // Read before anything is drawn: the height has already shrunk to the prompt, and the middle
    // is still that of the frame.
    const QRectF followed = element->bounds();
    EXPECT_NEAR(followed.center().y(), frame.center().y(), 1e-6);
    EXPECT_LT(followed.height(), frame.height());
    // The height belongs to the text, so only the width is left to drag.
    EXPECT_EQ(element->enabledSelectionHandles(), QZSelectionHandleType::leftRight);
    // The prompt is no content: it takes up no room for alignment or rendering, and only the
    // drawing bounds, which say what the canvas has to repaint, include it.
    EXPECT_TRUE(isZero(element->alignmentBounds()));
    EXPECT_TRUE(isZero(element->renderBounds()));
    EXPECT_TRUE(isNear(element->drawingBounds(true), followed));
    for (const Hint hint : {Hint::forRenderer, Hint::isBeingEdited, Hint::staticContent, Hint::withoutText})
        EXPECT_TRUE(inkBounds(drawn(hint)).isNull()) << int(hint);
    EXPECT_EQ(element->bounds(), followed);

    // The host lays the text out once the box changes; a drawing alone leaves it as it is.
    element->setBounds({100, 145, 300, 10});
    drawn();
    EXPECT_EQ(element->bounds(), QRectF(100, 145, 300, 10));
    // This layout is what grows the box from 10 to the height of the prompt. It grows about its
    // middle, so the centre stays at 145 + 5 = 150.
    text().usedRect(std::nullopt, true);
    const QRectF prompt = inkBounds(drawn());
    EXPECT_GT(prompt.height(), 40);
    EXPECT_TRUE(containsRect(element->bounds(), prompt));
    EXPECT_NEAR(element->bounds().center().y(), 150, 1e-6);

    const QSignalSpy changes(element.get(), &QZGraphicElement::changed);
    drawn();
    EXPECT_EQ(changes.size(), 0) << "a host that repaints on change must come to rest";
    // A box that follows its text is no change by the user and must leave nothing to undo.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(SlideElement, WithoutItsTextTheBoxStillDrawsItsFillAndStroke)
{
    element->fill()->setType(QZGraphicFillType::color);
    element->fill()->colorData()->setColor(QColor(200, 0, 0));
    element->setStroke(std::make_shared<QZGraphicStroke>(QZGraphicStrokeType::solid, 8, QColor(0, 0, 200)));
    fill("Hello there");
    const QImage whole = drawn(), withoutText = drawn(Hint::withoutText);

    const auto colourAt = [](const QImage &image, QPointF point) { return image.pixelColor(point.toPoint()); };
    // The first point lies 20 in from both edges, clear of a stroke that is 8 wide, and the second
    // on the left edge itself. Both must also miss the glyphs, or the comparison with the whole
    // drawing below would fail.
    const QPointF inside = frame.topLeft() + QPointF(20, 20), onEdge(frame.left(), frame.center().y());
    EXPECT_EQ(colourAt(withoutText, inside), QColor(200, 0, 0)) << "the fill";
    EXPECT_EQ(colourAt(withoutText, onEdge), QColor(0, 0, 200)) << "the stroke";
    for (const QPointF point : {inside, onEdge})
        EXPECT_EQ(colourAt(withoutText, point), colourAt(whole, point));
    EXPECT_NE(whole, withoutText) << "the glyphs are left out";
}

TEST_F(SlideElement, AnOutlineThatDoesNotFillItsFrameShowsThePromptAndComesToRest)
{
    useTextElement();
    element->path()->setShapeType(QZShapeType::star);
    element->setBounds({0, 100, 600, 200});
    // A star's lowest tips end at about 90.45% of its frame, so in a height of 200 the outline is
    // only 180.9 high and its middle lies above the frame's. The outline's middle is therefore
    // what has to stay put; a mix of the two would move the box at each drawing.
    const QRectF box = element->pathBounds(false);
    EXPECT_FALSE(inkBounds(drawn()).isNull());
    EXPECT_NEAR(element->pathBounds(false).center().y(), box.center().y(), 1e-6);

    const QSignalSpy changes(element.get(), &QZGraphicElement::changed);
    drawn();
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(SlideElement, RealTextShowsTheLinesThatFitUntilTheHostGrowsTheBox)
{
    useTextElement();
    const QRectF box = element->bounds();
    // With the text at the top, the lines that fit are the first ones and start at the box's upper
    // edge.
    text().setVerticalAlignment(QZVerticalTextAlignment::top);
    fill("A\nB\nC\nD\nE\nF");
    EXPECT_TRUE(containsRect(box, inkBounds(drawn())));
    // Editing must not show more lines than the finished drawing does, and neither drawing may
    // resize the box.
    EXPECT_EQ(drawn(Hint::isBeingEdited), drawn());
    EXPECT_EQ(element->bounds(), box);

    text().usedRect(std::nullopt, true);
    // The last line now ends near the lower edge; the 15 leaves room for the space below its
    // letters.
    EXPECT_NEAR(inkBounds(drawn()).bottom(), element->bounds().bottom(), 15);
    EXPECT_GT(element->bounds().height(), 250);
}

TEST_F(SlideElement, BoundsFollowTheTextWithoutADrawingInBetween)
{
    useTextElement();
    fill("Hello");
    const QRectF before = element->drawingBoundsNoShadow(false);
    // This sets the full height of the original frame again. The bounds must still come out as the
    // text's own, moved by 40 and 70, although nothing was drawn since.
    element->setBounds(frame.translated(40, 70));
    EXPECT_TRUE(isNear(element->drawingBoundsNoShadow(false), before.translated(40, 70)));

    element->setRotation(90);
    // A quarter turn swaps width and height.
    EXPECT_TRUE(isNear(element->alignmentBounds().size(), before.size().transposed()));
    // The extra 1 allows for softened pixels along the edges.
    EXPECT_TRUE(containsRect(outset(element->alignmentBounds(), 1), inkBounds(drawn())));

    text().shadow()->setEnabled(true);
    text().shadow()->setOffset(190);
    EXPECT_TRUE(containsRect(element->drawingBounds(true), inkBounds(drawn())));
    // The shadow falls far below the text, which shows that the alignment bounds leave it out
    // while the drawing bounds above take it in.
    EXPECT_GT(inkBounds(drawn()).bottom(), element->alignmentBounds().bottom() + 150);

    text().setScaleBehavior(QZTextScaleBehavior::none);
    // A box 5 high has no room for a line, and without scaling none is shown. If the empty text
    // counted as a rectangle at the origin, uniting it with the box would pull the left edge from
    // about 2000 down to 0.
    element->setBounds({2000, 2000, 100, 5});
    EXPECT_GT(element->drawingBounds(false).left(), 1000) << "text that shows no line is nowhere";
}

TEST_F(SlideElement, TheShadowsOfSomeLettersLieWithinTheDrawingBounds)
{
    // A canvas repaints an element where it drew before and where it draws now, so what is drawn beyond would stay.
    const struct
    {
        const char *name;
        TextShadow shadow;
        double rotation;
        bool boxShadow;
    } cases[] = {
        {"up and to the left", {{-10, -9}, 8, Qt::red}, 0, false},
        {"down and to the right, widely blurred", {{12, 30}, 20, Qt::red}, 0, false},
        {"of a turned element", {{-50, 60}, 6, Qt::red}, 30, false},
        {"under the shadow of the text box", {{-14, -4}, 4, Qt::red}, 0, true},
        {"to the left of a line in the middle", {{-16, 0}, 2, Qt::red}, 0, false},
    };
    for (const auto &[name, shadow, rotation, boxShadow] : cases) {
        // A new element for each case, so that no rotation or shadow is carried over from the one
        // before.
        element = QZSlideElement::create(QZShapeType::rectangle, {150, 100, 260, 160}, this);
        element->fill()->setType(QZGraphicFillType::none);
        element->setRotation(rotation);
        text().shadow()->setEnabled(boxShadow);
        text().shadow()->setOffset(30);
        const TextAttributes plain{.font = systemFontOfSize(30), .foregroundColor = Qt::black};
        TextAttributes shadowed = plain;
        shadowed.shadow = shadow;
        // Shadowed and plain runs alternate within and across lines. Bounds taken from the first
        // run, or from one line only, would miss the shadow of another.
        AttributedText words(QStringLiteral("Lights "), shadowed);
        words.append(QStringLiteral("on the water\n"), plain);
        words.append(QStringLiteral("at"), shadowed);
        words.append(QStringLiteral(" eight\nTickets at "), plain);
        words.append(QStringLiteral("seven"), shadowed);
        text().setTextStorageContents(words);
        text().usedRect(std::nullopt, true);
        // Both behaviours are tried on the same layout, as shrinking may draw the glyphs at
        // another scale than the one they were laid out at.
        for (const QZTextScaleBehavior behavior : {QZTextScaleBehavior::none, QZTextScaleBehavior::shrinkToFit}) {
            text().setScaleBehavior(behavior);
            const QRectF ink = inkBounds(drawn());
            EXPECT_TRUE(containsRect(element->drawingBounds(true), ink))
                << name << ", shrunk " << (behavior == QZTextScaleBehavior::shrinkToFit);
        }
    }
}

TEST_F(SlideElement, RendersIntoItsRenderBoundsWithNothingCutOff)
{
    fill("Hello jay");
    element->setRotation(120);
    for (QZGraphicShadow *shadow : {element->shadow().get(), text().shadow().get()}) {
        shadow->setEnabled(true);
        shadow->setRadius(4);
        shadow->setOpacity(1);
    }
    // The two shadows get different lengths, and the text's reaches far out of the turned box, so
    // the render bounds have to take in both.
    element->shadow()->setOffset(30);
    text().shadow()->setOffset(220);
    text().shadow()->setAngle(45);

    // Rendering puts the top left of the render bounds at the origin. Moving that 300 into the
    // picture keeps ink that strays above or to the left visible to the check, instead of letting
    // the image's edge cut it off.
    constexpr int margin = 300;
    const auto rendered = [&](EaselElementDrawingHints hints) {
        return picture({1100, 1100}, [&](DrawingContext &context) {
            context.painter().translate(margin, margin);
            element->render(context, {1, 1}, hints);
        });
    };
    const QImage first = rendered(Hint::forRenderer);
    const QRectF area(QPointF(margin, margin), element->renderBounds().size());
    EXPECT_TRUE(containsRect(outset(area, 1), inkBounds(first)));
    // The first check catches bounds that are too small, this one bounds that are too large: they
    // may exceed the ink by 25 at most.
    EXPECT_TRUE(isNear(inkBounds(first), area, 25));
    EXPECT_TRUE(isNear(inkBounds(rendered({})), inkBounds(first), 1));

    // Without height there is nothing to render, whatever shadows are switched on.
    element->setBounds({0, 0, 300, 0});
    EXPECT_TRUE(inkBounds(rendered({})).isNull());
}

TEST_F(SlideElement, OutlinedTextIsFilledOverItsStrokeAndTakesTheElementsOpacityOnce)
{
    useTextElement();
    // U+2588 is a solid block, so the pixels sampled below lie in flat areas of colour.
    fill("\u2588");
    text().addTextAttributes({.foregroundColor = Qt::green, .strokeWidth = 20, .strokeColor = Qt::red});
    element->setOpacity(0.5);
    const QImage image = drawn();
    const QRect ink = inkBounds(image).toRect();
    // An opacity of 0.5 gives an alpha of 128. Near the edge only the stroke shows; 6 pixels in,
    // the fill covers it. If stroke and fill were each made half transparent, red would show
    // through there and the alpha would be 1 - 0.5 * 0.5 = 0.75, or 191.
    EXPECT_TRUE(isNear(image.pixelColor(ink.left() + 2, ink.center().y()), QColor(255, 0, 0, 128)));
    EXPECT_TRUE(isNear(image.pixelColor(ink.left() + 6, ink.center().y()), QColor(0, 255, 0, 128)));
}

TEST_F(SlideElement, MovingBlursNoTextShadowAgain)
{
    fill("Hello");
    text().shadow()->setEnabled(true);
    text().addTextAttributes({.shadow = TextShadow{{3, 3}, 4, Qt::blue}});
    drawn();
    // The counter is shared by all users of the cache, so only its change from here on means
    // anything.
    const auto blurs = ImageCache::statistics().insertions;
    // The move is by fractions of a pixel, so a cached blur that depended on its position would be
    // made again.
    element->setBounds(frame.translated(13.3, 7.1));
    drawn();
    EXPECT_EQ(ImageCache::statistics().insertions, blurs);

    // Other glyphs need a new blur. This also proves that the counter does notice one, without
    // which the check above would mean little.
    fill("Other");
    drawn();
    EXPECT_GT(ImageCache::statistics().insertions, blurs);
}

TEST_F(SlideElement, ACopyHasTheTextAndItsStyleButNotTheHostsState)
{
    fill("Hello");
    text().addTextAttributes({.foregroundColor = Qt::red});
    text().setIsAllCaps(true);
    text().setVerticalAlignment(QZVerticalTextAlignment::bottom);
    text().shadow()->setEnabled(true);
    for (const char *flag : {"isTextElement", "isFromTemplate", "isHidden", "isTemplateElement"})
        ASSERT_TRUE(setValueForKeyPath(element.get(), flag, true));
    element->setMaxClickCount(4);
    element->setDynamicProperties({std::make_shared<QZDynamicProperty>(QZDynamicPropertyType::kind2, &undo, "a")});
    // Clears the steps recorded while setting up, so that anything left to undo below can only
    // come from copying.
    undo.removeAllActions();

    // From here on element and text() mean the copy, and the original lives on in source.
    const auto source = std::exchange(element, std::dynamic_pointer_cast<QZSlideElement>(element->copy()));
    EXPECT_FALSE(undo.canUndo());
    EXPECT_NE(element->uuid(), source->uuid());
    // The original is drawn by hand, since drawn() now draws the copy; images only compare equal
    // at the same size.
    EXPECT_EQ(drawn(), picture({600, 500}, [&](DrawingContext &context) { source->draw(context, true, {}); }));
    EXPECT_EQ(text().placeholderTextAttributes().foregroundColor, Qt::red);
    // The copied text and its shadow must report to their new owners. If they still pointed at the
    // original, edits of the copy would be announced there.
    EXPECT_EQ(text().owner(), element.get());
    EXPECT_EQ(text().shadow()->owner(), &text());
    // The flags that describe the element itself are carried over, while being hidden, being a
    // template element and the dynamic properties stay behind.
    EXPECT_TRUE(element->isTextElement() && element->isFromTemplate() && element->maxClickCount() == 4);
    EXPECT_FALSE(element->isHidden() || element->isTemplateElement() || !element->dynamicProperties().isEmpty());

    // The source here is a plain graphic element and has no text to give, so the present text must
    // survive.
    element->copyProperties(*QZGraphicElement::create(QZShapeType::star, frame));
    EXPECT_EQ(text().textStorage().string(), "Hello");
}

TEST_F(SlideElement, TravelsAsAGraphicElementWithoutItsText)
{
    useTextElement();
    fill("Hello");
    const auto data = element->mimeData();
    EXPECT_EQ(data->formats(), QStringList{QZGraphicElement::pasteboardType()});
    // The data carries only the graphic element's own format, so the element comes back with empty
    // text and is no longer marked as a text element.
    element = QZSlideElement::fromMimeData(data.get());
    ASSERT_TRUE(element);
    EXPECT_TRUE(text().textStorage().isEmpty());
    EXPECT_FALSE(element->isTextElement());

    // Once the element has an owner, changes deep inside it reach that owner's undo history:
    // undoing the 3 brings back the default radius of 16.
    element->setOwner(this);
    text().shadow()->setRadius(3);
    undo.undo();
    EXPECT_EQ(text().shadow()->radius(), 16);
}

TEST_F(SlideElement, ReportsEachOfTheTextsKeysEvenAfterTheTextIsReplaced)
{
    // The text's keys follow 29 others, so a key added ahead of them shifts this number.
    const QStringList keys = element->observablePropertyKeys().mid(29);
    EXPECT_EQ(keys.join(' '), "text.isAllCaps text.verticalAlignment text.scaleBehavior text.shadow.enabled "
                              "text.shadow.angle text.shadow.offset text.shadow.radius text.shadow.color "
                              "text.shadow.opacity");
    QSignalSpy changes(element.get(), &QZGraphicElement::changed);
    // Text and shadow are replaced first: the element has to listen to the new objects, or the
    // loop below would see no signal.
    element->setText(text().copy());
    text().setShadow(text().shadow()->copy());
    for (const QString &key : keys) {
        changes.clear();
        // Writes the present value back. Even that must give exactly one signal, with the key as
        // its only argument.
        ASSERT_TRUE(setValueForKeyPath(element.get(), key, valueForKeyPath(element.get(), key))) << key.toStdString();
        EXPECT_EQ(QList<QVariantList>(changes), QList<QVariantList>{{key}}) << key.toStdString();
    }
}

TEST_F(SlideElement, ResizesByTheRatioOfTwoSizes)
{
    // The first size is the new one, so x grows by 1920 / 1024 = 1.875 and y by 1080 / 768 =
    // 1.40625: a left edge of 100 becomes 187.5 and a top of 50 becomes 70.3125.
    element->resize({1920, 1080}, {1024, 768}, true);
    const QRectF resized(187.5, 70.3125, 562.5, 281.25);
    EXPECT_EQ(element->bounds(), resized);
    // An old width of 0 gives no ratio, and the bounds are left alone on both axes.
    element->resize({1920, 1080}, {0, 768}, true);
    EXPECT_EQ(element->bounds(), resized);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(SlideElement, TheTextLeavesBoundsThatAreNotFiniteUnstored)
{
    const QRectF laidOut = element->text()->bounds();
    for (const double value : {qQNaN(), qInf(), -qInf()}) {
        // Only y is not finite, yet the whole rectangle is refused, so no half of it is stored.
        // QRectF's own == allows a tolerance, hence the exact comparison.
        element->text()->setBounds({10, value, 20, 30});
        EXPECT_TRUE(exactlyEqual(element->text()->bounds(), laidOut)) << value;
    }
    element->text()->setBounds({10, 20, 30, 40});
    EXPECT_TRUE(exactlyEqual(element->text()->bounds(), {10, 20, 30, 40}));
}

TEST_F(SlideElement, HidingTheTextKeepsItsLayout)
{
    useTextElement();
    fill("Hello");
    // Stroke, underline and shadow each have a colour of their own and would leave ink if only the
    // letters were made transparent.
    text().addTextAttributes({.strokeWidth = -5,
                              .strokeColor = Qt::red,
                              .underlineStyle = UnderlineStyle::single,
                              .underlineColor = Qt::red,
                              .shadow = TextShadow{{2, 2}}});
    const QRectF before = element->alignmentBounds();
    element->resetBulletPoints();
    EXPECT_TRUE(inkBounds(drawn()).isNull());
    // The hidden text keeps its place, so the box does not jump when the words are shown or
    // hidden.
    EXPECT_EQ(element->alignmentBounds(), before);
}

TEST_F(SlideElement, ClickRangesKeepOnlyTheirUnderline)
{
    // The using declaration makes setClickRanges callable from the test.
    struct Quiz : QZSlideElement
    {
        using QZSlideElement::QZSlideElement;
        using QZSlideElement::setClickRanges;
    };
    const auto quiz = QZSlideElement::createTextElement<Quiz>(frame);
    element = quiz;
    AttributedText contents("jumpy day", {.foregroundColor = Qt::red, .strokeColor = Qt::red, .shadow = TextShadow()});
    contents.append(" gap ", {});
    contents.append("Quiz (part", {.foregroundColor = Qt::red, .underlineColor = Qt::blue});
    contents.append(" 2) $[;,]{G}", {.kerning = 1});
    text().setTextStorage(contents);
    // Ranges are a start and a length in 36 characters. The second, 14 to 26, crosses from one run
    // of attributes into the next; the third is cut off at the end, leaving 28 to 35; the last
    // starts beyond the text and is ignored.
    quiz->setClickRanges({{0, 9}, {14, 13}, {28, 99}, {500, 2}});

    // Characters that can reach below the baseline give way to ones that do not, such as j to l, p
    // to b and Q to T. The underline keeps its colour if it has one (blue), else takes the
    // letters' (red), else black. A range takes its attributes from its first character, so the 2
    // loses its kerning. Stroke and shadow go, and text between ranges stays as it was.
    AttributedText expected("lumbx dax", {.foregroundColor = Qt::transparent, .underlineColor = Qt::red});
    expected.append(" gap ", {});
    expected.append("Tuiz lbart 2l", {.foregroundColor = Qt::transparent, .underlineColor = Qt::blue});
    expected.append(" ", {.kerning = 1});
    expected.append("klllllGl", {.foregroundColor = Qt::transparent, .kerning = 1, .underlineColor = Qt::black});
    // The second run meets letters that are already transparent and must not take that as the
    // colour of the underline.
    for (int run = 0; run < 2; ++run) {
        element->resetUnderlineWords();
        EXPECT_EQ(text().textStorage().string(), expected.string());
        EXPECT_EQ(text().textStorage(), expected);
    }
}

TEST(TextListType, MenusOfferEveryStyleButOctal)
{
    const auto titles = [](QZTextListType type) {
        QStringList result;
        for (const QZTextListMarkerType marker : markerTypes(type)) {
            EXPECT_EQ(parentType(marker), type);
            // Numbered titles show the first four numbers, as in "I. II. III. IV.", and section()
            // keeps the fourth, which tells all the styles apart.
            result << (type == QZTextListType::numbered ? menuTitle(marker).section(' ', 3) : menuTitle(marker));
        }
        return result.join(' ');
    };
    EXPECT_EQ(titles(QZTextListType::none), "");
    EXPECT_EQ(titles(QZTextListType::bulleted), "• ▫ ✓ ◦ ◆ ⁃ ▪");
    EXPECT_EQ(titles(QZTextListType::numbered), "4. 4) (4) iv. iv) (iv) IV. IV) (IV) d. d) (d) D. D) (D)");
    EXPECT_EQ(menuTitle(QZTextListMarkerType::upperRoman), "I. II. III. IV.");
    // Octal counts as bulleted although the bulleted menu above does not list it.
    EXPECT_EQ(parentType(QZTextListMarkerType::octal), QZTextListType::bulleted);
}

TEST(TextListType, AMarkerFormatLeadsBackToItsStyle)
{
    int rawValue = 0;
    // Raw values run from 0 without a gap, and the loop ends at the first that has no style. The
    // 23 are 7 bullets, 15 numbered styles and octal.
    for (; const auto marker = textListMarkerTypeFromRawValue(rawValue); ++rawValue)
        EXPECT_EQ(textListMarkerTypeFromMarkerFormat(textList(*marker).markerFormat()), marker);
    EXPECT_EQ(rawValue, 23);
    EXPECT_FALSE(textListMarkerTypeFromRawValue(-1));
    // A known number format with other punctuation after it is no style, and must not be matched
    // by its beginning.
    EXPECT_FALSE(textListMarkerTypeFromMarkerFormat("{decimal}:"));
}

TEST(DynamicProperty, BindsARevealControllersClickCountWithoutKeepingIt)
{
    struct Reveal : QZDynamicTextRevealController
    {
        int clickCount() const override { return 3; }
    };
    // The controller belongs to the test alone. The property reads clickCount() through its key
    // path, and its object turns null once the controller is gone, so it neither keeps the
    // controller alive nor points at freed memory.
    auto controller = std::make_unique<Reveal>();
    const QZDynamicProperty property(controller.get());
    EXPECT_EQ(property.type, dynamicPropertyTypeFromRawValue(1));
    EXPECT_EQ(valueForKeyPath(property.object, property.keyPath).toInt(), 3);
    controller.reset();
    EXPECT_FALSE(property.object);
}

} // namespace
} // namespace qz
