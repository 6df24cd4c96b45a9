#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/text/TextLayout.h>
#include <platform/text/TextView.h>
#include <testing/Testing.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace qz {
namespace {

constexpr double unlimited = TextContainer::unlimited;

TextAttributes styled(const ParagraphStyle &style = {}, double size = 20)
{
    return {.font = systemFontOfSize(size), .foregroundColor = Qt::red, .paragraphStyle = style};
}

QRectF usedRect(const QString &string, const TextAttributes &attributes, double width = unlimited)
{
    return TextLayout(AttributedText(string, attributes), {{width, unlimited}}).usedRect();
}

/// Encloses the pixels that are more red than anything else.
QRectF redBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (const QRgb pixel = image.pixel(x, y); qRed(pixel) > qGreen(pixel) + 60)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QImage picture(const TextLayout &layout, QPointF origin, const QTransform &transform = {})
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(transform);
    DrawingContext context(painter);
    layout.draw(context, origin);
    return image;
}

TEST(TextLayout, ScalesEvenlyThroughFractionalAndHugeFontSizes)
{
    const QSizeF perPoint = usedRect("Hamburg", styled({}, 100)).size() / 100;
    for (const double size : {7.3, 10.5, 333.3, 5000.0})
        EXPECT_TRUE(test::isNear(usedRect("Hamburg", styled({}, size)).size() / size, perPoint, 0.01)) << size;
}

TEST(TextLayout, HoldsOnlyWholeLines)
{
    const double line = usedRect("a", styled()).height();
    const TextLayout all(AttributedText("one\r\ntwo\nthree\n", styled()));
    EXPECT_EQ(all.lineCount(), 4);

    const std::pair<double, int> lengths[] = {{0.9, 0}, {1, 5}, {2.9, 9}, {3, 15}};
    for (const auto &[lines, length] : lengths) {
        const TextLayout part = all.withHeight(lines * line);
        EXPECT_EQ(part.laidOutRange().length, length) << lines;
        EXPECT_NEAR(part.usedRect().height(), int(lines) * line, 1e-6) << lines;
        EXPECT_LE(redBounds(picture(part, {})).bottom(), int(lines) * line + 1) << lines;
    }
}

TEST(TextLayout, WrapsAtWordsOrElseAnywhere)
{
    const double word = usedRect("mmmm", styled()).width();
    const AttributedText text("mmmm mmmm", styled());
    EXPECT_EQ(TextLayout(text, {{1.6 * word, 30}}).laidOutRange().length, 5);
    EXPECT_EQ(TextLayout(text, {{0.6 * word, unlimited}}).lineCount(), 4);
}

TEST(TextLayout, FollowsTheParagraphStyle)
{
    const QSizeF word = usedRect("ab", styled()).size();
    const auto [w, h] = std::pair(word.width(), word.height());
    const std::tuple<const char *, ParagraphStyle, QRectF> cases[] = {
        {"ab", {.alignment = Qt::AlignHCenter}, {150 - w / 2, 0, w, h}},
        {"ab", {.alignment = Qt::AlignRight, .tailIndent = 10}, {290 - w, 0, w, h}},
        {"ab\u2028ab", {.firstLineHeadIndent = 30, .headIndent = 10}, {10, 0, w + 20, 2 * h}},
        {"ab\u2028ab", {.lineHeightMultiple = 2, .lineSpacing = 5, .paragraphSpacing = 99}, {0, 0, w, 4 * h + 5}},
        {"ab", {.minimumLineHeight = 50, .maximumLineHeight = 60}, {0, 0, w, 50}},
        {"ab", {.minimumLineHeight = 5, .maximumLineHeight = 10}, {0, 0, w, 10}},
        {"ab\nab", {.paragraphSpacingBefore = 3, .paragraphSpacing = 4}, {0, 0, w, 2 * h + 7}},
        {"\t\tab", {.defaultTabInterval = 84}, {0, 0, 168 + w, h}},
        {"\tab", {.tabStops = {50}}, {0, 0, 50 + w, h}},
    };
    for (const auto &[string, style, expected] : cases)
        EXPECT_TRUE(test::isNear(usedRect(string, styled(style), 300), expected, 0.1)) << string;
}

