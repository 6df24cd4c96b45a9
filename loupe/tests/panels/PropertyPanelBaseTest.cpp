/*
 * Checks the order in which the property panel base calls its hooks when the item or its fill
 * changes, and how the form aligns its controls. A recording subclass logs each hook with the fill
 * bound at that moment, and a test empties the log before the change it is about.
 */
#include <loupe/panels/LoupeForm.h>
#include <loupe/panels/LoupeMediaPropertyViewController.h>
#include <loupe/tests/panels/PanelFixture.h>

#include <QCheckBox>

namespace qz::test {
namespace {

class RecordingPanel : public LoupeMediaPropertyViewController
{
public:
    QStringList takeSteps() { return std::exchange(m_steps, {}); }

protected:
    void configureView(LoupeItemContentType) override { m_steps << "configure"; }
    void setupNextKeyViews() override { m_steps << "keys"; }
    void setupMediaFillBindings() override { m_steps << "setup " + fillName(); }
    void teardownMediaFillBindings() override { m_steps << "teardown " + fillName(); }

private:
    // Read while a hook runs, so a teardown that came after the fill had been swapped would log
    // the wrong name. A dash stands for no fill.
    QString fillName() const { return mediaFill() ? mediaFill()->url().fileName() : "-"; }

    QStringList m_steps;
};

using PropertyPanelBase = PanelFixture<RecordingPanel>;

TEST_F(PropertyPanelBase, UnbindsFromTheOldItemAndFillBeforeBindingTheNew)
{
    const auto image = show(makeImageItem());
    panel->takeSteps();

    const auto video = show(makeVideoItem());
    // The change passes through a state without a fill, and the view is configured for the new
    // type in that state. A new fill on the same item, as below, skips configure and keys.
    EXPECT_EQ(panel->takeSteps(),
              QStringList({"teardown still.png", "setup -", "configure", "keys", "teardown -", "setup clip.mov"}));

    video->setFill(makeAudioItem()->fill());
    EXPECT_EQ(panel->takeSteps(), QStringList({"teardown clip.mov", "setup -", "teardown -", "setup song.wav"}));

    // A plain QObject is no item, so the panel lets go of the video. The two setFill calls after
    // it must add no steps.
    stack.setRepresentedObject(std::make_shared<QObject>());
    image->setFill(nullptr);
    video->setFill(nullptr);
    EXPECT_EQ(panel->takeSteps(), QStringList({"teardown song.wav", "setup -"}));
}

TEST_F(PropertyPanelBase, FollowsADottedKeyPathToTheFill)
{
    // The element property holds a bare pointer, so both targets are declared before the item and
    // outlive it.
    const auto first = makeImageItem();
    const auto second = makeVideoItem();
    const auto item = makeImageItem();
    item->keyPaths[LoupeItemMediaProperty::mediaFill] = "element.mediaFill";
    item->setProperty("element", QVariant::fromValue<QObject *>(first.get()));

    show(item);
    EXPECT_EQ(panel->mediaFill(), first->fill());
    item->setProperty("element", QVariant::fromValue<QObject *>(second.get()));
    EXPECT_EQ(panel->mediaFill(), second->fill());
}

TEST(LoupeForm, LinesControlsUpAndMakesRoomForALongCaption)
{
    QWidget panel;
    auto *form = new LoupeForm(&panel);
    QWidget *field = makeField();
    QWidget *checkBox = makeCheckBox("Loop");
    form->addRow("Name", field);
    form->addRow({}, checkBox);
    panel.resize(600, 200);
    panel.show();
    EXPECT_EQ(field->x(), 108);
    EXPECT_EQ(checkBox->x(), 108);

    QWidget *popUp = makePopUp();
    // 108 is where the controls start while captions are short. The long caption has to push the
    // controls of the earlier rows along too.
    form->addRow("A caption that has grown in translation", popUp);
    settle();
    EXPECT_GT(popUp->x(), 108);
    EXPECT_EQ(field->x(), popUp->x());
}

} // namespace
} // namespace qz::test
