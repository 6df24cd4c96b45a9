#pragma once

#include <figura/element/QZGraphicElement.h>
#include <figura/text/QZDynamicSlideElement.h>
#include <figura/text/QZSlideElementText.h>

namespace qz {

/// A graphic element with a text box.
///
/// Its message is the graphic element's: the text and the flags are not stored, and register no undo. A subclass uses
/// the factories with its own class as template argument.
class FIGURA_EXPORT QZSlideElement : public QZGraphicElement,
                                     public QZSlideElementTextParent,
                                     public QZDynamicSlideElement
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<qz::QZSlideElementText> text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isTemplateElement READ isTemplateElement WRITE setIsTemplateElement)
    Q_PROPERTY(bool isHidden READ isHidden WRITE setIsHidden NOTIFY isHiddenChanged)
    Q_PROPERTY(bool isFromTemplate READ isFromTemplate WRITE setIsFromTemplate NOTIFY isFromTemplateChanged)
    Q_PROPERTY(bool isTextElement READ isTextElement WRITE setIsTextElement NOTIFY isTextElementChanged)
    Q_PROPERTY(uint maxClickCount READ maxClickCount WRITE setMaxClickCount)
    Q_PROPERTY(qz::QZDynamicPropertyList dynamicProperties READ dynamicProperties WRITE setDynamicProperties)
    Q_PROPERTY(QRectF renderBounds READ renderBounds)

