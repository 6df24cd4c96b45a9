/*
 * Opens a complete inspector window for shell tests, with a test host as its delegate and a small
 * tree of items. Tests act on it by clicking rows and tabs with the mouse, then look at the
 * current page or at the calls the host received. The items other than the cue share the host's
 * undo manager. Both click helpers settle before they return, so the page can be examined right
 * away.
 */
#pragma once

#include <folio/QZSegmentedBarViewController.h>
#include <loupe/outline/LoupeOutlineViewController.h>
#include <loupe/pages/LoupeMediaContentViewController.h>
#include <loupe/shell/LoupeEffectsPresetDataController.h>
#include <loupe/shell/LoupeViewController.h>
#include <loupe/shell/LoupeWindowController.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestHost.h>
#include <loupe/tests/support/TestItems.h>
#include <outside/flourish/QZEffectsController.h>
#include <outside/flourish/QZTransitionController.h>
#include <platform/controls/SegmentedControl.h>
#include <testing/Testing.h>

#include <QAbstractButton>
#include <QTest>
#include <QTreeView>

namespace qz::test {

/// Remembers the observed item, and has no presets.
class EmptyPresets : public LoupeEffectsPresetDataController
{
public:
    LoupeItemPtr observedItem() const override { return m_item; }
    void setObservedItem(const LoupeItemPtr &item) override { m_item = item; }

    // With no presets and no controller there is nothing to select, so the changing functions
    // below do nothing and the getters keep their empty answers.
    std::vector<std::shared_ptr<QZEffectPreset>> effectPresets() const override { return {}; }
    std::vector<std::shared_ptr<QZEffect>> currentEffects() const override { return {}; }
    std::optional<QUuid> selectedPresetUUID() const override { return std::nullopt; }
    std::shared_ptr<QZEffectPreset> selectedEffectPreset() const override { return nullptr; }
    std::shared_ptr<QZEffectsController> currentEffectsController() const override { return nullptr; }
    void selectEffectsPreset(const std::shared_ptr<QZEffectPreset> &) override {}
    void removePresetAt(int) override {}
    void appendPreset(const std::shared_ptr<QZEffectPreset> &) override {}

private:
    LoupeItemPtr m_item;
};

/// The open inspector window on the rows Cue (with Image and Video), Audio and Live. Cue is selected.
class InspectorFixture : public testing::Test
{
protected:
    InspectorFixture()
    {
        image->undo = video->undo = audio->undo = live->undo = &host.undo;
        // The host gets its controllers before it becomes the delegate, so they are there whenever
        // the window asks for them.
        host.effects = std::make_shared<QZEffectsController>();
        host.presets = std::make_shared<EmptyPresets>();
        host.transitions = std::make_shared<QZTransitionController>();
        window->setDelegate(&host);
        inspector = window->inspectorViewController();
        inspector->setItems({cue, audio, live});
        window->resize(1280, 600);
        showAndActivate(*window);
        // Drops the calls made while the window opened, so that a test sees only what it caused.
        host.takeCalls();
    }

    QTreeView *outline() const { return inspector->outlineViewController()->outlineView(); }

    // Searches nested rows too and stops at the first match, so a name should be unique. A failed
    // ASSERT leaves only this function, and the test itself carries on.
    void clickRow(const QString &name)
    {
        const QAbstractItemModel *rows = outline()->model();
        const QModelIndexList found =
            rows->match(rows->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, outline()->visualRect(found.first()).center());
        settle();
    }

    /// Null unless a media page is shown.
    LoupeMediaContentViewController *page() const
    {
        return qobject_cast<LoupeMediaContentViewController *>(inspector->currentPage());
    }

    // Needs a media page to be showing, because page() is dereferenced without a check.
    void clickTab(const QString &title)
    {
        QTest::mouseClick(control<QAbstractButton>(*page()->tabBarViewController()->segmentedControl(), title),
                          Qt::LeftButton);
        settle();
    }

    TestHost host;
    std::shared_ptr<TestImageItem> image = makeImageItem();
    std::shared_ptr<TestVideoItem> video = makeVideoItem();
    std::shared_ptr<TestAudioItem> audio = makeAudioItem();
    std::shared_ptr<TestLiveVideoItem> live = makeLiveVideoItem();
    // Built from image and video, so it has to be declared after them.
    std::shared_ptr<TestCustomItem> cue = makeCustomItem("Cue", {image, video});
    std::unique_ptr<LoupeWindowController> window = std::make_unique<LoupeWindowController>();
    // Belongs to the window and is set in the constructor. The window is declared after the host
    // and the items, so it is destroyed before them.
    LoupeViewController *inspector;
};

} // namespace qz::test
