/*
 * Keeps the text of an element and lays it out, fits it and draws it within the outline of its
 * owner. Measuring and drawing meet in layOut(), which chooses the container by scale behavior,
 * shrinks fonts if needed, aligns the lines and, if asked, stores the painted rectangle in
 * `m_bounds`. The bounds methods only return that rectangle, so updateLayout() or usedRect() has
 * to run before them. Edits made through editTextStorage() are gathered as one changed stretch
 * between two unchanged ends, so that the next layout can redo that stretch alone. Cached layouts,
 * measures and fits are checked against the text's revision or content before they are used.
 */
#include <figura/text/QZSlideElementText.h>
#include <figura/text/TextFitting.h>
#include <outside/sundry/TextUtilities.h>
#include <platform/KeyPath.h>
#include <platform/KeyPathRelay.h>
#include <platform/NotificationCenter.h>
#include <platform/RawValue.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <QScopedValueRollback>

#include <climits>

namespace qz {
namespace {

constexpr double roundingError = 1e-6;
// What is left to lay out spans all that the edits since the last layout changed: past a few pieces of a paragraph it
// is laid out, and before edits elsewhere would join it into one long stretch.
constexpr int unlaidLimit = 1 << 12;

const TextAttributes &defaultTextAttributes()
{
    // Built at first use and not at program start, when the application object that Qt's fonts
    // rely on does not exist yet.
    static const TextAttributes attributes{
        .font = systemFontOfSize(42),
        .foregroundColor = Qt::white,
        .paragraphStyle = ParagraphStyle{.alignment = Qt::AlignHCenter, .defaultTabInterval = 84},
    };
    return attributes;
}

/// The share of a box's spare height that goes above the text.
double shareAbove(QZVerticalTextAlignment alignment)
{
    return alignment == QZVerticalTextAlignment::middle ? 0.5 : alignment == QZVerticalTextAlignment::bottom ? 1 : 0;
}

bool isNear(double a, double b, double tolerance)
{
    // The test for equality also covers two equal infinities, whose difference is NaN.
    return a == b || std::abs(a - b) <= tolerance;
}

/// The top and height of the frame whose outline's box has those of `wantedBox`, given that `frame` gives `box`. An
/// outline need not fill its frame, as a star's does not; a level line has no height in any frame.
std::optional<QRectF> frameForBox(const QRectF &wantedBox, const QRectF &frame, const QRectF &box)
{
    const QRectF present = frame.normalized();
    // The outline is as high as its frame, so the wanted box is the wanted frame.
    if (isNear(present.height(), box.height(), roundingError))
        return wantedBox;
    // Protects the division below.
    if (box.height() < roundingError)
        return std::nullopt;
    // The margins between frame and outline grow with the outline. With a frame from 0 to 100, an
    // outline from 10 to 60 and a wanted box from 20 to 120, the growth is 2 and the frame becomes
    // 0 to 200, in which the outline again starts at a tenth of the height.
    const double growth = wantedBox.height() / box.height();
    return wantedBox.adjusted(0, (present.top() - box.top()) * growth, 0, (present.bottom() - box.bottom()) * growth);
}

// Leaves out colors and other attributes that move no line, so that resizeToFit() can keep its
// factor when a text is merely recolored.
bool hasSameLayout(const AttributedText &a, const AttributedText &b)
{
    constexpr double fontSizeTolerance = 0.01;
    using enum TextAttributeKey;
    return isEqual(a, b, font | paragraphStyle | kerning, fontSizeTolerance);
}

} // namespace

std::optional<QZVerticalTextAlignment> verticalTextAlignmentFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZVerticalTextAlignment::bottom);
}

std::optional<QZTextScaleBehavior> textScaleBehaviorFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZTextScaleBehavior::shrinkToFit);
}

QZSlideElementText::QZSlideElementText(QZSlideElementTextParent *owner)
    : m_owner(owner)
    , m_shadow(std::make_shared<QZGraphicShadow>(this))
    , m_placeholderAttributes(defaultTextAttributes())
{
    registerKeyPathLink<QZSlideElementText>();
    registerKeyPathLink<QZGraphicShadow>();
}

