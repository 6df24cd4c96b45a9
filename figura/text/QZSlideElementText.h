#pragma once

#include <easel/element/EaselElementDrawingHint.h>
#include <figura/Export.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/text/QZSlideElementTextDelegate.h>
#include <figura/text/QZSlideElementTextParent.h>
#include <outside/sundry/QZLayoutManager.h>
#include <platform/drawing/ImageCache.h>

#include <QObject>

namespace qz {

/// How close the font scale that fits a text to its box comes to the largest one that would.
inline constexpr double defaultFitTolerance = 0.01;

enum class QZVerticalTextAlignment { top, middle, bottom };

enum class QZTextScaleBehavior {
    none,            ///< Text and box keep their sizes; the lines that do not fit are left out.
    fitHeightToText, ///< The box follows the text's height whenever usedRect() is told to update the owner.
    shrinkToFit,     ///< All fonts are scaled down by one factor, never up, until the text fits.
};

FIGURA_EXPORT std::optional<QZVerticalTextAlignment> verticalTextAlignmentFromRawValue(int rawValue);
FIGURA_EXPORT std::optional<QZTextScaleBehavior> textScaleBehaviorFromRawValue(int rawValue);

/// The text box of a slide element: its rich text, how that is placed and fitted, and a shadow of its own.
///
/// Undo steps go, unnamed, to the owner's undo manager. What the layout changes is no edit and registers none.
class FIGURA_EXPORT QZSlideElementText : public QObject, public QZGraphicShadowParent
{
    Q_OBJECT
    Q_PROPERTY(bool isAllCaps READ isAllCaps WRITE setIsAllCaps NOTIFY isAllCapsChanged)
    Q_PROPERTY(qz::QZVerticalTextAlignment verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY
                   verticalAlignmentChanged)
    Q_PROPERTY(
        qz::QZTextScaleBehavior scaleBehavior READ scaleBehavior WRITE setScaleBehavior NOTIFY scaleBehaviorChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicShadow> shadow READ shadow WRITE setShadow NOTIFY shadowChanged)
    Q_PROPERTY(qz::AttributedText textStorage READ textStorage WRITE setTextStorage)
    Q_PROPERTY(qz::AttributedText textStorageOriginalCopy READ textStorageOriginalCopy WRITE setTextStorageContents
                   NOTIFY textStorageContentsChanged)
    Q_PROPERTY(
        qz::TextAttributes placeholderTextAttributes READ placeholderTextAttributes WRITE setPlaceholderTextAttributes)
    Q_PROPERTY(QFont originalFont READ originalFont WRITE setOriginalFont)
    Q_PROPERTY(bool needsTextLayout READ needsTextLayout WRITE setNeedsTextLayout)
    Q_PROPERTY(bool isStrokeEnabled READ isStrokeEnabled)
    Q_PROPERTY(qz::TextRange fullTextRange READ fullTextRange)
    Q_PROPERTY(QRectF bounds READ bounds WRITE setBounds)
    Q_PROPERTY(QRectF renderBounds READ renderBounds)
    Q_PROPERTY(QPointF textContainerOrigin READ textContainerOrigin)
    Q_PROPERTY(double rotation READ rotation)

public:
    /// Posted with the text box as sender when a shrink-to-fit layout arrives at a new factor.
    static inline const QString textDidScaleNotification = QStringLiteral("QZSlideElementTextDidScale");

    explicit QZSlideElementText(QZSlideElementTextParent *owner = nullptr);
    ~QZSlideElementText() override;

    /// Everything but the delegate. The copy answers to this box's owner until another takes it.
    virtual std::shared_ptr<QZSlideElementText> copy() const;

    QZSlideElementTextParent *owner() const { return m_owner; }
    void setOwner(QZSlideElementTextParent *owner) { m_owner = owner; }
    QZSlideElementTextDelegate *delegate() const { return m_delegate; }
    void setDelegate(QZSlideElementTextDelegate *delegate) { m_delegate = delegate; }

    UndoManager *undoManager() const override;
    double rotation() const override;
    virtual QStringList observablePropertyKeys() const;

    /// Shows capitals; the stored characters stay as they are.
    virtual bool isAllCaps() const { return m_isAllCaps; }
    void setIsAllCaps(bool isAllCaps);
    virtual QZVerticalTextAlignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(QZVerticalTextAlignment alignment);
    virtual QZTextScaleBehavior scaleBehavior() const { return m_scaleBehavior; }
    /// Also gives every font its unscaled size back.
    void setScaleBehavior(QZTextScaleBehavior behavior);