TEST(TextLayout, AppliesCapitalsKerningAndListMarkers)
{
    const QRectF plain = usedRect("hill", styled());
    EXPECT_TRUE(
        test::isNear(TextLayout(AttributedText("hill", styled()), {}, true).usedRect(), usedRect("HILL", styled())));

    TextAttributes spaced = styled();
    spaced.kerning = 5;
    EXPECT_NEAR(usedRect("hill", spaced).width(), plain.width() + 20, 0.5);

    const auto secondItem = [](const char *format) {
        const TextLayout list(AttributedText("hill\n\nhill", styled({.textList = TextList(format)})));
        return picture(list, {0, -list.usedRect().height() * 2 / 3});
    };
    EXPECT_EQ(secondItem("{decimal}."), secondItem("2.")) << "a blank paragraph takes no number";
    EXPECT_NE(secondItem("{decimal}."), secondItem("1."));

    const TextLayout roman(AttributedText("hill\nhill\nhill", styled({.textList = TextList("{upper-roman}.")})));
    EXPECT_NEAR(roman.withHeight(plain.height()).usedRect().right(), roman.usedRect().right(), 0.01) << "items line up";
}

TEST(TextLayout, PaintedRectHoldsStrokesUnderlinesAndShadows)
{
    TextAttributes attributes = styled({.maximumLineHeight = 30}, 80);
    attributes.font->setItalic(true);
    attributes.strokeWidth = -20;
    attributes.underlineStyle = UnderlineStyle::single;
    attributes.shadow = TextShadow{{40, 30}, 2, Qt::red};
    const TextLayout layout(AttributedText("jfÅ", attributes));
    const QRectF painted = redBounds(picture(layout, {100, 150})).translated(-100, -150);
    EXPECT_TRUE(test::isNear(painted, layout.paintedRect(), 10));
    EXPECT_TRUE(containsRect(outset(layout.paintedRect(), 1), painted));
}

class TextViewTest : public testing::Test
{
protected:
    struct Canvas : QWidget
    {
        void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
        QList<int> keys;
    };

    TextViewTest()
    {
        canvas.resize(600, 400);
        canvas.setPalette(QPalette(Qt::white));
        view.setFrame({20, 30, 150, 100});
        view.setCanvasTransform(zoom);
        test::showAndActivate(canvas);
        view.setFocus();
    }

    const QTransform zoom{2.5, 0, 0, 2.5, 10.25, -20.5};
    Canvas canvas;
    TextView view{&canvas};
};

TEST_F(TextViewTest, ShowsTextWhereTheLayoutDrawsItAtAnyZoom)
{
    const AttributedText text("Lorem ipsum dolor sit", styled({.alignment = Qt::AlignHCenter}));
    view.setText(text);
    view.setVerticalAlignment(Qt::AlignBottom);
    view.clearFocus();

    const TextLayout layout(text, {view.frame().size()});
    const QPointF origin(20, 130 - layout.usedRect().height());
    for (const QTransform &transform : {zoom, QTransform::fromScale(0.8, 0.8)}) {
        view.setCanvasTransform(transform);
        const QImage shown = canvas.grab().toImage();
        EXPECT_TRUE(test::isNear(redBounds(shown), redBounds(picture(layout, origin, transform)), 1));
        EXPECT_EQ(shown.pixel(view.pos() + QPoint(4, 4)), shown.pixel(0, 0));
    }
}