QZSlideElementText::~QZSlideElementText() = default;

// Members are written directly, so copying registers no undo and emits nothing on behalf of the
// source. The copy keeps the source's owner until it is given another. It has no delegate and no
// cached layout or fit, so its first layout is a full one.
std::shared_ptr<QZSlideElementText> QZSlideElementText::copy() const
{
    auto copy = std::make_shared<QZSlideElementText>(owner());
    copy->setShadow(m_shadow->copy());
    copy->m_bounds = m_bounds;
    copy->m_verticalAlignment = verticalAlignment();
    copy->m_isAllCaps = isAllCaps();
    copy->m_scaleBehavior = scaleBehavior();
    copy->m_textStorage = m_textStorage;
    copy->m_placeholderAttributes = m_placeholderAttributes;
    return copy;
}

UndoManager *QZSlideElementText::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

double QZSlideElementText::rotation() const
{
    return m_owner ? m_owner->rotation() : 0;
}

QStringList QZSlideElementText::observablePropertyKeys() const
{
    return QStringList{QStringLiteral("isAllCaps"), QStringLiteral("verticalAlignment"),
                       QStringLiteral("scaleBehavior")}
           + prefixedKeyPaths(QStringLiteral("shadow"), QZGraphicShadow::observablePropertyKeys());
}

void QZSlideElementText::setIsAllCaps(bool isAllCaps)
{
    // The exchange stores the new value and hands the old one to the undo step. Undoing goes
    // through the same setter, which in turn records the way back.
    recordUndo(this, &QZSlideElementText::setIsAllCaps, std::exchange(m_isAllCaps, isAllCaps));
    Q_EMIT isAllCapsChanged();
}

void QZSlideElementText::setVerticalAlignment(QZVerticalTextAlignment alignment)
{
    recordUndo(this, &QZSlideElementText::setVerticalAlignment, std::exchange(m_verticalAlignment, alignment));
    Q_EMIT verticalAlignmentChanged();
}

void QZSlideElementText::setScaleBehavior(QZTextScaleBehavior behavior)
{
    recordUndo(this, &QZSlideElementText::setScaleBehavior, std::exchange(m_scaleBehavior, behavior));
    // Fonts go back to their unscaled sizes, since a factor found for shrinking means nothing to
    // the other behaviors. The prompt may have been shrunk as well and is dropped, to be built
    // again by textToDraw().
    discardFontSizeScale(m_textStorage);
    m_placeholder = {};
    Q_EMIT scaleBehaviorChanged();
}

void QZSlideElementText::setShadow(std::shared_ptr<QZGraphicShadow> shadow)
{
    if (!shadow)
        return;
    m_shadow = std::move(shadow);
    // The shadow in use must report to this box. Replacing it registers no undo.
    m_shadow->setOwner(this);
    Q_EMIT shadowChanged();
}

void QZSlideElementText::setTextStorageContents(AttributedText text)
{
    // The spare belongs to the text that is being replaced. Unlaid edits and the editor's measures
    // need no reset here: they carry the revision they were made for and are passed over for
    // another.
    m_spare.reset();
    recordUndo(this, &QZSlideElementText::setTextStorageContents, std::exchange(m_textStorage, std::move(text)));
    Q_EMIT textStorageContentsChanged();
}

