#include <loupe/pages/InspectorInvalidMediaViewController.h>
#include <loupe/tests/support/TestItems.h>
#include <outside/sundry/QZFileTypes.h>
#include <platform/controls/Dialogs.h>
#include <testing/Testing.h>

#include <QLabel>
#include <QPushButton>

namespace qz {
namespace {

class InvalidMediaPage : public testing::Test
{
protected:
    /// Shows a page, presses its button if it has one, and closes it again. Returns the message.
    QString visit(const LoupeItemPtr &item)
    {
        extensions.reset();
        InspectorInvalidMediaViewController page;
        page.setInspectorItem(item);
        page.show();
        auto *button = page.findChild<QPushButton *>();
        if ((offersRelink = button->isVisible()))
            button->click();
        return page.findChild<QLabel *>()->text();
    }

    bool offersRelink = false;
    std::optional<QStringList> extensions;
    FileCompletion complete;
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

TEST_F(InvalidMediaPage, TheChoiceLandsAfterThePageHasGone)
{
    const auto item = test::makeAudioItem();
    visit(item);
    const QUrl found = QUrl::fromLocalFile("/media/found.wav");
    complete(found);
    EXPECT_EQ(item->fill()->url(), found);
}

} // namespace
} // namespace qz