TEST_F(TextViewTest, TypingKeepsAttributesAndReportsOnlyTheUsersEdits)
{
    const QSignalSpy changes(&view, &TextView::textChanged);
    view.setTypingAttributes(styled());
    view.setAllCaps(true);
    EXPECT_EQ(changes.size(), 0);

    QTest::keyClicks(&view, "ab");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "c\t");
    EXPECT_EQ(view.text(), AttributedText("ab\nc\t", styled()));
    QInputMethodEvent composing("x", {});
    QCoreApplication::sendEvent(&view, &composing);
    QInputMethodEvent cancelled;
    QCoreApplication::sendEvent(&view, &cancelled);
    EXPECT_EQ(changes.size(), 5);

    auto *rich = new QMimeData;
    rich->setHtml("<table><tr><td><b>d</b></td></tr></table>");
    rich->setText("d");
    QGuiApplication::clipboard()->setMimeData(rich);
    view.selectAll();
    QTest::keySequence(&view, QKeySequence::Paste);
    EXPECT_EQ(view.text(), AttributedText("d", styled()));
}

TEST_F(TextViewTest, AnEmptyClipboardPastesNothingByAnyRoute)
{
    view.setText(AttributedText("ab", styled()));
    view.setSelectedRange({2, 0});
    QTest::keyClicks(&view, "c");
    view.setSelectedRange({0, 1});
    const AttributedText typed = view.text();
    const QSignalSpy changes(&view, &TextView::textChanged);

    QClipboard &clipboard = *QGuiApplication::clipboard();
    // Where nobody owns the clipboard, X offers data without a single format.
    const std::function<void()> emptyings[] = {[&] { clipboard.clear(); },
                                               [&] { clipboard.setMimeData(new QMimeData); }};
    const QKeyCombination pasteKeys[] = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_V), QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert),
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Insert), QKeyCombination(Qt::Key_Paste)};
    const auto pasteInMenu = [&] {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), view.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&view, &request);
        QMenu *menu = view.findChildren<QMenu *>().last();
        menu->close();
        const QList<QAction *> actions = menu->actions();
        return *std::ranges::find(actions, "&Paste", &QAction::text);
    };
    for (const auto &empty : emptyings) {
        empty();
        for (const QKeyCombination keys : pasteKeys)
            QTest::sendKeyEvent(QTest::Click, &view, keys.key(), QString(), keys.keyboardModifiers());
        EXPECT_FALSE(pasteInMenu()->isEnabled());
        // The clipboard's owner may go while the menu is open.
        clipboard.setText("d");
        QAction *paste = pasteInMenu();
        EXPECT_TRUE(paste->isEnabled());
        empty();
        paste->trigger();
    }

    EXPECT_EQ(view.text(), typed);
    EXPECT_EQ(view.selectedRange(), (TextRange{0, 1}));
    EXPECT_EQ(changes.size(), 0);
    QTest::keySequence(&view, QKeySequence::Undo);
    EXPECT_EQ(view.text().string(), "ab");
}

TEST_F(TextViewTest, HostMayRestyleTheTextWhileItIsTyped)
{
    view.setText(AttributedText("ad", styled()));
    view.setSelectedRange({1, 0});
    QObject::connect(&view, &TextView::textChanged, [&] {
        view.setText(AttributedText(view.text().string(), styled({}, 10 * view.text().length())));
    });
    QTest::keyClicks(&view, "bc");
    EXPECT_EQ(view.text(), AttributedText("abcd", styled({}, 40)));
    EXPECT_EQ(view.selectedRange(), (TextRange{3, 0}));
}

TEST_F(TextViewTest, ClicksAndArrowsPlaceTheCaret)
{
    view.setText(AttributedText("one\ntwo", styled()));
    const QSizeF letter = usedRect("t", styled()).size();
    const auto click = [&](QPointF inFrame) {
        const QPoint at = zoom.map(view.frame().topLeft() + inFrame).toPoint() - view.pos();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    };
    click({letter.width(), 1.5 * letter.height()});
    EXPECT_EQ(view.selectedRange(), (TextRange{5, 0}));
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.selectedRange(), (TextRange{1, 0}));
    click({145, 95});
    EXPECT_EQ(view.selectedRange(), (TextRange{7, 0}));
}

TEST_F(TextViewTest, OnlyEscapeReachesTheCanvas)
{
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Down, Qt::Key_Escape})
        QTest::keyClick(&view, key);
    EXPECT_EQ(canvas.keys, QList<int>{Qt::Key_Escape});
}

} // namespace
} // namespace qz