// Applies an editor's edits and leaves a note of what they changed for the next layout. The edits
// are applied in order, each range counting in the text that the edits before it have left.
// Measures from the editor may stand in for a layout while the changed stretch is short.
void QZSlideElementText::editTextStorage(const QList<TextEdit> &edits, const std::optional<TextMeasures> &measures)
{
    // A long text that nothing else shares is edited in place, not copied.
    if (UndoManager *manager = undoManager(); manager && manager->isUndoRegistrationEnabled())
        recordUndo(this, &QZSlideElementText::setTextStorageContents, m_textStorage);
    m_measured.reset();
    // The text was replaced since these edits were noted, so their unchanged ends no longer
    // describe it.
    if (m_unlaid && m_unlaid->revision != m_textStorage.revision())
        m_unlaid.reset();

    const auto unlaidAfterEdits = [&](const Unlaid &unlaid, SharedEnds &shared) {
        return unlaidAfter(unlaid, m_textStorage.length(), edits, shared);
    };
    SharedEnds shared;
    // With a first edit near character 100 and the next near 50,000, the joined stretch would be
    // almost 50,000 characters. The earlier edits are laid out first, which lets the new stretch
    // begin at the new edit.
    if (m_unlaid && unlaidAfterEdits(*m_unlaid, shared) > unlaidLimit) {
        // The edits below copy the text that this layout takes, and need no spare copy of it.
        const QScopedValueRollback sparing(m_isSparing, false);
        layOutEdits();
    }
    // The base must be taken before the splices, as it is the text that the last layout knew.
    // INT_MAX stands for "unchanged throughout" and is cut down to real lengths in unlaidAfter().
    if (!m_unlaid)
        m_unlaid = Unlaid{m_textStorage, {INT_MAX, INT_MAX}, m_textStorage.revision()};
    // Counted again, since the layout above may have used up the old base, and counted before the
    // splices, since it starts from the length the text has now.
    const int unlaid = unlaidAfterEdits(*m_unlaid, shared);
    // The base shares its characters with the text, so a splice would copy them; a spare prepared
    // after the last layout saves that.
    m_spare.giveTo(m_textStorage);
    for (const TextEdit &edit : edits)
        m_textStorage.splice(edit.range, edit.replacement);
    m_unlaid->shared = shared;
    m_unlaid->revision = m_textStorage.revision();
    // Edits that leave the text shared, as a paste that it takes from the editor does, would have the next edit copy
    // it, as its layout sharing it would.
    if (!m_textStorage.string().isDetached())
        prepareSpare();
    // Measures are kept only for a short stretch in a text that was not empty before. Other edits
    // get a real layout in the call below.
    if (measures && unlaid <= unlaidLimit && !m_unlaid->base.isEmpty()) {
        m_measured = Measured{*measures, m_textStorage.revision()};
        // The kept measures outlive this call, while the layout and the text they point to need
        // not.
        m_measured->measures.measuredBy = nullptr;
        m_measured->measures.measuredText = nullptr;
    }
    Q_EMIT textStorageContentsChanged();
    // A layout of all of the text, as after a paste into an empty box, takes what the editor measured of it.
    const QScopedValueRollback measuring(m_editorMeasures, measures ? &*measures : nullptr);
    usedRect(std::nullopt, true);
}

// Returns how many characters lie between the unchanged ends. In a text of 100, replacing
// characters 40 to 50 by 3 others leaves a head of 40, a tail of 50 and a length of 93, so 3 are
// unlaid. Inserting 2 more at 10 cuts the head to 10 and makes the length 95, so 35 are unlaid.
int QZSlideElementText::unlaidAfter(const Unlaid &unlaid, int length, const QList<TextEdit> &edits, SharedEnds &shared)
{
    shared = unlaid.shared;
    for (const TextEdit &edit : edits) {
        const TextRange range = edit.range.intersected({0, length});
        shared = {std::min(shared.head, range.location), std::min(shared.tail, length - range.end())};
        length += edit.replacement.length() - range.length;
    }
    const int shorter = std::min(unlaid.base.length(), length);
    // Head and tail together may not exceed the shorter text, or they would overlap. The limit
    // also removes INT_MAX before the subtraction, which would overflow with it.
    const int head = std::min(shared.head, shorter);
    return length - head - std::min(shared.tail, shorter - head);
}

void QZSlideElementText::prepareEditOf(TextRange range)
{
    // An edit there would lay out the edits before it itself, and then copy the text that their layout takes.
    SharedEnds shared;
    // Deleting the range stands in for the edit to come. This is only a trial: the noted ends stay
    // as they are.
    if (m_unlaid && m_unlaid->revision == m_textStorage.revision()
        && unlaidAfter(*m_unlaid, m_textStorage.length(), {{range, AttributedText()}}, shared) > unlaidLimit)
        layOutEdits();
}

