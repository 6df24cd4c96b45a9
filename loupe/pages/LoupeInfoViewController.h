#pragma once

#include <folio/QZScrollStackViewController.h>

namespace qz {

class LoupeMediaIdViewController;
class LoupeMediaInfoViewController;

/// The Info tab: the identity panel above the media information panel, whatever the item.
class LoupeInfoViewController : public QZScrollStackViewController
{
    Q_OBJECT

public:
    explicit LoupeInfoViewController(QWidget *parent = nullptr);
    ~LoupeInfoViewController() override;

    LoupeMediaIdViewController *mediaIdVC() const { return m_mediaIdVC.get(); }
    LoupeMediaInfoViewController *mediaInfoVC() const { return m_mediaInfoVC.get(); }

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<LoupeMediaIdViewController> m_mediaIdVC;
    std::unique_ptr<LoupeMediaInfoViewController> m_mediaInfoVC;
};

} // namespace qz
