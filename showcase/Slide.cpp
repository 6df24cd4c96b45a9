/*
 * Changes the contents of a slide so that each edit can be undone and is announced. The list
 * operations all go through setElements(), which drops changes that change nothing, records the
 * old list and emits a signal. Text takes another path: the old text is registered first, and then
 * the box is changed with undo registration switched off.
 */
#include <showcase/Slide.h>

namespace qz::showcase {

SlideElements copiesOf(const SlideElements &elements)
{
    SlideElements copies;
    for (const SlideElementPtr &element : elements)
        copies.append(std::dynamic_pointer_cast<QZSlideElement>(element->copy()));
    return copies;
}

void Slide::reset(const Contents &contents)
{
    Q_EMIT aboutToReset();
    setElements(contents.elements);
    setGuides(contents.guides);
    // Has to follow the two setters, since they record undo steps of their own.
    m_undoManager->removeAllActions();
    Q_EMIT didReset();
}

void Slide::setElements(const SlideElements &elements)
{
    // Compares pointers, not what the elements hold, so an edit inside an element does not count
    // as a change here.
    if (elements == m_contents.elements)
        return;
    // The owner is how an element finds the undo manager.
    for (const SlideElementPtr &element : elements)
        element->setOwner(this);
    // The old list becomes the argument of the inverse call, so an undo runs through this method
    // too and emits the same signal.
    recordUndo(this, &Slide::setElements, std::exchange(m_contents.elements, elements));
    Q_EMIT elementsChanged();
}

void Slide::putInFront(const SlideElements &elements)
{
    // Taking the elements out first avoids duplicates: with a, b, c on the slide, putting c in
    // front gives c, a, b.
    setElements(elements + without(elements));
}

void Slide::putAtBack(const SlideElements &elements)
{
    setElements(without(elements) + elements);
}

void Slide::remove(const SlideElements &elements)
{
    setElements(without(elements));
}

void Slide::setGuides(const EaselRulerGuidelineList &guides)
{
    if (guides == m_contents.guides)
        return;
    recordUndo(this, &Slide::setGuides, std::exchange(m_contents.guides, guides));
    Q_EMIT guidesChanged();
}

void Slide::setLocked(const SlideElementPtr &element, bool locked)
{
    // The old state is read before the change. Undoing calls setLocked() again, which registers
    // the way back.
    m_undoManager->registerUndo(this,
                                [element, old = element->locked()](Slide &slide) { slide.setLocked(element, old); });
    element->setLocked(locked);
    Q_EMIT lockChanged(element);
}

void Slide::setText(const SlideElementPtr &element, const AttributedText &text)
{
    QZSlideElementText &box = *element->text();
    registerTextUndo(element, box.textStorage());
    // Starts only after the inverse is registered, and keeps the changes to the box below from
    // adding undo steps.
    const UndoDisabler disabler(m_undoManager);
    box.setTextStorageContents(text);
    box.usedRect(std::nullopt, true);
}

void Slide::editText(const SlideElementPtr &element, const QList<TextEdit> &edits,
                     const std::optional<TextMeasures> &measures)
{
    QZSlideElementText &box = *element->text();
    // Held only while undo registers, since the edits change the text in place where nothing else shares it.
    if (m_undoManager->isUndoRegistrationEnabled())
        registerTextUndo(element, box.textStorage());
    const UndoDisabler disabler(m_undoManager);
    box.editTextStorage(edits, measures);
}

void Slide::registerTextUndo(const SlideElementPtr &element, const AttributedText &old)
{
    m_undoManager->registerUndo(this, [element, old](Slide &slide) { slide.setText(element, old); });
}

SlideElements Slide::without(const SlideElements &elements) const
{
    SlideElements rest = m_contents.elements;
    rest.removeIf([&](const SlideElementPtr &element) { return elements.contains(element); });
    return rest;
}

} // namespace qz::showcase
