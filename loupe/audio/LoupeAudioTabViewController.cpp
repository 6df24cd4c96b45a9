/*
 * Stacks the fades above the channels in one scrolling column. The item goes straight to both
 * sections, even before the view has loaded, while viewDidLoad() puts the column together. Whether
 * the fades show depends on the item and on the loaded view, so showOrHideFades() is called from
 * both places and the later call settles it. The delegate is kept by the channel section alone.
 */
#include <folio/QZScrollStackViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewController.h>
#include <loupe/audio/LoupeAudioTabViewController.h>
#include <loupe/audio/LoupeAudioTransitionsViewController.h>
#include <loupe/shell/LoupeMediaItems.h>
#include <platform/controls/Theme.h>

#include <QBoxLayout>

namespace qz {

LoupeAudioTabViewController::LoupeAudioTabViewController(QWidget *parent)
    : QZStackViewController(parent)
    , m_column(new QZScrollStackViewController(this))
    , m_fades(new LoupeAudioTransitionsViewController(this))
    , m_channels(new LoupeAudioChannelStackViewController(this))
{
    setShowSeparators(false);
    m_column->stackViewController()->setSeparatorColor(grey(1, 0.2));

    // The sections get the item from here, loaded or not; from the containers too, they would rebuild twice.
    setPassRepresentedObject(false);
    m_column->setPassRepresentedObject(false);
}

LoupeAudioDelegate *LoupeAudioTabViewController::audioDelegate() const
{
    return m_channels->audioDelegate();
}

void LoupeAudioTabViewController::setAudioDelegate(LoupeAudioDelegate *delegate)
{
    m_channels->setAudioDelegate(delegate);
}

void LoupeAudioTabViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    QZStackViewController::setRepresentedObject(object);
    showOrHideFades();
    m_fades->setRepresentedObject(object);
    m_channels->setRepresentedObject(object);
}

void LoupeAudioTabViewController::viewDidLoad()
{
    QZStackViewController::viewDidLoad();
    m_column->addChildViewController(m_fades, false);
    m_column->addChildViewController(m_channels, false);
    addChildViewController(m_column, false);

    // The column takes the room that a stack leaves empty below its children.
    stackView()->setStretch(stackView()->count() - 1, 0);
    stackView()->setStretchFactor(m_column, 1);
    showOrHideFades();
}

void LoupeAudioTabViewController::showOrHideFades()
{
    // An item set this early is not lost: viewDidLoad() calls again.
    if (!isViewLoaded())
        return;
    // Having no item counts as having fades; only live video hides them.
    const bool hasFades = !represented<LoupeLiveVideoItem>();
    m_fades->setVisible(hasFades);
    // With the fades hidden the channels are the only section, and there is nothing to separate.
    m_column->setShowSeparators(hasFades);
}

} // namespace qz
