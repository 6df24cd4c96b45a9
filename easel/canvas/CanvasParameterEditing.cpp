#include <easel/EaselBundle.h>
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasParameterEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/EaselElement.h>
#include <outside/sundry/Geometry.h>
#include <platform/UndoManager.h>
#include <platform/controls/Popover.h>
#include <platform/controls/Theme.h>

#include <QCoreApplication>
#include <QKeyEvent>

namespace qz {
namespace {

constexpr double boundsTolerance = 0.0001;
constexpr LocalizedText undoName{easelBundle, "UNDO_SET_NUMBER_OF_SIDES", "Set Number Of Sides"};

/// Stays open while the canvas is used, and passes it the keys that its own controls leave.
class ParameterPopover : public Popover
{
public:
    explicit ParameterPopover(EaselViewController &canvas)
        : Popover(Behavior::embedded, &canvas)
        , m_canvasView(canvas.canvasView())
    {}

protected:
    void keyPressEvent(QKeyEvent *event) override { forward(event); }
    void keyReleaseEvent(QKeyEvent *event) override { forward(event); }

private:
    void forward(QKeyEvent *event)
    {
        QCoreApplication::sendEvent(m_canvasView, event);
        // Coming from the canvas view, it has already been offered to all our ancestors.
        event->accept();
    }

    QWidget *m_canvasView;
};

/// What `element` holds of the parameter with the key of `parameter`, or `parameter` itself where it offers none.
EaselElementParameter held(const EaselElement &element, const EaselElementParameter &parameter)
{
    const QList<EaselElementParameter> current = element.popoverParameters();
    const auto found = std::ranges::find(current, parameter.key, &EaselElementParameter::key);
    return found == current.end() ? parameter : *found;
}

/// Whether the element has stored the value of `parameter`, or at least does not say otherwise.
bool isStored(const EaselElement &element, const EaselElementParameter &parameter)
{
    return held(element, parameter).value == parameter.value;
}

} // namespace

CanvasParameterEditing::CanvasParameterEditing(EaselViewController &canvas)
    : m_canvas(canvas)
{}

CanvasParameterEditing::~CanvasParameterEditing()
{
    // A field that loses the focus as it goes must not report to us any more.
    expireWeakReferences();
}

void CanvasParameterEditing::update()
{
    const EaselElementList selected = m_canvas.selectedElements();
    if (selected.size() != 1 || selected.first()->locked() || m_canvas.textEditingElement()) {
        hide();
        return;
    }
    const EaselElementPtr &element = selected.first();
    if (m_element && m_element->uuid() == element->uuid()
        && nearlyEqual(element->bounds(), m_referenceBounds, boundsTolerance))
        return;

    const bool wasShownForElement = m_element == element;
    hide();
    if (!wasShownForElement)
        show(element);
}

void CanvasParameterEditing::show(const EaselElementPtr &element)
{
    const QList<EaselElementParameter> parameters = element->popoverParameters();
    if (parameters.isEmpty())
        return;
    if (!m_popover) {
        m_content = std::make_unique<EaselParameterPopoverViewController>();
        m_content->setDelegate(this);
        QObject::connect(m_content.get(), &EaselParameterPopoverViewController::typingEnded, m_canvas.canvasView(),
                         qOverload<>(&QWidget::setFocus));
        m_popover = std::make_unique<ParameterPopover>(m_canvas);
        m_popover->setContent(m_content.get());
        applyDarkTheme(m_popover.get());
    }
    m_element = element;
    m_referenceBounds = element->bounds();
    m_content->setParameters(parameters);
    followElement();
}

void CanvasParameterEditing::followElement()
{
    if (!m_element)
        return;
    const QTransform toView = rotationTransform(*m_element) * m_canvas.scrollView()->documentToView();
    EaselDocumentView *view = m_canvas.canvasView();
    if (const auto anchor = intersection(toView.mapRect(m_element->bounds()), view->rect());
        anchor && isFinite(*anchor))
        m_popover->showRelativeTo(anchor->toAlignedRect(), view, Qt::BottomEdge);
    else
        m_popover->hide();
}

bool CanvasParameterEditing::hasFocus() const
{
    return m_popover->isAncestorOf(m_canvas.window()->focusWidget());
}

void CanvasParameterEditing::hide()
{
    if (!m_element)
        return;
    // First, because it commits what has been typed.
    if (hasFocus())
        m_canvas.canvasView()->setFocus();
    finishChange();
    m_element.reset();
    m_popover->hide();
    m_content->setParameters({});
}

void CanvasParameterEditing::parameterChanged(const EaselElementParameter &parameter, int value, bool isFinished)
{
    const EaselElementPtr element = m_element;
    if (!element)
        return;
    if (m_pendingChange && m_pendingChange->from.key != parameter.key)
        finishChange();
    // The popover's own copy is as old as its rows.
    const EaselElementParameter from = m_pendingChange ? m_pendingChange->from : held(*element, parameter);
    EaselElementParameter changed = parameter;
    changed.value = value;
    apply(element, changed);
    // A value that the element refuses is no part of the change, which may then have nothing to undo.
    if (isStored(*element, changed))
        m_pendingChange = {from, changed};
    if (isFinished)
        finishChange();
}

void CanvasParameterEditing::apply(const EaselElementPtr &element, const EaselElementParameter &parameter)
{
    m_canvas.markForDisplay(element);
    element->popoverParameterChanged(parameter);
    m_canvas.markForDisplay(element);
}

void CanvasParameterEditing::finishChange()
{
    if (const std::optional<Change> change = std::exchange(m_pendingChange, std::nullopt))
        registerUndo(m_element, *change);
}

void CanvasParameterEditing::registerUndo(const EaselElementPtr &element, const Change &change)
{
    UndoManager *undoManager = m_canvas.undoManager();
    if (!undoManager)
        return;
    undoManager->registerUndo(&m_canvas, [element, change](EaselViewController &canvas) {
        CanvasInternals::parameterEditing(canvas).revert(element, change);
    });
    undoManager->setActionName(undoName);
}

void CanvasParameterEditing::revert(const EaselElementPtr &element, const Change &change)
{
    apply(element, change.from);
    // Nothing is stored of a value that the element refuses, so there is nothing to redo either.
    if (isStored(*element, change.from))
        registerUndo(element, {change.to, change.from});
    if (m_element == element) {
        m_pendingChange.reset();
        const bool hadFocus = hasFocus();
        m_content->setParameters(element->popoverParameters());
        if (hadFocus)
            m_canvas.canvasView()->setFocus();
    }
}

} // namespace qz