    /// Never null: the setter ignores null. It makes this box the owner of the shadow and registers no undo.
    const std::shared_ptr<QZGraphicShadow> &shadow() const { return m_shadow; }
    void setShadow(std::shared_ptr<QZGraphicShadow> shadow);

    /// @name Contents
    ///@{
    /// The text with its fonts as last fitted. Changing it directly registers no undo and signals nothing.
    AttributedText &textStorage() { return m_textStorage; }
    const AttributedText &textStorage() const { return m_textStorage; }
    void setTextStorage(const AttributedText &text) { m_textStorage = text; }
    /// Replaces the text, with undo.
    void setTextStorageContents(AttributedText text);
    /// Makes the edits of the text in turn, as one change with undo, and lays it out as usedRect() does. Given the
    /// measures of the edited text as an editor lays it out, a box that follows its text's height takes its size and
    /// bounds from those, and lays out what the edits changed only once its lines are drawn or the editing ends.
    void editTextStorage(const QList<TextEdit> &edits, const std::optional<TextMeasures> &measures = std::nullopt);
    /// Lays out what edits changed that measures stood in for, once their editor has gone.
    void layOutEdits();
    /// Readies the text for an edit of @p range, as the caret comes there: an edit far from those before it would
    /// otherwise lay them out itself, and then copy all of a long text that their layout shares.
    void prepareEditOf(TextRange range);
    /// The text with its fonts unscaled.
    AttributedText textStorageOriginalCopy() const;
    TextRange fullTextRange() const { return m_textStorage.fullRange(); }

    /// They stand for the text while it is empty. Setting them directly registers no undo.
    const TextAttributes &placeholderTextAttributes() const { return m_placeholderAttributes; }
    void setPlaceholderTextAttributes(const TextAttributes &attributes);
    ///@}

    /// @name Attributes
    /// The queries answer from the placeholder attributes while the text is empty. The changes apply to both, with
    /// undo.
    ///@{
    /// Of the first character of the range, or of the text.
    TextAttributes textAttributes(std::optional<TextRange> range = std::nullopt) const;
    void addTextAttributes(const TextAttributes &attributes, std::optional<TextRange> range = std::nullopt);
    void removeTextAttributes(TextAttributeKeys keys);
    /// Whether the first character has a stroke.
    bool isStrokeEnabled() const;

    /// Of the first paragraph.
    ParagraphStyle paragraphStyle() const;
    /// Calls `change` for the placeholder's style, then for each stretch of one style in the text.
    void modifyParagraphStyle(const std::function<ParagraphStyle(ParagraphStyle)> &change);

    /// The unscaled font that the whole text has, or else the placeholder's.
    QFont originalFont() const;
    void setOriginalFont(const QFont &font);
    ///@}

    /// @name Layout
    /// `discardCalculatedFonts` has no effect.
    ///@{
    /// Lays the text out in `baseRect`, by default the owner's box, and stores bounds(). Returns the rectangle that the
    /// lines take, or the base rectangle, with nothing stored, if there are none. An empty text element lays out the
    /// placeholder that the canvas shows in its place. Drawing never updates the owner, so a host calls this once what
    /// the text shows changes.
    QRectF usedRect(std::optional<QRectF> baseRect, bool verticallyAligned, bool updatingParentBounds = true,
                    bool discardCalculatedFonts = false);
    /// The same for any text, which is left with the fonts that a shrink-to-fit gave it.
    QRectF usedRect(std::optional<QRectF> baseRect, bool verticallyAligned, AttributedText &textStorage,
                    bool updatingBounds = true, bool updatingParentBounds = true, bool discardCalculatedFonts = false);
    /// Brings bounds() up to date and leaves the owner alone. False if no line is laid out.
    bool updateLayout();

    /// Scales the fonts of `textStorage` down until it fits, and returns the factor that it then has. Searches only if
    /// something that affects the layout has changed since the last search.
    double resizeToFit(AttributedText &textStorage, const TextContainer &textContainer,
                       double tolerance = defaultFitTolerance, bool discardCalculatedFonts = false);
    /// Setting it forces the next resizeToFit() to search, which clears it.
    bool needsTextLayout() const { return m_needsTextLayout; }
    void setNeedsTextLayout(bool needsTextLayout) { m_needsTextLayout = needsTextLayout; }

    virtual QZLayoutManager newLayoutManager() const;
    /// The manager's container, set to wrap at words. It keeps its size.
    virtual TextContainer &textContainer(QZLayoutManager &layoutManager) const;
    QPointF textContainerOrigin() const;
    ///@}