void QZSlideElementText::layOutEdits()
{
    // Measures left in place could answer instead of a layout, and the edits would remain unlaid.
    // The owner's bounds are not touched here.
    m_measured.reset();
    if (m_unlaid)
        layOut(box(), true, m_textStorage, true, false);
}

AttributedText QZSlideElementText::textStorageOriginalCopy() const
{
    return originalCopy(m_textStorage);
}

void QZSlideElementText::setPlaceholderTextAttributes(const TextAttributes &attributes)
{
    m_placeholderAttributes = attributes;
    // The built prompt carries the old attributes; textToDraw() makes a new one when it is needed.
    // No undo is registered here, which is what replacePlaceholderAttributes() adds.
    m_placeholder = {};
}

void QZSlideElementText::replacePlaceholderAttributes(const TextAttributes &attributes)
{
    recordUndo(this, &QZSlideElementText::replacePlaceholderAttributes, m_placeholderAttributes);
    setPlaceholderTextAttributes(attributes);
}

TextAttributes QZSlideElementText::textAttributes(std::optional<TextRange> range) const
{
    // Only the start of the range counts. An empty text answers with the placeholder's attributes.
    return m_textStorage.isEmpty() ? m_placeholderAttributes : m_textStorage.attributesAt(range ? range->location : 0);
}

void QZSlideElementText::addTextAttributes(const TextAttributes &attributes, std::optional<TextRange> range)
{
    // Works on the unscaled sizes, so that sizes shrunk to fit are not taken for the ones the user
    // chose.
    AttributedText text = textStorageOriginalCopy();
    text.addAttributes(attributes, range.value_or(text.fullRange()));
    TextAttributes placeholder = m_placeholderAttributes;
    // The placeholder takes the attributes whatever the range is, since textAttributes() answers
    // with them once the text is empty.
    placeholder.add(attributes);

    replacePlaceholderAttributes(placeholder);
    if (!text.isEmpty())
        setTextStorageContents(std::move(text));
    // The text was just stored at its unscaled sizes and has to be fitted again.
    if (scaleBehavior() == QZTextScaleBehavior::shrinkToFit)
        updateLayout();
}

void QZSlideElementText::removeTextAttributes(TextAttributeKeys keys)
{
    replacePlaceholderAttributes(m_placeholderAttributes.only(~keys));
    if (m_textStorage.isEmpty())
        return;
    AttributedText text = m_textStorage;
    text.removeAttributes(keys, text.fullRange());
    setTextStorageContents(std::move(text));
}

// The first character answers for the whole text. A negative width counts as a stroke too.
bool QZSlideElementText::isStrokeEnabled() const
{
    const TextAttributes &attributes =
        m_textStorage.isEmpty() ? m_placeholderAttributes : m_textStorage.attributesAt(0);
    return attributes.strokeWidth.value_or(0) != 0;
}

ParagraphStyle QZSlideElementText::paragraphStyle() const
{
    return textAttributes().paragraphStyle.value_or(ParagraphStyle());
}

void QZSlideElementText::modifyParagraphStyle(const std::function<ParagraphStyle(ParagraphStyle)> &change)
{
    TextAttributes placeholder = m_placeholderAttributes;
    placeholder.paragraphStyle = change(placeholder.paragraphStyle.value_or(ParagraphStyle()));
    replacePlaceholderAttributes(placeholder);
    if (m_textStorage.isEmpty())
        return;

    AttributedText text = textStorageOriginalCopy();
    std::optional<ParagraphStyle> stretchStyle;
    std::optional<ParagraphStyle> changedStyle;
    text.modifyAttributes(text.fullRange(), [&](TextAttributes &attributes) {
        // The style is compared as it was before the change. For runs with styles A, A and B,
        // `change` is called twice: the second run reuses the first one's result. The test of
        // `changedStyle` makes the first run call it even when that run has no style.
        if (!changedStyle || attributes.paragraphStyle != stretchStyle) {
            stretchStyle = attributes.paragraphStyle;
            changedStyle = change(stretchStyle.value_or(ParagraphStyle()));
        }
        attributes.paragraphStyle = changedStyle;
    });
    setTextStorageContents(std::move(text));
}

