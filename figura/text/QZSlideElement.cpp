/*
 * Joins the shape of a graphic element with a text box that it holds by shared pointer. Measuring
 * unites the outline's rectangles with the text's; the text's are stored by its last layout, so
 * layOutText() runs before they are read. Drawing hands over to the text box after the shape, and
 * the box reads bounds, rotation and undo manager back from the element as its owner. A box
 * therefore has to be given its owner before it is measured, which commonInit() and setText() do.
 */
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/text/QZSlideElement.h>
#include <outside/sundry/Geometry.h>
#include <platform/KeyPathRelay.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>

#include <typeinfo>

namespace qz {
namespace {

/// Room around the outline for its antialiased edge.
constexpr double renderMargin = 2;

// Swaps one character for one, so the length stays the same and ranges into the text remain valid:
// "gypsy" becomes "bxbsx".
QString withoutDescenders(QString word)
{
    constexpr QStringView descending = u"gjpqyQ[];,$(){}";
    constexpr QStringView substitutes = u"blbbxTllllkllll";
    // An index found in the first table is used in the second, so a longer first table would read
    // past the end of the other.
    static_assert(descending.size() == substitutes.size());
    for (QChar &character : word) {
        if (const qsizetype index = descending.indexOf(character); index >= 0)
            character = substitutes[index];
    }
    return word;
}

} // namespace

QZSlideElement::QZSlideElement(const Setup &setup)
    : QZGraphicElement(setup)
    , m_text(std::make_shared<QZSlideElementText>())
{}

void QZSlideElement::commonInit()
{
    QZGraphicElement::commonInit();
    // The constructor passes the box no owner. Without this step the box would have no outline to
    // lay its text out in.
    m_text->setOwner(this);
}

// The flag comes first and the measuring last: the text is still empty, and the box measures its
// prompt only for a text element, by the scale behavior and alignment set just before.
void QZSlideElement::becomeTextElement()
{
    setIsTextElement(true);
    setBounds(bounds());
    fill()->setType(QZGraphicFillType::none);
    stroke()->setType(QZGraphicStrokeType::none);
    m_text->setScaleBehavior(QZTextScaleBehavior::fitHeightToText);
    m_text->setVerticalAlignment(QZVerticalTextAlignment::middle);
    m_text->usedRect(std::nullopt, true);
}

QString QZSlideElement::pasteboardType()
{
    return QStringLiteral("org.qzframeworks.pasteboardType.slideElement");
}

std::shared_ptr<EaselElement> QZSlideElement::copy() const
{
    // The path is copied so that the two elements do not share an outline.
    const auto copy = create(path()->copy(), bounds(), owner());
    copy->copyProperties(*this);
    return copy;
}

// A source of another class gives only what the base class copies. The click ranges stay behind
// too, so a copy has none until setClickRanges() is called on it.
void QZSlideElement::copyProperties(const QZGraphicElement &fromElement)
{
    QZGraphicElement::copyProperties(fromElement);
    if (const auto *source = qobject_cast<const QZSlideElement *>(&fromElement)) {
        setIsTextElement(source->isTextElement());
        setMaxClickCount(source->maxClickCount());
        // A copy of the box, since setText() makes this element its owner and would otherwise take
        // the box from the source.
        setText(source->text()->copy());
        setIsFromTemplate(source->isFromTemplate());
    }
}

QStringList QZSlideElement::observablePropertyKeys() const
{
    return QZGraphicElement::observablePropertyKeys()
           + prefixedKeyPaths(QStringLiteral("text"), m_text->observablePropertyKeys());
}

void QZSlideElement::setText(std::shared_ptr<QZSlideElementText> text)
{
    if (!text)
        return;
    m_text = std::move(text);
    // Done before the signal, so that a receiver can already measure the new box.
    m_text->setOwner(this);
    Q_EMIT textChanged();
}

// The signal goes out even when the value stays the same, as it does for the other two flags
// below.
void QZSlideElement::setIsTextElement(bool isTextElement)
{
    m_isTextElement = isTextElement;
    Q_EMIT isTextElementChanged();
}

void QZSlideElement::setIsHidden(bool isHidden)
{
    m_isHidden = isHidden;
    Q_EMIT isHiddenChanged();
}

void QZSlideElement::setIsFromTemplate(bool isFromTemplate)
{
    m_isFromTemplate = isFromTemplate;
    Q_EMIT isFromTemplateChanged();
}

// A box that follows its text gets its height from the layout, which would undo a height dragged
// by hand, so only the width can be changed.
QZSelectionHandleTypes QZSlideElement::enabledSelectionHandles() const
{
    return m_text->scaleBehavior() == QZTextScaleBehavior::fitHeightToText ? QZSelectionHandleType::leftRight
                                                                           : QZSelectionHandleType::all;
}

bool QZSlideElement::showsOutline() const
{
    return fill()->type() != QZGraphicFillType::none || stroke()->enabled();
}

/// Whether the text's rectangles count. Without a line to show they are those of some earlier place.
bool QZSlideElement::layOutText() const
{
    // Held here and while drawing, since a fit calls the host, which may replace it. An empty text, which most
    // shapes have, calls nothing and is not worth holding.
    if (m_text->textStorage().isEmpty())
        return false;
    const auto text = m_text;
    return text->updateLayout();
}

// The call to layOutText() is more than a test: it refreshes the rectangle that the text box then
// returns. The box is read from the member again, as the layout may have led the host to replace
// it.
QRectF QZSlideElement::drawingBounds(bool rotated) const
{
    return unitedSkippingZero(QZGraphicElement::drawingBounds(rotated),
                              layOutText() ? m_text->drawingBounds(rotated) : QRectF());
}

QRectF QZSlideElement::drawingBoundsNoShadow(bool rotated) const
{
    // The zero rectangle stands for a missing part. Skipping it keeps the union from stretching to
    // the page's origin.
    return unitedSkippingZero(showsOutline() ? pathBoundsWithStrokeAndFeather(bounds(), rotated) : QRectF(),
                              layOutText() ? m_text->drawingBoundsNoShadow(rotated) : QRectF());
}

std::optional<size_t> QZSlideElement::drawingRevision() const
{
    // A subclass, or a text box of another class, may draw from more.
    const std::optional<size_t> shape = typeid(*this) == typeid(QZSlideElement) ? drawingKey() : std::nullopt;
    if (!shape || typeid(*m_text) != typeid(QZSlideElementText))
        return std::nullopt;
    // Neither text nor prompt is drawn here, so the shape's key is enough and no layout is made.
    if (!isTextElement() && m_text->textStorage().isEmpty())
        return shape;
    // Held, since a fit calls the host, which may replace it.
    const auto text = m_text;
    return qHashMulti(*shape, text->drawingKey({}));
}

QRectF QZSlideElement::renderBounds() const
{
    QRectF outline;
    if (showsOutline()) {
        outline = outset(pathBoundsWithStrokeAndFeather(bounds(), false), renderMargin);
        // The shadow is cast from the widened outline, so that its edge has the margin as well.
        outline =
            unitedSkippingZero(outline, shadow()->shadowBounds(outline, renderShadowAngleOffset()).value_or(QRectF()));
    }
    return unitedSkippingZero(outline, layOutText() ? m_text->renderBounds() : QRectF());
}

double QZSlideElement::renderShadowAngleOffset() const
{
    return -flippedDegreeAngle(rotation());
}

void QZSlideElement::render(DrawingContext &context, QSizeF, EaselElementDrawingHints hints)
{
    // Written as a negation so that a NaN size ends here too.
    if (!(bounds().width() > 0 && bounds().height() > 0))
        return;
    // For a plain fill at (100, 50) the render bounds start at (98, 48), so the shift is (-98,
    // -48) and the frame lands at (2, 2). For a renderer, whose drawing takes off (100, 50)
    // itself, the shift is (2, 2).
    QPointF shift = -renderBounds().topLeft();
    // A renderer's drawing moves the frame to the origin by itself.
    if (hints.testFlag(EaselElementDrawingHint::forRenderer))
        shift += bounds().topLeft();

    const DrawingContext::SavedState saved(context);
    context.painter().translate(shift);
    drawInView(context, nullptr, false, hints);
}

void QZSlideElement::drawAfterShadow(DrawingContext &context, const QPainterPath &, QWidget *,
                                     EaselElementDrawingHints hints)
{
    // A text element goes on even with an empty text, since the box may have a prompt to draw; the
    // box decides that from the hints.
    const auto text = m_text;
    if (!hints.testFlag(EaselElementDrawingHint::withoutText) && (isTextElement() || !text->textStorage().isEmpty()))
        text->draw(context, hints);
}

void QZSlideElement::resize(QSizeF toSize, QSizeF fromSize, bool)
{
    const double sx = toSize.width() / fromSize.width();
    const double sy = toSize.height() / fromSize.height();
    // A zero in `fromSize` gives an infinite or NaN ratio, and the element then stays as it is.
    if (!isFinite(QSizeF(sx, sy)))
        return;
    const QRectF old = bounds();
    const QPointF origin(old.x() * sx, old.y() * sy);
    // The move and the change of size are separate steps. Going from 100 x 100 to 200 x 200,
    // bounds of (10, 20, 30, 40) become (20, 40, 30, 40) and then (20, 40, 60, 80).
    setBounds({origin, old.size()});
    setBounds({origin, QSizeF(old.width() * sx, old.height() * sy)});
}

// Colors turn transparent and the characters stay, which is what keeps the lines where they are.
// The storage is changed directly, so textStorageContentsChanged() is not emitted.
void QZSlideElement::resetBulletPoints()
{
    AttributedText &text = m_text->textStorage();
    text.modifyAttributes(text.fullRange(), [](TextAttributes &attributes) {
        attributes.foregroundColor = attributes.strokeColor = attributes.underlineColor = Qt::transparent;
        attributes.shadow.reset();
    });
}

void QZSlideElement::resetUnderlineWords()
{
    AttributedText &text = m_text->textStorage();
    for (const TextRange clickRange : std::as_const(m_clickRanges)) {
        // The ranges are set apart from the text and may reach past its end after it has become
        // shorter.
        const TextRange range = clickRange.intersected(text.fullRange());
        text.replace(range, withoutDescenders(text.string().mid(range.location, range.length)));
        text.modifyAttributes(range, [](TextAttributes &attributes) {
            // This has to come before the foreground turns transparent: an underline without a
            // color of its own takes the text's, so red words keep a red underline.
            attributes.underlineColor = attributes.underlineColor.value_or(attributes.effectiveColor());
            attributes.foregroundColor = Qt::transparent;
            attributes.remove(TextAttributeKey::shadow | TextAttributeKey::strokeColor);
        });
    }
}

} // namespace qz
