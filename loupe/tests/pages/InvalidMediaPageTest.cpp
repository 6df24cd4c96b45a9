/*
 * Checks which message the invalid-media page shows for different items, whether it offers a
 * button for another file, and which extensions that button asks for. Cases go through visit(),
 * which shows a fresh page and clicks the button, while a replacement chooser records the request
 * and keeps the completion instead of opening a dialog. The completion outlives the page, so the
 * last test can answer after the page is destroyed.
 */
#include <loupe/pages/InspectorInvalidMediaViewController.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <loupe/tests/support/TestItems.h>
#include <outside/sundry/QZFileTypes.h>
#include <platform/controls/Dialogs.h>
#include <testing/Testing.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace qz {
namespace {

class InvalidMediaPage : public testing::Test
{
protected:
    /// Shows a page, presses its button if it has one, and closes it again. Returns the message.
    QString visit(const LoupeItemPtr &item)
    {
        // Without this, a visit that asks for no file would still hold the extensions of an
        // earlier visit.
        extensions.reset();
        InspectorInvalidMediaViewController page;
        page.setInspectorItem(item);
        page.show();
        auto *button = page.findChild<QPushButton *>();
        // The button exists even when it is not offered, so its visibility decides. A child
        // reports itself visible once its page is shown, hence the order after show().
        if ((offersRelink = button->isVisible()))
            button->click();
        return page.findChild<QLabel *>()->text();
    }

    bool offersRelink = false;
    std::optional<QStringList> extensions;
    FileCompletion complete;
    // Declared last and so destroyed first, before the members its lambda writes to.
    Replacement<void(const FileRequest &, FileCompletion)> chooser{
        fileChooser(), [this](const FileRequest &request, FileCompletion completion) {
            extensions = request.extensions;
            complete = std::move(completion);
        }};
};

TEST_F(InvalidMediaPage, NamesTheProblemAndAsksForTheRightKindOfFile)
{
    const auto withoutFill = test::makeVideoItem();
    withoutFill->setFill(nullptr);
    // In the last two rows the button is offered but clicking it asks for no file, because the
    // fill or the whole item is null.
    const std::tuple<LoupeItemPtr, QString, bool, std::optional<QStringList>> cases[] = {
        {test::makeImageItem(), "Could not find media", true, QZFileTypes::imageFileTypes()},
        {test::makeVideoItem(), "Could not find media", true, QZFileTypes::videoFileTypes()},
        {test::makeAudioItem(), "Could not find media", true, QZFileTypes::audioFileTypes()},
        {test::makeLiveVideoItem(), "Could not get live video", false, std::nullopt},
        {test::makeCustomItem(), "This cue contains invalid actions", false, std::nullopt},
        {withoutFill, "Could not find media", true, std::nullopt},
        {nullptr, "Could not find media", true, std::nullopt},
    };
    for (const auto &[item, message, relinks, asked] : cases) {
        EXPECT_EQ(visit(item), message);
        EXPECT_EQ(offersRelink, relinks);
        EXPECT_EQ(extensions, asked);
    }
}

TEST_F(InvalidMediaPage, SaysWhetherTheFileIsMissingOrCouldNotBeRead)
{
    const QTemporaryDir folder;
    QFile damaged(folder.filePath("damaged.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Four bytes are no complete picture, so the file exists yet cannot be read as an image, video
    // or sound.
    damaged.write("\x89PNG");
    damaged.close();
    const QUrl present = QUrl::fromLocalFile(damaged.fileName());
    const QUrl missing = QUrl::fromLocalFile(folder.filePath("gone.png"));

    for (const auto &[item, asked] :
         {std::pair<LoupeItemPtr, QStringList>(test::makeImageItem(), QZFileTypes::imageFileTypes()),
          std::pair<LoupeItemPtr, QStringList>(test::makeVideoItem(), QZFileTypes::videoFileTypes()),
          std::pair<LoupeItemPtr, QStringList>(test::makeAudioItem(), QZFileTypes::audioFileTypes())}) {
        const auto fill = mediaFillOf(item.get());
        fill->setUrl(present);
        EXPECT_EQ(visit(item), "Could not read media");
        EXPECT_TRUE(offersRelink);
        EXPECT_EQ(extensions, asked);
        // The fill stays the same and the URL alone changes, so the new message comes from the
        // file's absence.
        fill->setUrl(missing);
        EXPECT_EQ(visit(item), "Could not find media");
    }
    // Live video has no file to be read.
    EXPECT_EQ(visit(test::makeLiveVideoItem()), "Could not get live video");
}

TEST_F(InvalidMediaPage, TheChoiceLandsAfterThePageHasGone)
{
    const auto item = test::makeAudioItem();
    visit(item);
    const QUrl found = QUrl::fromLocalFile("/media/found.wav");
    // visit() has returned and its page is gone, so the completion has to reach the item without
    // the page.
    complete(found);
    EXPECT_EQ(item->fill()->url(), found);
}

} // namespace
} // namespace qz