QFont QZSlideElementText::originalFont() const
{
    return fullRangeAttribute(textStorageOriginalCopy(), &TextAttributes::font)
        .value_or(m_placeholderAttributes.effectiveFont());
}

void QZSlideElementText::setOriginalFont(const QFont &font)
{
    const TextAttributes change{.font = font};
    TextAttributes placeholder = m_placeholderAttributes;
    placeholder.add(change);
    replacePlaceholderAttributes(placeholder);

    AttributedText text = m_textStorage;
    text.addAttributes(change, text.fullRange());
    setTextStorageContents(std::move(text));
}

void QZSlideElementText::setBounds(const QRectF &bounds)
{
    // A value that is not finite is left unstored.
    if (isFinite(bounds))
        m_bounds = bounds;
}

// The outline's rectangle before rotation, which need not be the owner's frame; followText()
// converts between the two. Without an owner it is empty.
QRectF QZSlideElementText::box() const
{
    return m_owner ? m_owner->pathBounds(false) : QRectF();
}

QRectF QZSlideElementText::usedRect(std::optional<QRectF> baseRect, bool verticallyAligned, bool updatingParentBounds,
                                    bool discardCalculatedFonts)
{
    // An empty text element shows its placeholder on the canvas, and its box follows that as it follows text, here
    // rather than while it is drawn: a drawing changes nothing of the model.
    return usedRect(baseRect, verticallyAligned, textToDraw({}), true, updatingParentBounds, discardCalculatedFonts);
}

QRectF QZSlideElementText::usedRect(std::optional<QRectF> baseRect, bool verticallyAligned, AttributedText &textStorage,
                                    bool updatingBounds, bool updatingParentBounds, bool)
{
    return layOut(baseRect ? *baseRect : box(), verticallyAligned, textStorage, updatingBounds, updatingParentBounds,
                  false)
        .usedRect;
}

bool QZSlideElementText::updateLayout()
{
    // The owner's bounds stay as they are, so that asking for a rectangle does not resize the
    // element.
    return layOut(box(), true, m_textStorage, true, false, false).hasLines;
}

// Finds the place of the lines in the box. With `needsLayout` false the editor's measures may
// answer, and the returned layout is then empty; drawing needs the real one. When there is nothing
// to lay out, the box itself is returned and `m_bounds` keeps its earlier value, which is why
// callers look at `hasLines` first.
QZSlideElementText::Placement QZSlideElementText::layOut(const QRectF &box, bool verticallyAligned,
                                                         AttributedText &text, bool updatingBounds,
                                                         bool updatingParentBounds, bool needsLayout)
{
    if (!isDrawable(box))
        return {{}, box};

    const bool followsText = scaleBehavior() == QZTextScaleBehavior::fitHeightToText;
    TextContainer container = textContainer(m_layoutManager);
    // A box that follows its text takes all the lines, however many; otherwise lines past the
    // box's height are left out.
    container.size = {box.width(), followsText ? TextContainer::unlimited : box.height()};
    // Fitting calls the delegate, which may ask for a layout. The flag keeps that from starting a
    // fit within the fit.
    if (scaleBehavior() == QZTextScaleBehavior::shrinkToFit && !m_isFitting) {
        const double factor = resizeToFit(text, container);
        // The factor is stored before the notification, so a receiver that causes another layout
        // does not set off the same notification again.
        if (std::exchange(m_lastScaleFactor, factor) != factor)
            NotificationCenter::instance().post(textDidScaleNotification, this);
    }

    m_layoutManager.setUseAllCaps(isAllCaps());
    const TextMeasures *measures = needsLayout ? nullptr : measuresFor(text, container);
    TextLayout layout;
    if (!measures) {
        layout = layoutOf(text, container);
        if (layout.isEmpty())
            return {{}, box};
        if (const TextMeasures *editor = m_editorMeasures; editor && editor->measuredBy && editor->measuredText
                                                           && &text == &m_textStorage && *editor->measuredText == text)
            layout.takeMeasuresOf(*editor->measuredBy);
    }

    QRectF used = (measures ? measures->usedRect : layout.usedRect()).translated(box.topLeft());
    if (verticallyAligned || followsText)
        used.translate(0, (box.height() - used.height()) * shareAbove(verticalAlignment()));
    if (followsText && updatingParentBounds)
        followText(used);
    if (updatingBounds) {
        // Only strokes of lines that are laid out count, so a wide stroke in text that did not fit
        // does not widen the rectangle.
        const TextRange laidOut = measures ? text.fullRange() : layout.laidOutRange();
        const double stroke = isStrokeEnabled() ? maxStrokeWidth(laidOut) : 0;
        const QRectF glyphs = measures ? measures->glyphBoundingRect : layout.glyphBoundingRect();
        // The shadows among the attributes reach beyond the glyphs, and a canvas repaints an element only where it
        // draws. Measures stand in for the layout only while an editor shows the text.
        const QRectF painted = measures ? QRectF() : layout.paintedRect();
        m_bounds = unitedSkippingZero(outset(glyphs, stroke), painted).translated(box.left(), used.top());
    }
    return {layout, used, true};
}

