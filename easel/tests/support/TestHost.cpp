/*
 * Implements a document that tests can steer and inspect while they drive the canvas. A delegate
 * call first goes through record(), which logs its name and overwrites the last reported element
 * or point, and only then changes the element or guideline lists as asked. Answers such as menus,
 * the text view and path closing depend on public switches, so a test sets those first and reads
 * the log afterwards. Selection writes bypass the log and are counted instead.
 */
#include <easel/tests/support/TestElement.h>
#include <easel/tests/support/TestHost.h>

namespace qz::test {

// A missing element or point leaves the earlier report in place: after removeElement(a) and then
// dismissPopovers(), reportedElement is still a.
void TestHost::record(const char *call, const EaselElementPtr &element, std::optional<QPointF> point)
{
    calls.append(call);
    if (element)
        reportedElement = element;
    if (point)
        reportedPoint = point;
}

QMenu *TestHost::offerMenu(const char *call, const EaselElementPtr &element, std::optional<QPointF> point)
{
    record(call, element, point);
    // One menu serves all offers. Without clearing, entries of earlier calls would pile up; with
    // it, a pointer kept from an earlier offer now shows the new call's name.
    menu.clear();
    menu.addAction(call);
    // The request is logged and the menu filled even when the answer is null.
    return offersMenus ? &menu : nullptr;
}

QMenu *TestHost::contextMenuForElement(const EaselElementPtr &element, std::optional<QPointF> at)
{
    return offerMenu(__func__, element, at);
}

QMenu *TestHost::contextMenuForGuidelines(const EaselRulerGuidelinePtr &, const EaselRulerGuidelinePtr &)
{
    return offerMenu(__func__);
}

QMenu *TestHost::contextMenuForControlPoint(const EaselControlPoint &)
{
    return offerMenu(__func__);
}

QMenu *TestHost::penToolContextMenu()
{
    return offerMenu(__func__);
}

QMenu *TestHost::contextMenu(std::optional<QPointF> at)
{
    return offerMenu(__func__, {}, at);
}

void TestHost::removeElement(const EaselElementPtr &element)
{
    record(__func__, element);
    elements.removeAll(element);
}

void TestHost::removeElements(const EaselElementList &removed)
{
    record(__func__);
    // The lambda holds its own copy of the list, so a caller may pass `elements` itself without
    // the searched list changing during the removal.
    elements.removeIf([removed](const EaselElementPtr &element) { return removed.contains(element); });
}

TextView *TestHost::textEditingView(const EaselElementPtr &element)
{
    record(__func__, element);
    // The element must not be null here, although record() would accept that.
    textView.setFrame(element->bounds());
    return editsText ? &textView : nullptr;
}

void TestHost::textEditingDidEnd(const EaselElementPtr &element)
{
    record(__func__, element);
}

EaselElementPtr TestHost::createElement(QPointF at)
{
    record(__func__, {}, at);
    // The default element has a rectangle whose two corners are the same point, so its size is
    // zero. A makeElement that returns null lists nothing, and the canvas gets the null.
    const EaselElementPtr element = makeElement ? makeElement(at) : std::make_shared<TestElement>(QRectF(at, at));
    if (element)
        elements.prepend(element);
    return element;
}

std::shared_ptr<QZCustomScaleEditor>
TestHost::customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &target)
{
    record(__func__, target);
    const auto editor = std::make_shared<QZCustomScaleEditor>(target);
    elements.prepend(editor);
    return editor;
}

void TestHost::customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &target)
{
    record(__func__, target);
    // Takes out every scale editor in the list, whichever target is named.
    elements.removeIf(
        [](const EaselElementPtr &element) { return dynamic_cast<QZCustomScaleEditor *>(element.get()); });
}

bool TestHost::shouldClosePath(const EaselElementPtr &element, QZQuitPenToolEventType quitEvent)
{
    record(__func__, element);
    reportedQuitEvent = quitEvent;
    return closesPaths;
}

void TestHost::penToolElementDidFinish(const EaselElementPtr &element)
{
    record(__func__, element);
}

void TestHost::addElement(const EaselElementPtr &element)
{
    record(__func__, element);
    elements.prepend(element);
}

QList<int> TestHost::duplicateElements(const EaselElementList &originals)
{
    record(__func__);
    QList<int> indexes;
    // Loops over a copy, because `originals` may be `elements` itself, which append() changes
    // during the loop. With three elements listed, two originals give the indexes 3 and 4.
    for (const EaselElementPtr &original : EaselElementList(originals)) {
        indexes.append(int(elements.size()));
        elements.append(original->copy());
    }
    return indexes;
}

EaselRulerGuidelinePtr TestHost::createRulerGuideline(QZRulerGuidelineOrientation orientation, double location)
{
    record(__func__);
    return guidelines.emplace_back(std::make_shared<TestGuideline>(orientation, location));
}

void TestHost::removeRulerGuideline(const EaselRulerGuidelinePtr &guideline)
{
    record(__func__);
    guidelines.removeAll(guideline);
}

void TestHost::editingModeDidChange()
{
    record(__func__);
}

void TestHost::interactiveElementMouseDown(const EaselElementPtr &element, QPointF at, const QMouseEvent &, QWidget *)
{
    record(__func__, element, at);
}

void TestHost::dismissPopovers()
{
    record(__func__);
}

void TestHost::setSelectedIndexes(const QList<int> &indexes)
{
    // Counts a write even when the indexes stay the same.
    ++selectionWrites;
    selection = indexes;
}

} // namespace qz::test
