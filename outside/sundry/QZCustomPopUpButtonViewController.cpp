/*
 * Shows a button drawn as a combo box and leaves its content to subclasses. A new represented
 * object and the loading of the view both lead to updatePopUpButton(), where a subclass can call
 * setButtonTitle(). A click asks popUpMenu() for a menu and opens it below the button.
 */
#include <outside/sundry/QZCustomPopUpButtonViewController.h>
#include <outside/sundry/ShownNames.h>
#include <platform/controls/Controls.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qz {
namespace {

class PopUpButton : public QAbstractButton
{
public:
    PopUpButton()
    {
        setFont(systemFont(ControlSize::compact));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Button text marks a literal ampersand by doubling it, so "R&&D" reads "R&D" here.
    QString title() const { return text().replace("&&", "&"); }

    QSize sizeHint() const override
    {
        // Fixed, so a long title is elided rather than widening the button.
        constexpr int roomForTitle = 80;
        const QStyleOptionComboBox option = styleOption();
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, {roomForTitle, fontMetrics().height() + 2},
                                         this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionComboBox option = styleOption();
        // The style decides how much the frame and arrow leave for the title.
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(title(), Qt::ElideMiddle, field.width() - 2);

        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    // By default QWidget treats the second press as an ordinary one, which would click again.
    void mouseDoubleClickEvent(QMouseEvent *) override {}

private:
    QStyleOptionComboBox styleOption() const
    {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.state.setFlag(QStyle::State_Sunken, isDown());
        return option;
    }
};

} // namespace

QZCustomPopUpButtonViewController::QZCustomPopUpButtonViewController(QWidget *parent)
    : Controller(parent)
    , m_button(new PopUpButton)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    // The layout gives the button its parent, and with it an owner.
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &QZCustomPopUpButtonViewController::popUpButtonClicked);
}

QString QZCustomPopUpButtonViewController::buttonTitle() const
{
    return static_cast<PopUpButton *>(m_button)->title();
}

void QZCustomPopUpButtonViewController::setButtonTitle(const QString &title)
{
    // Elided to the button's width as it is drawn.
    m_button->setText(withoutMnemonic(shownLine(title)));
}

void QZCustomPopUpButtonViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Comes before the store, so that a subclass can still reach the old object to disconnect from
    // it.
    stopObservingRepresentedObject();
    Controller::setRepresentedObject(std::move(object));
    startObservingRepresentedObject();
    updatePopUpButton();
}

QMenu *QZCustomPopUpButtonViewController::popUpMenu()
{
    // Without an override a click does nothing.
    return nullptr;
}

void QZCustomPopUpButtonViewController::popUpButtonClicked()
{
    if (QMenu *menu = popUpMenu())
        popUpBelow(menu, m_button);
}

void QZCustomPopUpButtonViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    // Pure virtual in this class, so the constructor could not call it for the first title.
    updatePopUpButton();
}

} // namespace qz
