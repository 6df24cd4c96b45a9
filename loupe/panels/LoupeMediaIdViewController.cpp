/*
 * Builds and runs the panel that names an item and shows its file or live-video input and its
 * thumbnail. loadView creates all the rows once, configureView then shows the ones that suit the
 * content type, and setupBindings ties them to the current item. Two lifetimes are kept apart:
 * observations of the item sit in m_itemBindings, while the one on the fill's address sits in
 * m_addressObservation and is replaced whenever the fill bindings are set up. The delegate
 * supplies thumbnails and the playhead time, and it is also handed on to the live-video menus.
 * Edits go straight to the item or its fill, and the controls follow through key-path observation.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/panels/LoupeBindings.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/panels/LoupeLiveVideoMenus.h>
#include <loupe/panels/LoupeMediaIdViewController.h>
#include <loupe/panels/LoupeThumbnailView.h>
#include <loupe/panels/MediaRelinking.h>
#include <loupe/shell/Inspector.h>
#include <outside/sundry/QZURLFilePathTransformer.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Dialogs.h>
#include <platform/controls/Field.h>
#include <platform/controls/Theme.h>

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace qz {

namespace {

// Also the least height of the path field, so the row is never shorter than its two buttons.
constexpr int fileButtonSide = 16;
constexpr int colorWellHeight = 22;

QString localized(const char *key)
{
    return Inspector::bundle().text(key);
}

/// Selectable text that looks like a label but, unlike one, also wraps inside a long file name.
class PathField : public QTextEdit
{
public:
    // Sets up a frameless, read-only text view whose height follows its content. The Ignored
    // horizontal policy keeps a long path from widening the panel; the path wraps instead. Both
    // scroll bars can stay off because the height is fixed to the laid-out document each time that
    // changes.
    PathField()
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setTabChangesFocus(true);
        setFont(systemFont(ControlSize::compact));
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        document()->setDocumentMargin(0);
        // The height is rounded up so that the last line is not cut: a document 28.4 high gives
        // 29, and one 13 high is raised to fileButtonSide, 16.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](QSizeF size) { setFixedHeight(std::max(fileButtonSide, qCeil(size.height()))); });
    }

protected:
    // The arrow keys move the text cursor here; the window must not also step the playhead.
    void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }
};

// Makes a small square icon button for the file row. The image name and the tool tip key are both
// looked up in the inspector's bundle, and the icon is tinted with the dark palette's button text
// colour.
QAbstractButton *makeFileButton(const char *image, const char *toolTipKey)
{
    const QColor ink = darkPalette().color(QPalette::ButtonText);
    QToolButton *button =
        makeIconButton(Inspector::bundle().icon(QLatin1StringView(image), ink), localized(toolTipKey));
    button->setFixedSize(fileButtonSide, fileButtonSide);
    return button;
}

} // namespace

LoupeMediaIdViewController::LoupeMediaIdViewController(QWidget *parent)
    : LoupeMediaPropertyViewController(parent)
{}

// Defined here rather than in the header because destroying m_liveVideoMenus needs the complete
// LoupeLiveVideoMenus type, which the header only forward-declares.
LoupeMediaIdViewController::~LoupeMediaIdViewController() = default;

// Stores the delegate even before the view exists; addLiveVideoRows passes it to the menus later.
// Once loaded, a changed delegate goes to the menus at once. Setting null leaves the present
// thumbnail on screen until the next refresh.
void LoupeMediaIdViewController::setDelegate(LoupeMediaIdDelegate *delegate)
{
    if (std::exchange(m_delegate, delegate) == delegate || !isViewLoaded())
        return;
    m_liveVideoMenus->setDelegate(delegate);
    if (delegate)
        refreshThumbnail();
}

// Row order on screen is the order of the calls here. The controls that bindings and configureView
// use without a null check are all created in this method, so it must run before them.
void LoupeMediaIdViewController::loadView()
{
    LoupeMediaPropertyViewController::loadView();
    auto *form = new LoupeForm(this);

    m_actionNameField = makeField({}, Qt::AlignLeft);
    m_actionNameField->setPlaceholderText(localized("QZ_ACTION_NAME_LABEL"));
    m_actionNameField->setElideMode(Qt::ElideMiddle);
    form->addRow(localized("QZ_ACTION_NAME_LABEL"), m_actionNameField);

    addFilePathRow(*form);
    addLiveVideoRows(*form);
    addThumbnailRow(*form);
}

void LoupeMediaIdViewController::addFilePathRow(LoupeForm &form)
{
    // Filled straight away, so that without a fill the field already shows its placeholder text.
    m_filePathField = new PathField;
    refreshFilePath();

    m_filePathRevealButton = makeFileButton("RevealFile", "SHOW_IN_FINDER_TOOLTIP");
    connect(m_filePathRevealButton, &QAbstractButton::clicked, this, [this] {
        // Without a fill the address is an empty QUrl, which is not a local file, so the click
        // does nothing. The alert appears only when a local file could not be revealed.
        const QUrl file = fileAddress();
        if (file.isLocalFile() && !revealFile(file))
            reportUnrevealedFolder(file);
    });

    m_filePathChangeButton = makeFileButton("ReplaceFile", "REPLACE_FILE_TOOLTIP");
    connect(m_filePathChangeButton, &QAbstractButton::clicked, this, [this] {
        // The local pointer keeps the fill alive while the replacement is being chosen, even if
        // the selection changes meanwhile.
        if (const auto fill = mediaFill())
            chooseReplacementFile(fill, fill->type(), fileAddress());
    });

    // The buttons are aligned to the bottom so that they stay beside the last line when the path
    // wraps.
    QWidget *group = makeControlGroup({m_filePathField, m_filePathRevealButton, m_filePathChangeButton}, 1);
    for (QAbstractButton *button : {m_filePathRevealButton, m_filePathChangeButton})
        group->layout()->setAlignment(button, Qt::AlignBottom);
    m_filePathRow = form.addRow(localized("QZ_FILE_PATH_LABEL"), group, Qt::AlignTop);
}

// Tells the user which folder could not be shown. For /Volumes/Show/a.mov the name is "Show"; for
// a file directly in the root, such as /a.mov, the folder has no name of its own, so its path "/"
// is used instead.
void LoupeMediaIdViewController::reportUnrevealedFolder(const QUrl &file)
{
    const QFileInfo folder(QFileInfo(file.toLocalFile()).absolutePath());
    const QString name = folder.fileName().isEmpty() ? folder.filePath() : folder.fileName();
    runAlert(
        {localized("QZ_FOLDER_NOT_SHOWN").arg(name), QDir::toNativeSeparators(folder.filePath()), {localized("QZ_OK")}},
        this);
}

// The two pop-ups must exist before the menus object, which takes them in its constructor. The
// delegate is passed here because setDelegate does not forward it before the view has loaded.
void LoupeMediaIdViewController::addLiveVideoRows(LoupeForm &form)
{
    m_inputDevicePopUp = makePopUp();
    m_videoFormatPopUp = makePopUp();
    m_liveVideoMenus = std::make_unique<LoupeLiveVideoMenus>(m_inputDevicePopUp, m_videoFormatPopUp);
    m_liveVideoMenus->setDelegate(m_delegate);

    m_displayColorWell = new QZSegmentedColorWell(QZColorWellSystemPickerStyle::withAlpha);
    m_displayColorWell->setFixedHeight(colorWellHeight);
    // The focus policy is set on the well's child widgets, which leaves them out of the Tab order
    // while a click still focuses them.
    for (QWidget *segment : m_displayColorWell->findChildren<QWidget *>())
        segment->setFocusPolicy(Qt::ClickFocus);

    m_liveVideoRows = {form.addRow(localized("QZ_INSPECTOR_INPUT_DEVICE"), m_inputDevicePopUp),
                       form.addRow(localized("QZ_INSPECTOR_VIDEO_FORMAT"), m_videoFormatPopUp),
                       form.addRow(localized("DISPLAY_COLOR"), m_displayColorWell)};
    // Hidden until configureView finds a live-video item.
    for (QWidget *row : std::as_const(m_liveVideoRows))
        row->hide();
}

void LoupeMediaIdViewController::addThumbnailRow(LoupeForm &form)
{
    m_thumbnailView = new LoupeThumbnailView;
    m_setThumbnailButton = makeButton(localized("QZ_SET_THUMBNAIL_LABEL"));
    m_setThumbnailButton->setFocusPolicy(Qt::ClickFocus);
    m_setThumbnailButton->setAccessibleName(localized("QZ_SET_THUMBNAIL_LABEL"));
    connect(m_setThumbnailButton, &QAbstractButton::clicked, this,
            &LoupeMediaIdViewController::takeThumbnailFromPlayhead);

    // The group is capped at the thumbnail's own maximum width, so the button below does not
    // stretch past the picture.
    auto *group = new QWidget;
    group->setMaximumWidth(m_thumbnailView->maximumWidth());
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins({});
    column->setSpacing(defaultSiblingSpacing);
    column->addWidget(m_thumbnailView);
    column->addWidget(m_setThumbnailButton);
    m_thumbnailRow = form.addRow(localized("QZ_ACTION_THUMBNAIL_LABEL"), group, Qt::AlignTop);
}

// Swaps the file row for the live-video rows, or back. Audio has no thumbnail row; for live video
// that row is not touched. The button works for video alone, since it takes the picture at a
// playhead time.
void LoupeMediaIdViewController::configureView(LoupeItemContentType itemType)
{
    const bool isLive = itemType == LoupeItemContentType::liveVideo;
    m_filePathRow->setHidden(isLive);
    for (QWidget *row : std::as_const(m_liveVideoRows))
        row->setVisible(isLive);
    if (!isLive)
        m_thumbnailRow->setHidden(itemType == LoupeItemContentType::audio);
    m_setThumbnailButton->setEnabled(itemType == LoupeItemContentType::video);
}

// Requires a current item, as it is dereferenced unchecked. The local pointer keeps that item
// alive to the end, even if the base call leads to another selection.
void LoupeMediaIdViewController::setupBindings()
{
    const LoupeItemPtr shown = item();
    m_itemBindings.push_back(bindText(m_actionNameField, {shown.get(), shown->keyPath(LoupeItemMediaProperty::name)}));

    const LoupeItemContentType type = shown->contentType();
    if (type == LoupeItemContentType::liveVideo)
        bindDisplayColor(shown.get());
    // A notification that was queued by another thread finds no observer once the selection has moved on.
    if (type != LoupeItemContentType::audio && type != LoupeItemContentType::custom) {
        m_itemBindings.push_back(
            NotificationCenter::instance().observe(LoupeItem::thumbnailDidChangeNotification, shown.get(),
                                                   [this](const Notification &) { refreshThumbnail(); }));
    }
    // Needed besides the observer, which reports later changes only.
    refreshThumbnail();

    // Last, because binding a live-video fill tells the host, which may answer by selecting another item.
    m_isFollowingItem = true;
    LoupeMediaPropertyViewController::setupBindings();
}

// Undoes setupBindings. The flag drops first, so that any fill binding made from here on gives the
// live-video menus no item. The color well is reset only after the item's bindings are gone, so
// emptying it cannot write to the item just left.
void LoupeMediaIdViewController::teardownBindings()
{
    m_isFollowingItem = false;
    LoupeMediaPropertyViewController::teardownBindings();
    m_itemBindings.clear();
    m_displayColorWell->dismissPicker();
    m_displayColorWell->setColor({});
}

// Links the color well and the item's display color in both directions; an item without that key
// path is left unbound. Both lambdas hold their own copy of the key path, because they outlive
// this call.
void LoupeMediaIdViewController::bindDisplayColor(LoupeItem *item)
{
    const auto keyPath = item->keyPath(LoupeItemMediaProperty::displayColor);
    if (!keyPath)
        return;
    const auto show = [=, this] { m_displayColorWell->setColor(valueForKeyPath(item, *keyPath).value<QColor>()); };
    m_itemBindings.push_back(observeKeyPath(item, *keyPath, show, InitialCall::yes));
    // The item is the context object, so Qt drops the connection if the item is destroyed first.
    m_itemBindings.emplace_back(connect(m_displayColorWell, &QZSegmentedColorWell::colorPicked, item,
                                        [=](const QColor &color) { setValueForKeyPath(item, *keyPath, color); }));
}

// Assigning the observation replaces any earlier one, and the initial call shows the path at once.
// The menus get the item only while the panel follows it, that is, between setupBindings and
// teardownBindings.
void LoupeMediaIdViewController::setupMediaFillBindings()
{
    m_addressObservation = observeKeyPath(
        mediaFill().get(), QStringLiteral("url"), [this] { refreshFilePath(); }, InitialCall::yes);
    m_liveVideoMenus->bind(m_isFollowingItem ? item() : nullptr, mediaFill());
}

void LoupeMediaIdViewController::teardownMediaFillBindings()
{
    m_addressObservation.reset();
}

// Gives an empty address when there is no fill, so callers need no check of their own.
QUrl LoupeMediaIdViewController::fileAddress() const
{
    return mediaFill() ? mediaFill()->url() : QUrl();
}

void LoupeMediaIdViewController::refreshFilePath()
{
    m_filePathField->setPlainText(mediaFill() ? QZURLFilePathTransformer::transformedValue(fileAddress())
                                              : localized("QZ_FILE_PATH_LABEL"));
}

// An empty image is set when either the delegate or the item is absent, which removes the previous
// item's picture.
void LoupeMediaIdViewController::refreshThumbnail()
{
    m_thumbnailView->setImage(m_delegate && item() ? m_delegate->thumbnailForInspectorItem(item()) : QImage());
}

// Does nothing unless the fill has video properties and the delegate reports a time. The test is
// for the presence of a time, not its value, so a playhead at 0 also sets the position.
void LoupeMediaIdViewController::takeThumbnailFromPlayhead()
{
    const auto video = mediaFill() ? mediaFill()->videoProperties() : nullptr;
    if (const auto playhead = video && m_delegate ? m_delegate->getCurrentTime() : std::nullopt)
        video->setThumbnailPosition(*playhead);
}

} // namespace qz
