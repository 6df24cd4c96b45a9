#pragma once

#include <folio/QZStackSubViewController.h>
#include <loupe/shell/LoupeItem.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

namespace qz {

class LoupeMediaPreviewViewControllerDelegate;
class QZMediaFill;

/// The base of the panels in an item's Info and Properties tabs. It follows the media fill of the represented item,
/// and turns each change of item or fill into a fixed sequence of template methods.
///
/// A subclass builds its controls in loadView(), which has always run before any of those is called.
class LoupeMediaPropertyViewController : public Controller, public QZStackSubViewController
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFill> mediaFill READ mediaFill NOTIFY mediaFillChanged)
    Q_MOC_INCLUDE("figura/media/QZMediaFill.h")

public:
    explicit LoupeMediaPropertyViewController(QWidget *parent = nullptr);
    ~LoupeMediaPropertyViewController() override;

    /// Tears down the bindings to the present item. For a new item, even the same one, it then runs configureView(),
    /// setupNextKeyViews() and setupBindings().
    void setRepresentedObject(std::shared_ptr<QObject> object) override;
    /// Null when the represented object is no item.
    LoupeItemPtr item() const { return represented<LoupeItem>(); }

    /// The item's fill. A replacement passes through null.
    std::shared_ptr<QZMediaFill> mediaFill() const { return m_mediaFill; }

    LoupeMediaPreviewViewControllerDelegate *previewDelegate() const { return m_previewDelegate; }
    void setPreviewDelegate(LoupeMediaPreviewViewControllerDelegate *delegate);

Q_SIGNALS:
    void mediaFillChanged();

protected:
    /// Shows and hides rows.
    virtual void configureView(LoupeItemContentType itemType);
    /// Calls setKeyViews(), where Tab is not to follow the layout.
    virtual void setupNextKeyViews() {}

    /// Overrides call the base first, which starts or stops following the fill. item() is never null in either.
    virtual void setupBindings();
    virtual void teardownBindings();

    /// After and before each change of mediaFill(), which may be null in both.
    virtual void setupMediaFillBindings() {}
    virtual void teardownMediaFillBindings() {}

private:
    void setMediaFill(const std::shared_ptr<QZMediaFill> &mediaFill);

    std::shared_ptr<QZMediaFill> m_mediaFill;
    Weak<LoupeMediaPreviewViewControllerDelegate> m_previewDelegate;
    Observation m_mediaFillObservation;
};

} // namespace qz
