/*
 * Tests the image preview panel with a host that lends it a preview widget and an accessory, and
 * with an overlay for editing the custom scale rectangle. Model changes must reach the overlay and
 * the title, and edits there must reach the item through the undo manager. Sizes are exact because
 * the fixture fixes the panel at 504 pixels, which leaves 480 by 270 for the picture.
 */
#include <loupe/preview/LoupeCustomScaleOverlay.h>
#include <loupe/preview/LoupeImagePreviewViewController.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestHost.h>
#include <loupe/tests/support/TestItems.h>
#include <platform/controls/Field.h>
#include <testing/Testing.h>

namespace qz::test {
namespace {

class ImagePreview : public testing::Test
{
protected:
    ImagePreview()
    {
        item->undo = &host.undo;
        image->setScaleBehavior(QZScaleBehavior::customScale);
        image->setCustomImageBounds({0, 0, 960, 540});
        // The two changes above may have been recorded, since the item already has the undo
        // manager. Clearing it lets a test take canUndo() as a sign of its own edits.
        host.undo.removeAllActions();
        panel->setDelegate(&host);
        panel->setRepresentedObject(item);
        panel->resize(504, 500);
        showAndActivate(*panel);
    }

    // The order matters: image is taken from item and overlay from panel, and the panel is
    // destroyed before the item, the accessory and the host it refers to.
    TestHost host;
    Controller accessory;
    std::shared_ptr<TestImageItem> item = makeImageItem();
    std::shared_ptr<QZMediaFillImageProperties> image = item->fill()->imageProperties();
    std::unique_ptr<LoupeImagePreviewViewController> panel = std::make_unique<LoupeImagePreviewViewController>();
    LoupeCustomScaleOverlay *overlay = panel->customScaleView();
};

TEST_F(ImagePreview, TheHostsPreviewFillsASixteenByNineAreaOnlyWhileOnScreen)
{
    EXPECT_EQ(host.preview.size(), QSize(480, 270));
    panel->resize(1600, 500);
    settle();
    EXPECT_NEAR(host.preview.width(), host.preview.height() * 16.0 / 9, 1);
    EXPECT_LE(panel->previewLowerAccessoryView()->geometry().bottom(), 500);
    // QRect::bottom() is the last row inside the rectangle, so the view directly below starts one
    // further down.
    EXPECT_EQ(panel->previewLowerAccessoryView()->y(), panel->previewContainer()->geometry().bottom() + 1);

    panel->hide();
    EXPECT_EQ(host.preview.parent(), nullptr);
    panel->show();
    EXPECT_TRUE(host.preview.isVisible());
    panel->setDelegate(nullptr);
    EXPECT_EQ(host.preview.parent(), nullptr);

    panel->setDelegate(&host);
    // A QWidget deletes its children, so the panel has to release the host's preview before it
    // goes. From here on overlay dangles.
    panel.reset();
    EXPECT_EQ(host.preview.parent(), nullptr);
}

TEST_F(ImagePreview, TheTitleEditsTheNameAndIsBlankWithoutOne)
{
    typeInto(panel->titleField(), "Sunrise");
    EXPECT_EQ(item->name(), "Sunrise");
    EXPECT_FALSE(panel->titleField()->hasFocus());
    item->setProperty("name", "Sunset");
    EXPECT_EQ(panel->titleField()->text(), "Sunset");

    const auto nameless = makeImageItem();
    nameless->keyPaths.erase(LoupeItemMediaProperty::name);
    panel->setRepresentedObject(nameless);
    typeInto(panel->titleField(), "Lost");
    EXPECT_EQ(panel->titleField()->text(), "");
}

TEST_F(ImagePreview, TheAccessoryIsKeptWhileTheContentTypeStays)
{
    accessory.setFixedSize(60, 20);
    host.accessory = &accessory;
    panel->setRepresentedObject(makeVideoItem());
    settle();
    EXPECT_TRUE(accessory.isVisible());
    EXPECT_EQ(panel->titleField()->width(), 480 - 60 - 8);

    // The host now offers no accessory, yet the next video keeps the current one, which is just
    // given the new item. Only the change back to an image drops it and returns its 60 pixels and
    // the gap of 8 to the title.
    host.accessory = nullptr;
    const auto second = makeVideoItem();
    panel->setRepresentedObject(second);
    EXPECT_EQ(accessory.representedObject(), second);

    panel->setRepresentedObject(item);
    settle();
    EXPECT_EQ(accessory.parent(), nullptr);
    EXPECT_EQ(panel->titleField()->width(), 480);
}

TEST_F(ImagePreview, ADragIsWrittenAsItGoesAndUndoneAsOne)
{
    EXPECT_EQ(overlay->customScalingRect(), QRectF(3, 3, 240, 135));
    drag(overlay, {50, 50}, {});
    EXPECT_FALSE(host.undo.canUndo());

    QList<double> written;
    const Observation observation = QObject::connect(image.get(), &QZMediaFillImageProperties::customImageBoundsChanged,
                                                     [&] { written.append(image->customImageBounds().x()); });
    // The picture is 1920 wide in image units and 480 on screen, so a pixel counts for four units.
    // Moving 60 pixels gives x = 240, and 120 by 27 pixels give (480, 108).
    drag(overlay, {50, 50}, {{110, 50}, {170, 77}});
    EXPECT_EQ(written, QList<double>({240, 480}));
    EXPECT_EQ(image->customImageBounds(), QRectF(480, 108, 960, 540));
    EXPECT_EQ(host.undo.undoActionName(), "Set Custom Image Bounds");

    host.undo.undo();
    EXPECT_EQ(overlay->customScalingRect(), QRectF(3, 3, 240, 135));
    EXPECT_FALSE(host.undo.canUndo());
    host.undo.redo();
    EXPECT_EQ(image->customImageBounds(), QRectF(480, 108, 960, 540));
}

TEST_F(ImagePreview, TheRectangleFollowsLayoutAndModel)
{
    panel->resize(664, 500);
    settle();
    EXPECT_EQ(overlay->geometry(), panel->previewContainer()->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_EQ(overlay->customScalingRect(), QRectF(3, 3, 320, 180));
    image->setNaturalSize({960, 540});
    EXPECT_EQ(overlay->customScalingRect(), QRectF(3, 3, 640, 360));
    // A negative width runs leftwards from 480 to 240. At two thirds of a pixel per unit that is
    // 160 to 320, and the overlay's margin of 3 makes the left edge 163.
    image->setCustomImageBounds({480, 0, -240, 540});
    EXPECT_EQ(overlay->customScalingRect(), QRectF(163, 3, 160, 360));

    // With an empty natural size there is no scale to turn pixels into image units, so a drag must
    // leave the bounds alone.
    image->setNaturalSize({0, 0});
    drag(overlay, {200, 50}, {{250, 50}});
    EXPECT_EQ(image->customImageBounds(), QRectF(480, 0, -240, 540));
}

TEST_F(ImagePreview, TheEditorShowsOnlyForACustomScaledFill)
{
    EXPECT_TRUE(overlay->isVisible());
    image->setScaleBehavior(QZScaleBehavior::scaleToFill);
    EXPECT_FALSE(overlay->isVisible());
    image->setScaleBehavior(QZScaleBehavior::customScale);
    EXPECT_TRUE(overlay->isVisible());
    item->setFill(nullptr);
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace qz::test
