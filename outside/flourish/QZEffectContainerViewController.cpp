/*
 * Shows one effect as a card and keeps the card in step with it. The card itself does not switch,
 * move or remove the effect: its switch and buttons only emit requests, for the owner of the stack
 * to act on. The effect's changed signal then leads to refresh(). The owner has to call
 * setPosition() again when the order or number of cards changes.
 */
#include <outside/flourish/FlourishControls.h>
#include <outside/flourish/QZEffect.h>
#include <outside/flourish/QZEffectContainerViewController.h>
#include <outside/flourish/QZEffectDetailViewController.h>

#include <QBoxLayout>
#include <QCheckBox>

namespace qz {

QZEffectContainerViewController::QZEffectContainerViewController(QWidget *parent)
    : Controller(parent)
    , m_switch(new QCheckBox)
    , m_upButton(makeFlourishButton("up", "QZ_MOVE_EFFECT_UP"))
    , m_downButton(makeFlourishButton("down", "QZ_MOVE_EFFECT_DOWN"))
    , m_detail(new QZEffectDetailViewController)
{
    QToolButton *removeButton = makeFlourishButton("close", "QZ_REMOVE_EFFECT");
    m_switch->setFont(systemFont(ControlSize::compact, QFont::Bold));
    m_detail->setMinimumLabelWidthEnabled(true);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(defaultSiblingSpacing, defaultSiblingSpacing / 2, defaultSiblingSpacing, 0);
    header->addWidget(m_switch);
    header->addStretch();
    for (QToolButton *button : {m_upButton, m_downButton, removeButton})
        header->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_detail);

    // setChecked(), which refresh() calls, does not emit clicked. It would emit toggled, and so
    // request a change that has already happened.
    connect(m_switch, &QCheckBox::clicked, this, &QZEffectContainerViewController::enableRequested);
    connect(m_upButton, &QToolButton::clicked, this, [this] { Q_EMIT moveRequested(-1); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { Q_EMIT moveRequested(1); });
    connect(removeButton, &QToolButton::clicked, this, &QZEffectContainerViewController::removeRequested);
}

void QZEffectContainerViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Dropped here because the assignment below is skipped when the new object is not an effect,
    // and the card would go on observing the old one.
    m_effectObservation.reset();
    Controller::setRepresentedObject(object);
    m_detail->setRepresentedObject(object);
    if (const auto effect = represented<QZEffect>())
        m_effectObservation =
            connect(effect.get(), &QZEffect::changed, this, &QZEffectContainerViewController::refresh);
    refresh();
}

void QZEffectContainerViewController::setPosition(int index, int count)
{
    // Of three cards, index 0 can only go down, 1 both ways and 2 only up; a lone card has both
    // buttons off.
    m_upButton->setEnabled(index > 0);
    m_downButton->setEnabled(index < count - 1);
}

void QZEffectContainerViewController::paintEvent(QPaintEvent *)
{
    paintRecess(this);
}

void QZEffectContainerViewController::refresh()
{
    const auto effect = represented<QZEffect>();
    m_switch->setText(effect ? withoutMnemonic(effect->name()) : QString());
    m_switch->setChecked(effect && effect->isEnabled());
    // Without an effect the switch is unchecked, so the variables are disabled as well.
    m_detail->setEnabled(m_switch->isChecked());
}

} // namespace qz
