/*
 * Stacks two panels, which this controller owns, in a scrolling page.
 */
#include <folio/QZStackViewController.h>
#include <loupe/pages/LoupeInfoViewController.h>
#include <loupe/panels/LoupeMediaIdViewController.h>
#include <loupe/panels/LoupeMediaInfoViewController.h>
#include <loupe/shell/Inspector.h>

namespace qz {

LoupeInfoViewController::LoupeInfoViewController(QWidget *parent)
    : QZScrollStackViewController(parent)
    , m_mediaIdVC(std::make_unique<LoupeMediaIdViewController>())
    , m_mediaInfoVC(std::make_unique<LoupeMediaInfoViewController>())
{}

// Defined here because the header only declares the panel classes, and unique_ptr needs the
// complete types to delete them.
LoupeInfoViewController::~LoupeInfoViewController() = default;

void LoupeInfoViewController::viewDidLoad()
{
    QZScrollStackViewController::viewDidLoad();
    stackViewController()->setSeparatorColor(LoupeStackSeparatorColor);
    // The order of these calls is the order of the panels.
    addChildViewController(m_mediaIdVC.get());
    addChildViewController(m_mediaInfoVC.get());
}

} // namespace qz
