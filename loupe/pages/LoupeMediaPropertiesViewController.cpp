#include <folio/QZStackViewController.h>
#include <loupe/effects/LoupeTransitionsViewController.h>
#include <loupe/pages/LoupeMediaPropertiesViewController.h>
#include <loupe/panels/LoupeMediaDrawingPropertiesViewController.h>
#include <loupe/panels/LoupeMediaPlayingPropertiesViewController.h>
#include <loupe/shell/Inspector.h>

namespace qz {

LoupeMediaPropertiesViewController::LoupeMediaPropertiesViewController(QWidget *parent)
    : QZScrollStackViewController(parent)
    , m_mediaDrawingVC(std::make_unique<LoupeMediaDrawingPropertiesViewController>())
    , m_mediaPlayingVC(std::make_unique<LoupeMediaPlayingPropertiesViewController>())
    , m_transitionVC(std::make_unique<LoupeTransitionsViewController>())
{}

LoupeMediaPropertiesViewController::~LoupeMediaPropertiesViewController() = default;

void LoupeMediaPropertiesViewController::setPreviewDelegate(LoupeMediaPreviewViewControllerDelegate *delegate)
{
    m_mediaDrawingVC->setPreviewDelegate(delegate);
    m_mediaPlayingVC->setPreviewDelegate(delegate);
}

void LoupeMediaPropertiesViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    if (const auto *item = qobject_cast<LoupeItem *>(object.get()); item && isViewLoaded()) {
        if (const auto panels = panelsFor(item->contentType()); panels != childViewControllers()) {
            QZScrollStackViewController::setRepresentedObject(nullptr);
            setChildViewControllers(panels);
        }
    }
    QZScrollStackViewController::setRepresentedObject(std::move(object));
}

void LoupeMediaPropertiesViewController::viewDidLoad()
{
    QZScrollStackViewController::viewDidLoad();
    stackViewController()->setSeparatorColor(LoupeStackSeparatorColor);
    if (const auto item = represented<LoupeItem>())
        setChildViewControllers(panelsFor(item->contentType()));
}

QList<Controller *> LoupeMediaPropertiesViewController::panelsFor(LoupeItemContentType itemType) const
{
    if (itemType == LoupeItemContentType::custom)
        return {};
    if (itemType == LoupeItemContentType::audio)
        return {m_mediaPlayingVC.get()};
    return {m_mediaDrawingVC.get(), m_mediaPlayingVC.get(), m_transitionVC.get()};
}

} // namespace qz