const TextMeasures *QZSlideElementText::measuresFor(const AttributedText &text, const TextContainer &container) const
{
    // They are of all the lines, which only a box that follows its text's height takes.
    if (&text != &m_textStorage || !m_measured || m_measured->revision != text.revision()
        || scaleBehavior() != QZTextScaleBehavior::fitHeightToText)
        return nullptr;
    const TextMeasures &measures = m_measured->measures;
    // Another width, wrap mode or use of capitals would break the lines elsewhere.
    const bool isSameContainer = isNear(measures.width, container.size.width(), roundingError)
                                 && measures.wrapMode == container.wrapMode && measures.allCaps == isAllCaps();
    return isSameContainer ? &measures : nullptr;
}

TextLayout QZSlideElementText::layoutOf(const AttributedText &text, const TextContainer &container)
{
    if (&text != &m_textStorage)
        return m_layoutManager.layout(text, container);
    // What edits changed since the text was last laid out is all that its layout lays out again.
    const std::optional<Unlaid> unlaid = std::exchange(m_unlaid, std::nullopt);
    // Without a record for this very revision, the unchanged ends cannot be trusted and the text
    // is laid out whole. The record was already taken out above, as either way no edit is left to
    // lay out.
    if (!unlaid || unlaid->revision != text.revision())
        return m_layoutManager.layout(text, container);
    TextLayout layout = m_layoutManager.layout(text, container, unlaid->base, unlaid->shared);
    // The layout now shares the text's characters, so the next edit would have to copy them; the
    // spare is made ahead of it.
    prepareSpare();
    return layout;
}

void QZSlideElementText::prepareSpare()
{
    if (m_isSparing)
        m_spare.prepare(m_textStorage);
    else
        m_spare.reset();
}

// Changes top and height alone, in two steps. The owner and its bounds are read again for the
// second, since the first setBounds() calls the host's code, which may change both.
void QZSlideElementText::followText(const QRectF &usedRect)
{
    const std::optional<QRectF> wanted = m_owner ? frameForBox(usedRect, m_owner->bounds(), box()) : std::nullopt;
    if (!wanted)
        return;
    // Compared first, so that a host that repaints on every change of the bounds comes to rest.
    if (QRectF frame = m_owner->bounds(); !isNear(frame.height(), wanted->height(), roundingError)) {
        frame.setHeight(wanted->height());
        m_owner->setBounds(frame);
    }
    if (m_owner && !isNear(m_owner->bounds().top(), wanted->top(), roundingError)) {
        QRectF frame = m_owner->bounds();
        frame.moveTop(wanted->top());
        m_owner->setBounds(frame);
    }
}

