/*
 * Declares the panel that shows an item's identity, with accessors that hand out its controls. The
 * controls are raw pointers that stay null until loadView, and the observations and the live-video
 * menus are owned as members. The base class drives it through the protected overrides, with setup
 * and teardown coming in pairs for the item and for its fill.
 */
#pragma once

#include <loupe/panels/LoupeMediaPropertyViewController.h>
#include <loupe/shell/LoupeMediaIdDelegate.h>

class QAbstractButton;
class QComboBox;
class QTextEdit;

namespace qz {

class Field;
class LoupeForm;
class LoupeLiveVideoMenus;
class LoupeThumbnailView;
class QZSegmentedColorWell;

/// The first panel of the Info tab: the item's name, its file or its live-video input, and its thumbnail.
class LoupeMediaIdViewController : public LoupeMediaPropertyViewController
{
    Q_OBJECT

public:
    explicit LoupeMediaIdViewController(QWidget *parent = nullptr);
    // Out of line, since LoupeLiveVideoMenus is incomplete here.
    ~LoupeMediaIdViewController() override;

    // Null if none was set or if the delegate is gone, as the reference is weak.
    LoupeMediaIdDelegate *delegate() const { return m_delegate; }
    /// Another delegate is asked at once for the thumbnail and the live-video sources.
    void setDelegate(LoupeMediaIdDelegate *delegate);

    /// @name Controls, null until the panel has loaded
    ///@{
    Field *actionNameField() const { return m_actionNameField; }
    QTextEdit *filePathField() const { return m_filePathField; }
    QAbstractButton *filePathRevealButton() const { return m_filePathRevealButton; }
    QAbstractButton *filePathChangeButton() const { return m_filePathChangeButton; }
    QComboBox *inputDevicePopUp() const { return m_inputDevicePopUp; }
    QComboBox *videoFormatPopUp() const { return m_videoFormatPopUp; }
    QZSegmentedColorWell *displayColorWell() const { return m_displayColorWell; }
    LoupeThumbnailView *thumbnailView() const { return m_thumbnailView; }
    // Enabled for video items only.
    QAbstractButton *setThumbnailButton() const { return m_setThumbnailButton; }
    ///@}

protected:
    void loadView() override;
    void configureView(LoupeItemContentType itemType) override;
    void setupBindings() override;
    void teardownBindings() override;
    void setupMediaFillBindings() override;
    void teardownMediaFillBindings() override;

private:
    void reportUnrevealedFolder(const QUrl &file);
    void addFilePathRow(LoupeForm &form);
    void addLiveVideoRows(LoupeForm &form);
    void addThumbnailRow(LoupeForm &form);
    void bindDisplayColor(LoupeItem *item);
    // Empty without a fill.
    QUrl fileAddress() const;
    void refreshFilePath();
    void refreshThumbnail();
    void takeThumbnailFromPlayhead();

    // Not owned; check it before each use.
    Weak<LoupeMediaIdDelegate> m_delegate;

    Field *m_actionNameField = nullptr;
    QTextEdit *m_filePathField = nullptr;
    QAbstractButton *m_filePathRevealButton = nullptr;
    QAbstractButton *m_filePathChangeButton = nullptr;
    QComboBox *m_inputDevicePopUp = nullptr;
    QComboBox *m_videoFormatPopUp = nullptr;
    QZSegmentedColorWell *m_displayColorWell = nullptr;
    LoupeThumbnailView *m_thumbnailView = nullptr;
    QAbstractButton *m_setThumbnailButton = nullptr;
    // Whole rows, label included, kept so that configureView can hide them.
    QWidget *m_filePathRow = nullptr;
    QWidgetList m_liveVideoRows;
    QWidget *m_thumbnailRow = nullptr;

    // Works on the two pop-ups above. As a member it is destroyed before the QWidget base deletes
    // its children.
    std::unique_ptr<LoupeLiveVideoMenus> m_liveVideoMenus;
    // Last as long as the item is shown; teardownBindings clears them.
    Observations m_itemBindings;
    // Follows the fill's address and is reset with the fill's bindings.
    Observation m_addressObservation;
    // True from late in setupBindings until teardownBindings starts; decides whether the menus are
    // given the item.
    bool m_isFollowingItem = false;
};

} // namespace qz
