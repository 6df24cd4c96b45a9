/*
 * Puts a QZStackViewController into a scroll area and forwards the child and separator calls to
 * it. The represented object is held back until viewDidLoad, which loads the stack, hands it the
 * object and only then makes it the scroll area's widget. From then on setRepresentedObject passes
 * each change straight through.
 */
#include <folio/QZScrollStackViewController.h>
#include <folio/QZStackViewController.h>

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace qz {
namespace {

/// Scrolls vertically only, and so is never narrower than its document.
class ColumnScrollArea : public QScrollArea
{
public:
    ColumnScrollArea()
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }

    QSize minimumSizeHint() const override
    {
        // The scroll bar's width is counted even while the bar is hidden, so that its appearance
        // takes no room from the document: a document of 200 and a bar of 15 give 215. Before
        // viewDidLoad there is no widget, and the bar alone counts.
        const int documentWidth = widget() ? widget()->minimumSizeHint().width() : 0;
        return {documentWidth + verticalScrollBar()->sizeHint().width(), QScrollArea::minimumSizeHint().height()};
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class would turn these into horizontal scrolling; ignored, they go on to the
        // parent widget.
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
            event->ignore();
        else
            QScrollArea::keyPressEvent(event);
    }

    bool viewportEvent(QEvent *event) override
    {
        // Arrives when the document's size hints may have changed. The minimum width derives from
        // them, so the enclosing layout has to ask again.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::viewportEvent(event);
    }
};

} // namespace

QZScrollStackViewController::QZScrollStackViewController(QWidget *parent)
    : Controller(parent)
    , m_scrollView(new ColumnScrollArea)
    , m_stack(new QZStackViewController(m_scrollView->viewport()))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_scrollView);
}

QZScrollStackViewController::~QZScrollStackViewController()
{
    // The stack is still alive here, as QWidget's destructor deletes it later.
    m_stack->setRepresentedObject(nullptr);
}

bool QZScrollStackViewController::showSeparators() const
{
    return m_stack->showSeparators();
}

void QZScrollStackViewController::setShowSeparators(bool show)
{
    m_stack->setShowSeparators(show);
}

bool QZScrollStackViewController::passRepresentedObject() const
{
    return m_stack->passRepresentedObject();
}

void QZScrollStackViewController::setPassRepresentedObject(bool pass)
{
    m_stack->setPassRepresentedObject(pass);
}

const QList<Controller *> &QZScrollStackViewController::childViewControllers() const
{
    return m_stack->childViewControllers();
}

void QZScrollStackViewController::setChildViewControllers(const QList<Controller *> &children)
{
    m_stack->setChildViewControllers(children);
}

void QZScrollStackViewController::addChildViewController(Controller *child)
{
    // A child added before loading gets the object that the stack holds then, and this
    // controller's own in viewDidLoad if passing is on.
    m_stack->addChildViewController(child);
}

void QZScrollStackViewController::addChildViewController(Controller *child, bool passingRepresentedObject)
{
    m_stack->addChildViewController(child, passingRepresentedObject);
}

void QZScrollStackViewController::removeChildViewControllerAt(int index)
{
    m_stack->removeChildViewControllerAt(index);
}

void QZScrollStackViewController::removeChildViewController(Controller *child)
{
    m_stack->removeChildViewController(child);
}

void QZScrollStackViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    Controller::setRepresentedObject(std::move(object));
    if (isViewLoaded())
        m_stack->setRepresentedObject(representedObject());
}

void QZScrollStackViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    // Loaded first, so that the children get the object once and not again when the stack loads.
    m_stack->ensureLoaded();
    m_stack->setRepresentedObject(representedObject());
    m_scrollView->setWidget(m_stack);
    // setWidget turns this on, so it has to be switched off afterwards for the background behind
    // to show through.
    m_stack->setAutoFillBackground(false);
}

} // namespace qz