// Writes the scaled fonts into `textStorage` and returns their factor, doing as little as the last
// fit allows. A text equal to the last result returns at once. One that differs only in color,
// say, keeps the factor without a search. Otherwise the factor is searched for anew.
double QZSlideElementText::resizeToFit(AttributedText &textStorage, const TextContainer &textContainer,
                                       double tolerance, bool)
{
    if (m_isFitting)
        return latestScaleFactor(textStorage);

    constexpr double sizeTolerance = 1e-4;
    const QSizeF size = textContainer.size;
    const bool isSameBox = !m_needsTextLayout && m_latestFit && m_latestFit->isAllCaps == isAllCaps()
                           && isNear(m_latestFit->containerSize.width(), size.width(), sizeTolerance)
                           && isNear(m_latestFit->containerSize.height(), size.height(), sizeTolerance);
    if (isSameBox && textStorage == m_latestFit->fittedText)
        return m_latestFit->factor;

    const AttributedText unscaledText = originalCopy(textStorage);
    AttributedText fittedText = unscaledText;
    const bool isFactorKnown = isSameBox && hasSameLayout(unscaledText, m_latestFit->unscaledText);
    if (isFactorKnown) {
        scaleFontSizeFromOriginal(fittedText, m_latestFit->factor);
        // The text already has the right sizes, as after recoloring a fitted text. It is
        // remembered for the quick test above, and the delegate is not told, since nothing
        // changes.
        if (fittedText == textStorage) {
            m_latestFit->fittedText = textStorage;
            return m_latestFit->factor;
        }
    }

    // From here on, calls that come back through the delegate get the factor of the text as it
    // stands.
    const QScopedValueRollback fitting(m_isFitting, true);
    m_needsTextLayout = false;
    if (m_delegate)
        m_delegate->slideElementTextWillResizeToFit(*this);
    if (!isFactorKnown) {
        // The fitted text is left empty at first and filled in below, once the fonts have been
        // scaled by the factor found.
        m_latestFit = Fit{size, isAllCaps(), unscaledText, searchScaleFactor(unscaledText, size, tolerance), {}};
        scaleFontSizeFromOriginal(fittedText, m_latestFit->factor);
    }
    textStorage = m_latestFit->fittedText = fittedText;
    if (m_delegate)
        m_delegate->slideElementTextDidResizeToFit(*this);
    return m_latestFit->factor;
}

double QZSlideElementText::searchScaleFactor(const AttributedText &unscaledText, QSizeF containerSize,
                                             double tolerance) const
{
    // The trials use a layout manager of their own, so they leave the box's manager as it was.
    QZLayoutManager layoutManager = newLayoutManager();
    TextContainer container = textContainer(layoutManager);
    container.size = containerSize;
    const TextFitProblem problem{containerSize.height(), completeBoundingRect(unscaledText).height(),
                                 int(unscaledText.runs().size()), tolerance};
    return fittingScaleFactor(problem, [&](double factor) {
        // Each trial scales the original sizes, so rounding does not add up from one to the next.
        // A factor fits when the laid-out range covers the whole text: if 14 of 20 characters find
        // room, it is too large.
        AttributedText text = unscaledText;
        scaleFontSizeFromOriginal(text, factor);
        return layoutManager.layout(text, container).laidOutRange() == text.fullRange();
    });
}

QZLayoutManager QZSlideElementText::newLayoutManager() const
{
    QZLayoutManager layoutManager;
    layoutManager.setUseAllCaps(isAllCaps());
    return layoutManager;
}

// Returns the manager's own container by reference. Callers copy it before they set a size, so the
// size is not kept in the manager.
TextContainer &QZSlideElementText::textContainer(QZLayoutManager &layoutManager) const
{
    layoutManager.textContainer().wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    return layoutManager.textContainer();
}

QPointF QZSlideElementText::textContainerOrigin() const
{
    return box().topLeft();
}