public:
    explicit QZSlideElement(const Setup &setup);

    /// The graphic element's factories, making a slide element unless told otherwise.
    ///@{
    template<typename Element = QZSlideElement, typename... Arguments>
    static std::shared_ptr<Element> create(Arguments &&...arguments)
    {
        return QZGraphicElement::create<Element>(std::forward<Arguments>(arguments)...);
    }
    template<typename Element = QZSlideElement>
    static std::shared_ptr<Element> create(QZShapeType shapeType, const QRectF &bounds,
                                           QZGraphicElementParent *owner = nullptr)
    {
        return QZGraphicElement::create<Element>(shapeType, bounds, owner);
    }
    template<typename Element = QZSlideElement>
    static std::shared_ptr<Element> fromProtoData(const wire::Graphics_Element &message)
    {
        return QZGraphicElement::fromProtoData<Element>(message);
    }
    template<typename Element = QZSlideElement>
    static std::shared_ptr<Element> fromPasteboardPropertyList(const QVariant &propertyList, const QString &type)
    {
        return QZGraphicElement::fromPasteboardPropertyList<Element>(propertyList, type);
    }
    template<typename Element = QZSlideElement>
    static std::shared_ptr<Element> fromMimeData(const QMimeData *data)
    {
        return QZGraphicElement::fromMimeData<Element>(data);
    }
    ///@}

    /// A rectangle without fill, stroke or owner, whose height follows its text.
    template<typename Element = QZSlideElement>
    static std::shared_ptr<Element> createTextElement(const QRectF &bounds)
    {
        auto element = create<Element>(QZShapeType::rectangle, bounds);
        static_cast<QZSlideElement &>(*element).becomeTextElement();
        return element;
    }

    /// For a host's own use. A slide element itself travels under the graphic element's type.
    static QString pasteboardType();

    /// Always a QZSlideElement. It is neither hidden nor a template element, and has no dynamic properties.
    std::shared_ptr<EaselElement> copy() const override;
    void copyProperties(const QZGraphicElement &fromElement) override;
    QStringList observablePropertyKeys() const override;

    /// Never null: the setter ignores null. It makes this element the owner of the box and registers no undo.
    const std::shared_ptr<QZSlideElementText> &text() const { return m_text; }
    void setText(std::shared_ptr<QZSlideElementText> text);

    /// An empty text element shows a prompt on the canvas.
    bool isTextElement() const override { return m_isTextElement; }
    void setIsTextElement(bool isTextElement);

    /// @name Stored for the host, which gives them their meaning
    ///@{
    bool isTemplateElement() const { return m_isTemplateElement; }
    void setIsTemplateElement(bool isTemplateElement) { m_isTemplateElement = isTemplateElement; }
    bool isHidden() const { return m_isHidden; }
    void setIsHidden(bool isHidden);
    bool isFromTemplate() const { return m_isFromTemplate; }
    void setIsFromTemplate(bool isFromTemplate);
    uint maxClickCount() const { return m_maxClickCount; }
    void setMaxClickCount(uint count) { m_maxClickCount = count; }
    QZDynamicPropertyList dynamicProperties() const override { return m_dynamicProperties; }
    void setDynamicProperties(const QZDynamicPropertyList &properties) override { m_dynamicProperties = properties; }
    ///@}

    /// @name Hooks for a host's subclass; here they do nothing
    ///@{
    virtual void refactor(const QZSlideElement & /*usingElement*/) {}
    virtual void calculateMaxClickCount() {}
    virtual void setBulletState(int /*state*/) {}
    void prepareDynamicElement() override {}
    void updateDynamicElement() override {}
    void stopLiveUpdates() override {}
    ///@}

    QZSelectionHandleTypes enabledSelectionHandles() const override;

    /// @name Measuring and rendering
    /// The rectangles take in the text as it would be drawn now.
    ///@{
    QRectF drawingBounds(bool rotated) const override;
    /// The outline counts only with a fill or a stroke, so this may be the zero rectangle.
    QRectF drawingBoundsNoShadow(bool rotated) const override;
    /// Takes in the text or prompt that is drawn, laid out as drawing lays it out. None for a subclass, or for a text
    /// box of a subclass.
    std::optional<size_t> drawingRevision() const override;
    /// Holds all that render() draws.
    virtual QRectF renderBounds() const;
    /// What turns a shadow's direction on the page into its direction in an upright rendering.
    double renderShadowAngleOffset() const override;
    /// Draws the element upright and at its own size, whatever `size` is, with the origin of renderBounds() at the
    /// context's.
    virtual void render(DrawingContext &context, QSizeF size, EaselElementDrawingHints hints);
    ///@}

    /// Scales position and size by the ratio of the two sizes, without undo. Fonts are left to a subclass.
    virtual void resize(QSizeF toSize, QSizeF fromSize, bool shouldScaleFontSizes);

    /// Makes the whole text invisible; it keeps its layout. Registers no undo.
    virtual void resetBulletPoints();
    /// Leaves of each click range only its underline. Characters that reach below the baseline are overwritten, for
    /// good, by ones that do not. Registers no undo.
    virtual void resetUnderlineWords();

    UndoManager *undoManager() const override { return QZGraphicElement::undoManager(); }
    double rotation() const override { return QZGraphicElement::rotation(); }
    QTransform rotationTransform() const override { return QZGraphicElement::rotationTransform(); }
    QRectF bounds() const override { return QZGraphicElement::bounds(); }
    void setBounds(const QRectF &bounds) override { QZGraphicElement::setBounds(bounds); }
    QRectF pathBounds(bool rotated) const override { return QZGraphicElement::pathBounds(rotated); }
    QRectF pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const override
    {
        return QZGraphicElement::pathBoundsWithStrokeAndFeather(drawingBounds, rotated);
    }

Q_SIGNALS:
    void textChanged();
    void isHiddenChanged();
    void isFromTemplateChanged();
    void isTextElementChanged();

protected:
    void commonInit() override;
    void drawAfterShadow(DrawingContext &context, const QPainterPath &path, QWidget *view,
                         EaselElementDrawingHints hints) override;

    /// The words that resetUnderlineWords() hides.
    void setClickRanges(const QList<TextRange> &ranges) { m_clickRanges = ranges; }

private:
    void becomeTextElement();
    bool showsOutline() const;
    bool layOutText() const;

    std::shared_ptr<QZSlideElementText> m_text;
    QZDynamicPropertyList m_dynamicProperties;
    QList<TextRange> m_clickRanges;
    uint m_maxClickCount = 1;
    bool m_isTemplateElement = false;
    bool m_isHidden = false;
    bool m_isFromTemplate = false;
    bool m_isTextElement = false;
};

} // namespace qz
