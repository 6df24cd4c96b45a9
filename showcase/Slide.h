#pragma once

#include <easel/guides/EaselRulerGuideline.h>
#include <figura/text/QZSlideElement.h>
#include <figura/text/QZSlideElementParent.h>
#include <platform/UndoManager.h>

namespace qz::showcase {

using SlideElementPtr = std::shared_ptr<QZSlideElement>;
using SlideElements = QList<SlideElementPtr>;

/// Each copy has a new identity.
SlideElements copiesOf(const SlideElements &elements);

/// The elements and guides of one slide, and their undo history. It knows nothing of the canvas.
///
/// Every edit registers its own inverse. Naming the step is left to the caller, who knows what the user asked for.
class Slide : public QObject, public QZSlideElementParent
{
    Q_OBJECT

public:
    static constexpr QSizeF size{1920, 1080};

    struct Contents
    {
        SlideElements elements; ///< Front to back.
        EaselRulerGuidelineList guides;
    };

    const Contents &contents() const { return m_contents; }
    /// Clears the undo history.
    void reset(const Contents &contents);

    const SlideElements &elements() const { return m_contents.elements; }
    void setElements(const SlideElements &elements);
    /// Adds the elements, or moves those that the slide has already.
    void putInFront(const SlideElements &elements);
    void putAtBack(const SlideElements &elements);
    void remove(const SlideElements &elements);

    const EaselRulerGuidelineList &guides() const { return m_contents.guides; }
    void setGuides(const EaselRulerGuidelineList &guides);

    /// An element does not make its lock undoable by itself.
    void setLocked(const SlideElementPtr &element, bool locked);
    /// Also fits the element to its new text.
    void setText(const SlideElementPtr &element, const AttributedText &text);
    /// The same for the text that @p edits make of the element's, in turn; @p measures, where given, are those of that
    /// text as an editor lays it out.
    void editText(const SlideElementPtr &element, const QList<TextEdit> &edits,
                  const std::optional<TextMeasures> &measures = std::nullopt);
    /// Registers the inverse of an edit that gave @p element its text while undo was disabled, and had it hold
    /// @p old before.
    void registerTextUndo(const SlideElementPtr &element, const AttributedText &old);

    UndoManager *undoManager() const { return m_undoManager; }
    UndoManager *documentUndoManager() const override { return m_undoManager; }

Q_SIGNALS:
    void aboutToReset();
    void didReset();
    void elementsChanged();
    void guidesChanged();
    void lockChanged(const qz::showcase::SlideElementPtr &element);

private:
    SlideElements without(const SlideElements &elements) const;

    Contents m_contents;
    UndoManager *m_undoManager = new UndoManager(this);
};

} // namespace qz::showcase