AttributedText &QZSlideElementText::textToDraw(EaselElementDrawingHints hints)
{
    using enum EaselElementDrawingHint;
    // The prompt is only for an empty text element on the canvas: not for a renderer, an open
    // editor or static content.
    if (!m_textStorage.isEmpty() || !m_owner || !m_owner->isTextElement()
        || hints.testAnyFlags(forRenderer | isBeingEdited | staticContent))
        return m_textStorage;
    if (m_placeholder.isEmpty())
        m_placeholder = AttributedText(QStringLiteral("Double-click to edit"), m_placeholderAttributes);
    // Returned by reference, because a fit writes the scaled fonts into the text it is given.
    return m_placeholder;
}

void QZSlideElementText::draw(DrawingContext &context, EaselElementDrawingHints hints)
{
    AttributedText &text = textToDraw(hints);
    // Fitting nothing would only make the box forget the placeholder's fit, and announce a new factor.
    if (text.isEmpty())
        return;
    const Placement placement = layOut(box(), true, text, true, false);
    // Read again after the layout, since a fit may have led the host to move or resize the
    // element.
    const QRectF box = this->box();
    const TextLayout layout = placement.layout.withHeight(box.height());
    if (layout.isEmpty())
        return;

    const QPointF origin(box.left(), placement.usedRect.top());
    const DrawingContext::SavedState saved(context);
    // Both passes go into one layer, so that the shadow is cast once by the finished letters and
    // not by each pass.
    m_shadow->draw(context);
    const DrawingContext::Layer layer{.bounds = layout.paintedRect().translated(origin),
                                      .shadowReuse = {&m_shadowCache, layout.contentKey()}};
    context.drawLayer(layer, [&](DrawingContext &glyphs) {
        // The second pass covers the inner half of the stroke, which would otherwise thin the letters.
        layout.draw(glyphs, origin, TextLayout::Strokes::drawn);
        layout.draw(glyphs, origin, TextLayout::Strokes::omitted);
    });
}

// Zero stands for nothing to draw. The layout is asked to change neither `m_bounds` nor the owner,
// so taking a key leaves the stored rectangle alone.
size_t QZSlideElementText::drawingKey(EaselElementDrawingHints hints)
{
    AttributedText &text = textToDraw(hints);
    if (text.isEmpty())
        return 0;
    const QRectF box = this->box();
    const Placement placement = layOut(box, true, text, false, false);
    // A layout stays the same object for as long as its text, width and capitals do.
    const TextLayout layout = placement.layout.withHeight(box.height());
    if (layout.isEmpty())
        return 0;
    // The layout does not know its place on the page, so left edge and top are added: a moved text
    // gets a new key from the same layout.
    return qHashMulti(layout.contentKey(), box.left(), placement.usedRect.top(), m_shadow->drawingKey());
}

QRectF QZSlideElementText::drawingBoundsNoShadow(bool rotated) const
{
    // The rectangle is the one from the last layout. Rotated, it becomes the upright rectangle
    // that encloses the turned one.
    return rotated && m_owner ? m_owner->rotationTransform().mapRect(m_bounds) : m_bounds;
}

QRectF QZSlideElementText::drawingBounds(bool rotated) const
{
    const QRectF glyphs = drawingBoundsNoShadow(rotated);
    // Without a shadow the glyphs are united with themselves, which changes nothing.
    return united(glyphs, m_shadow->shadowBounds(glyphs, 0).value_or(glyphs));
}

QRectF QZSlideElementText::renderBounds() const
{
    // The rectangle stays unrotated here, so the shadow's direction is turned by the owner's
    // offset instead.
    const double angleOffset = m_owner ? m_owner->renderShadowAngleOffset() : 0;
    return unitedSkippingZero(m_bounds, m_shadow->shadowBounds(m_bounds, angleOffset).value_or(QRectF()));
}

double QZSlideElementText::maxStrokeWidth(TextRange range) const
{
    double widest = 0;
    for (const AttributedText::Run &run : m_textStorage.runs()) {
        if (!range.intersected(run.range).isEmpty())
            widest = std::max(widest, std::abs(run.attributes.strokeWidth.value_or(0)));
    }
    return widest;
}

QRectF QZSlideElementText::pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const
{
    return m_owner ? m_owner->pathBoundsWithStrokeAndFeather(drawingBounds, rotated) : QRectF();
}

} // namespace qz