    /// @name Drawing
    /// The rectangles rest on bounds() as the last layout left it.
    ///@{
    /// Lays out and draws, in the owner's unrotated coordinates. An empty text element shows a prompt on the canvas.
    virtual void draw(DrawingContext &context, EaselElementDrawingHints hints);
    /// Differs whenever draw() would paint otherwise with the same hints, for the owner's outline and rotation as they
    /// are: it takes in the text, its attributes and everything its layout follows. Lays the text out as drawing does,
    /// but leaves the owner's frame and the stored bounds as they are.
    size_t drawingKey(EaselElementDrawingHints hints);

    /// What the laid-out glyphs cover.
    QRectF bounds() const override { return m_bounds; }
    void setBounds(const QRectF &bounds);
    virtual QRectF drawingBoundsNoShadow(bool rotated) const;
    virtual QRectF drawingBounds(bool rotated) const;
    /// Unrotated, with the shadow where it falls when the owner is drawn upright.
    virtual QRectF renderBounds() const;
    /// The largest stroke width attribute in the range, without its sign.
    virtual double maxStrokeWidth(TextRange range) const;
    QRectF pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const override;
    ///@}

Q_SIGNALS:
    void isAllCapsChanged();
    void verticalAlignmentChanged();
    void scaleBehaviorChanged();
    void shadowChanged();
    /// After setTextStorageContents(), and so after every undoable change of the text.
    void textStorageContentsChanged();

private:
    struct Placement
    {
        TextLayout layout;
        QRectF usedRect;
        /// Whether any line is laid out, which the layout tells unless measures stood in for it.
        bool hasLines = false;
    };
    /// What the edits of the text since its layout last had it left as it was at either end, for the text of
    /// `revision`, which they made of `base`.
    struct Unlaid
    {
        AttributedText base;
        SharedEnds shared;
        quint64 revision;
    };
    /// Measures that stand in for the layout of the text of `revision`.
    struct Measured
    {
        TextMeasures measures;
        quint64 revision;
    };
    /// The last search for a scale factor: what it was for and what came of it.
    struct Fit
    {
        QSizeF containerSize;
        bool isAllCaps;
        AttributedText unscaledText;
        double factor;
        AttributedText fittedText;
    };

    void replacePlaceholderAttributes(const TextAttributes &attributes);

    QRectF box() const;
    /// Only @p needsLayout asks for the layout itself, where measures stand in for it.
    Placement layOut(const QRectF &box, bool verticallyAligned, AttributedText &text, bool updatingBounds,
                     bool updatingParentBounds, bool needsLayout = true);
    const TextMeasures *measuresFor(const AttributedText &text, const TextContainer &container) const;
    TextLayout layoutOf(const AttributedText &text, const TextContainer &container);
    /// How much of the text that @p unlaid left as it was, now of @p length, the @p edits leave to lay out, and what
    /// they share with its base at either end.
    static int unlaidAfter(const Unlaid &unlaid, int length, const QList<TextEdit> &edits, SharedEnds &shared);
    /// Begins a spare copy of the text's string, for a long text that edits go on changing.
    void prepareSpare();
    void followText(const QRectF &usedRect);
    double searchScaleFactor(const AttributedText &unscaledText, QSizeF containerSize, double tolerance) const;
    AttributedText &textToDraw(EaselElementDrawingHints hints);

    Weak<QZSlideElementTextParent> m_owner;
    Weak<QZSlideElementTextDelegate> m_delegate;
    std::shared_ptr<QZGraphicShadow> m_shadow;
    AttributedText m_textStorage;
    TextAttributes m_placeholderAttributes;
    QZVerticalTextAlignment m_verticalAlignment = QZVerticalTextAlignment::middle;
    QZTextScaleBehavior m_scaleBehavior = QZTextScaleBehavior::none;
    bool m_isAllCaps = false;
    bool m_needsTextLayout = true;
    bool m_isFitting = false;
    QRectF m_bounds;

    QZLayoutManager m_layoutManager;
    AttributedText m_placeholder; ///< Kept between drawings so that it is fitted once.
    std::optional<Fit> m_latestFit;
    std::optional<double> m_lastScaleFactor;
    std::optional<Unlaid> m_unlaid;
    std::optional<Measured> m_measured;
    /// The measures of an editor's layout of the text, while the edits that they go with are made.
    const TextMeasures *m_editorMeasures = nullptr;
    /// Made once the text's layout shares its string, for the next edit to take: that edit would otherwise copy a
    /// long text itself.
    SpareCopy m_spare;
    bool m_isSparing = true; ///< Whether a layout after edits readies a spare copy of the text.
    ImageCache m_shadowCache;
};

} // namespace qz
