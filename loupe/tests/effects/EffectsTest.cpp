/*
 * Runs the transitions panel and the effects tab against in-memory libraries and presets, using
 * real clicks, key presses and the clipboard. Picking a transition writes a copy into the item,
 * edits change that copy, and the title of the pop-up button tells whether it still matches its
 * favourite. Saving and renaming pass through a modal dialog, whose answer helpers say whether the
 * name was accepted. A shared table of awkward names checks that a name is reduced to the same
 * single line whether it comes from the dialog or from a store. Popups and dialogs are found
 * through QApplication, so they must be open and active when a helper runs.
 */
#include <loupe/effects/LoupeEffectsViewController.h>
#include <loupe/effects/LoupeTransitionButtonViewController.h>
#include <loupe/effects/LoupeTransitionsViewController.h>
#include <loupe/shell/LoupeEffectsPresetDataController.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestItems.h>
#include <outside/flourish/QZEffectPreset.h>
#include <outside/flourish/QZEffectPresetPopUpButtonViewController.h>
#include <outside/flourish/QZEffectsController.h>
#include <outside/flourish/QZTransitionDetailViewController.h>
#include <outside/flourish/QZTransitionPreviewViewController.h>
#include <platform/KeyPath.h>
#include <platform/controls/Popover.h>
#include <testing/Testing.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace qz::test {
namespace {

// Builds a new variable on each call, so effects made separately never share a value. Its value
// starts at 10, which lets a test tell an untouched effect from one edited to 55.
QZEffectVariables oneVariable()
{
    return {std::make_shared<QZEffectIntVariable>("Softness", "", 10, 10, 0, 100)};
}

// The cast is unchecked: the effect must have at least one variable, and the first must be an int
// variable, as oneVariable() makes it.
int softnessOf(const QZEffectTransitionCommon &effect)
{
    return static_cast<const QZEffectIntVariable &>(*effect.variables().front()).value();
}

void click(QWidget &panel, const QString &caption)
{
    // Clicks near the top left corner rather than in the centre, then lets pending events run so
    // that the caller sees the result.
    QTest::mouseClick(control<QAbstractButton>(panel, caption), Qt::LeftButton, {}, {8, 8});
    settle();
}

/// Answers the open naming dialog, and tells whether that closed it.
bool answerName(const QString &name)
{
    typeInto(QApplication::activeModalWidget()->findChild<QLineEdit *>(), name);
    settle();
    return !QApplication::activeModalWidget();
}

/// Answers the open naming dialog with text pasted whole, as from another program, and tells whether that closed it.
bool pasteName(const QString &name)
{
    auto *field = QApplication::activeModalWidget()->findChild<QLineEdit *>();
    QApplication::clipboard()->setText(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    return !QApplication::activeModalWidget();
}

/// Names as a user may paste them or a store give them back, and the one line that each is known by.
const std::pair<QString, QString> awkwardNames[] = {
    {"Fade\nOut", "Fade Out"},
    {"Fade\tOut", "Fade Out"},
    {"\r\n Fade\u2028\u0085 Out\t", "Fade Out"},
    {QString::fromUtf16(u"F\u0001a\u001bd\u007fe\u009f"), "Fade"},
    {QString::fromUtf16(u"\uFEFFFade\u00A0\u202EOut\u200B\u3000"), "Fade Out"},
    {QString(10'000, u'x'), QString(10'000, u'x')},
    {"Slow Fade", "Slow Fade"},
    {"Überblendung «渐变» 🎞️ 👩\u200D👩\u200D👧",
     "Überblendung «渐变» 🎞️ 👩\u200D👩\u200D👧"},
};

// U+2028 and U+2029 are tested by name because Unicode files them under separators, not control
// characters, though they break a line just the same.
bool hasControlCharacters(const QString &text)
{
    return std::ranges::any_of(text, [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// A panel showing an image item, with "Fade" and "Wipe" to choose from. The order of the members
// matters: the controller and the item are built before the panel and outlive it, and popUp and
// preview are looked up inside the panel, so they must come after it.
struct Transitions : testing::Test
{
    Transitions()
    {
        panel.setTransitionController(controller);
        panel.setRepresentedObject(item);
        showAndActivate(panel);
    }

    // Each call gives a new UUID and its own variable, so two transitions of the same name are
    // still different ones.
    static std::shared_ptr<QZTransition> make(const QString &name)
    {
        return std::make_shared<QZTransition>(name, QUuid::createUuid(), true, "", name, oneVariable(), "Basic", 1);
    }

    // Opens the popover and clicks the first cell whose text is exactly the title. The cell has to
    // exist, as the list of matches is indexed without a check.
    void pick(const QString &title)
    {
        QTest::mouseClick(popUp->customPopUpButton(), Qt::LeftButton);
        auto *grid = QApplication::activePopupWidget()->findChild<QListWidget *>();
        const QRect cell = grid->visualItemRect(grid->findItems(title, Qt::MatchExactly).at(0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
    }

    // Reads the item itself through its key path, so it gives what the panel wrote and not what
    // the panel shows.
    std::shared_ptr<QZTransition> stored() const { return sharedForKeyPath<QZTransition>(item.get(), "transition"); }

    const std::shared_ptr<QZTransitionController> controller =
        std::make_shared<QZTransitionController>(QZTransitions{make("Fade"), make("Wipe")});
    const std::shared_ptr<TestImageItem> item = makeImageItem();
    LoupeTransitionsViewController panel;
    LoupeTransitionButtonViewController *popUp = panel.findChild<LoupeTransitionButtonViewController *>();
    QZTransitionPreviewViewController *preview = panel.findChild<QZTransitionPreviewViewController *>();
};

TEST_F(Transitions, FitsTheInspectorsColumnBesideAScrollBar)
{
    constexpr int columnBesideScrollBar = 274;
    // The preview is hidden until a transition is picked, and a layout leaves hidden widgets out
    // of its size hint. Without this pick the narrow panel would be measured.
    pick("Wipe");
    EXPECT_LE(panel.minimumSizeHint().width(), columnBesideScrollBar);
}

TEST_F(Transitions, ThePreviewsCaptionIsCentredOnThePreview)
{
    pick("Wipe");
    const auto captions = panel.findChildren<QLabel *>();
    const QLabel *caption = *std::ranges::find(captions, "Transition Preview", &QLabel::text);
    for (const int width : {280, 420, 600}) {
        panel.resize(width, panel.height());
        settle();
        // The middle of the first line of text, not of the label, which may be taller than its
        // text. The check allows one pixel for the rounding of the halves.
        const int text = caption->contentsRect().top() + caption->fontMetrics().height() / 2;
        EXPECT_NEAR(caption->mapTo(&panel, QPoint(0, text)).y(), preview->mapTo(&panel, preview->rect().center()).y(),
                    1)
            << width;
    }
}

TEST_F(Transitions, PickWritesACopyAndPlaysItWhileRepickingDoesNothing)
{
    EXPECT_FALSE(preview->isVisible());
    pick("Wipe");
    EXPECT_EQ(popUp->buttonTitle(), "Wipe");
    EXPECT_TRUE(preview->isVisible() && preview->isPlaying());
    EXPECT_FALSE(QApplication::activePopupWidget());

    // The edit goes to the item's copy, so the library's own "Wipe", second in the list, must
    // still have 10.
    typeInto(control<QLineEdit>(panel, "Softness"), "55");
    EXPECT_EQ(softnessOf(*controller->availableTransitions()[1]), 10);
    // Writing a fresh copy would reset the value to 10. It stays at 55, and the popover stays
    // open, since nothing was chosen anew.
    pick("Wipe");
    EXPECT_EQ(softnessOf(*stored()), 55);
    EXPECT_TRUE(QApplication::activePopupWidget());

    // "Default" stands for no transition: the item's property becomes null.
    pick("Default");
    EXPECT_EQ(stored(), nullptr);
    EXPECT_EQ(popUp->buttonTitle(), "Default");
}

TEST_F(Transitions, ADoubleClickOpensOnePopoverAndALaterClickClosesIt)
{
    QWidget *button = popUp->customPopUpButton();
    const QPoint centre = button->mapTo(&panel, button->rect().center());
    // Sent to the window instead of the button, so that Qt delivers the second press as it would a
    // real one, with the popover from the first press already open.
    QTest::mouseDClick(panel.windowHandle(), Qt::LeftButton, {}, centre);
    settle();
    ASSERT_TRUE(QApplication::activePopupWidget());
    EXPECT_EQ(panel.window()->findChildren<Popover *>().size(), 1);

    // Waits until a further click can no longer be joined to the double click.
    QTest::qWait(QApplication::doubleClickInterval());
    // An open popup receives the mouse input of the application, so the click goes to its window,
    // with the button's centre translated into the popup's coordinates.
    QTest::mouseClick(QApplication::activePopupWidget()->windowHandle(), Qt::LeftButton, {},
                      QApplication::activePopupWidget()->mapFromGlobal(button->mapToGlobal(button->rect().center())));
    settle();
    EXPECT_FALSE(QApplication::activePopupWidget());
}

TEST_F(Transitions, FavouriteIsNamedStarredUpdatedAndDemotedWhenDeleted)
{
    // Occupies a name beforehand, so that the first answer below is refused as a duplicate.
    controller->transitionPresetController().append(
        std::make_shared<QZTransitionPreset>(QUuid::createUuid(), "Taken", *make("Fade")));
    pick("Wipe");
    click(panel, "Save as Favorite");
    EXPECT_FALSE(answerName("Taken"));
    // The ampersand must appear in the title as it is, not be swallowed as the mark of a keyboard
    // shortcut.
    EXPECT_TRUE(answerName("Mine & yours"));
    EXPECT_EQ(popUp->buttonTitle(), "Mine & yours");

    // The dialog had taken the activation; the panel needs it back before it can receive typed
    // text.
    showAndActivate(panel);
    typeInto(control<QLineEdit>(panel, "Softness"), "55");
    // The star marks a favourite whose values differ from the saved ones. Updating saves them and
    // removes it.
    EXPECT_EQ(popUp->buttonTitle(), "Mine & yours*");
    click(panel, "Update Favorite");
    EXPECT_EQ(popUp->buttonTitle(), "Mine & yours");

    const auto favorite = stored();
    click(panel, "Delete Favorite");
    // Deleting the favourite leaves the very same object in the item. It only stops being a
    // favourite, and its category and title return to those of the transition it was made from.
    EXPECT_EQ(stored(), favorite);
    EXPECT_FALSE(favorite->isFavorite());
    EXPECT_EQ(favorite->category(), "Basic");
    EXPECT_EQ(popUp->buttonTitle(), "Wipe");
}

TEST_F(Transitions, AFavouriteIsNeverSavedOrRenamedWithoutAName)
{
    const auto names = [&] {
        QStringList names;
        for (const auto &preset : controller->transitionPresetController().presets())
            names.append(preset->name());
        return names;
    };
    pick("Wipe");
    // The second round renames the favourite saved by the first, so there is one preset
    // throughout: "Mine", then "Ours".
    for (const auto &[button, name] : {std::pair("Save as Favorite", "Mine"), std::pair("Rename Favorite", "Ours")}) {
        click(panel, button);
        // Typed, or pasted whole: spaces of other kinds and characters that show nothing are blank too.
        const std::pair<QString, bool (*)(const QString &)> blanks[] = {
            {"", answerName},
            {"   ", answerName},
            {QString::fromUtf16(u"\u00A0"), pasteName},
            {QString::fromUtf16(u"\u3000"), pasteName},
            {QString::fromUtf16(u"\u200B\uFEFF\u2003"), pasteName},
            {QString::fromUtf16(u"\u202E\u2066"), pasteName},
        };
        // All blanks are given to the same dialog, which has to stay open and show its message
        // after each. Only the real name that follows closes it.
        for (const auto &[blank, answer] : blanks) {
            ASSERT_FALSE(answer(blank)) << button << " '" << blank.toStdString() << "'";
            const auto labels = QApplication::activeModalWidget()->findChildren<QLabel *>();
            EXPECT_NE(std::ranges::find(labels, "This name cannot be used.", &QLabel::text), labels.end());
        }
        EXPECT_TRUE(answerName(name));
        EXPECT_EQ(names(), QStringList{name});
        EXPECT_EQ(popUp->buttonTitle(), name);
        showAndActivate(panel);
    }
}

TEST_F(Transitions, AFavouriteIsKnownByOneLineOfItsName)
{
    // Opens the popover, copies the text of its cells and closes it again, so that the next click
    // on the button opens it anew.
    const auto grid = [&] {
        QTest::mouseClick(popUp->customPopUpButton(), Qt::LeftButton);
        auto *shown = QApplication::activePopupWidget()->findChild<QListWidget *>();
        QStringList cells;
        for (int row = 0; row < shown->count(); ++row)
            cells.append(shown->item(row)->text());
        QApplication::activePopupWidget()->close();
        settle();
        return cells;
    };
    // A reference, so the sizes and names read below follow each save, rename and deletion.
    const auto &presets = controller->transitionPresetController().presets();
    for (const auto &[typed, known] : awkwardNames) {
        SCOPED_TRACE(typed.left(40).toStdString());
        pick("Wipe");
        click(panel, "Save as Favorite");
        ASSERT_TRUE(pasteName(typed));
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets.front()->name(), known);
        EXPECT_EQ(popUp->buttonTitle(), known);
        // Cell 0 is "Default"; the favourite comes next, before the transitions of the library.
        EXPECT_EQ(grid().at(1), known);

        showAndActivate(panel);
        click(panel, "Rename Favorite");
        // Renamed to something else first, so that the known name found afterwards can come only
        // from the second rename.
        ASSERT_TRUE(answerName("Plain"));
        click(panel, "Rename Favorite");
        ASSERT_TRUE(pasteName(typed));
        EXPECT_EQ(presets.front()->name(), known);
        click(panel, "Delete Favorite");
        // Several rows of the table come down to "Fade Out". A favourite left over from one round
        // would make the next refuse its name as taken.
        ASSERT_TRUE(presets.empty());
    }

    // Given back by a store with a name that shows nothing, a favourite is called as a new one of its transition is at
    // first, and keeps that name.
    const QListWidget *favorites = nullptr;
    // The panel holds more than one list, so the one for favourites is told by its accessible
    // name.
    for (QListWidget *list : panel.findChildren<QListWidget *>()) {
        if (list->accessibleName() == QZTransitionController::favoritesCategory())
            favorites = list;
    }
    ASSERT_TRUE(favorites);
    for (const QString &blank : {QString(), QString::fromUtf16(u"\u200B"), QString::fromUtf16(u"\n\u00A0\u202E")}) {
        controller->transitionPresetController().append(
            std::make_shared<QZTransitionPreset>(QUuid::createUuid(), blank, *make("Fade")));
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets.front()->name(), "Fade");
        ASSERT_EQ(favorites->count(), 1);
        EXPECT_EQ(favorites->item(0)->text(), "Fade");
        // A blank name given later is ignored as well, and the preset keeps "Fade".
        presets.front()->setName(blank);
        EXPECT_EQ(presets.front()->name(), "Fade");
        controller->transitionPresetController().remove(presets.front());
    }

    // A name that differs from a favourite's only in what is cleaned is that favourite's name.
    controller->transitionPresetController().append(
        std::make_shared<QZTransitionPreset>(QUuid::createUuid(), "Fade\nOut", *make("Fade")));
    EXPECT_EQ(presets.front()->name(), "Fade Out");
    pick("Wipe");
    click(panel, "Save as Favorite");
    // Cleaned, this is "Fade Out", the name of the preset above, and is refused as a duplicate.
    // The next answer comes down to nothing and is refused as blank. The dialog stays open until
    // "Fade In" is accepted.
    ASSERT_FALSE(pasteName("Fade\tOut"));
    ASSERT_FALSE(pasteName("\n\t\u0001"));
    EXPECT_TRUE(answerName("Fade In"));
}

// Stands outside the fixture because it needs a library of its own, with line breaks and tabs in
// its names and a category of 10,000 characters.
TEST(TransitionsOfALibrary, ShowTheirNamesAndCategoriesOnOneLineAndALongCategoryElided)
{
    const QString longCategory(10'000, u'c');
    const auto named = [](const QString &name, const QString &category) {
        return std::make_shared<QZTransition>(name, QUuid::createUuid(), true, "", name, oneVariable(), category, 1);
    };
    // Held by the host, and lent to the panel.
    const auto library = std::make_shared<QZTransitionController>(
        QZTransitions{named("Cross\nFade", "Basic\tMoves"), named("Wipe", longCategory)});
    LoupeTransitionsViewController panel;
    panel.setTransitionController(library);
    panel.setRepresentedObject(makeImageItem());
    showAndActivate(panel);
    QTest::mouseClick(panel.findChild<LoupeTransitionButtonViewController *>()->customPopUpButton(), Qt::LeftButton);
    QWidget *shown = QApplication::activePopupWidget();
    auto *grid = shown->findChild<QListWidget *>();
    auto *categories = shown->findChild<QComboBox *>();
    const auto cells = [grid] {
        QStringList texts;
        for (int row = 0; row < grid->count(); ++row)
            texts.append(grid->item(row)->text());
        return texts;
    };
    EXPECT_EQ(cells(), (QStringList{"Default", "Cross Fade", "Wipe"}));
    // One entry that stands for no particular category, then the two of the library in order.
    ASSERT_EQ(categories->count(), 3);
    EXPECT_EQ(categories->itemText(1), "Basic Moves");
    // The menu may show at most the width of 40 average characters of the long category.
    EXPECT_LE(categories->fontMetrics().horizontalAdvance(categories->itemText(2)),
              40 * categories->fontMetrics().averageCharWidth());

    // A category is told by itself, not by what the menu shows of it.
    categories->setCurrentIndex(2);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand.
    Q_EMIT categories->activated(2);
    // The shortened entry still filters by the full category: "Wipe" remains, "Cross Fade" goes,
    // and "Default" is offered whatever the category.
    EXPECT_EQ(cells(), (QStringList{"Default", "Wipe"}));
    shown->close();
    settle();
}

TEST_F(Transitions, ItemWithoutAKeyPathShowsNothingOfThePreviousOne)
{
    // Leaves a title, a preview and details in the panel, so that anything not cleared for the
    // next item would show.
    pick("Fade");
    const auto bare = makeImageItem();
    // This item offers no transition property at all, which is a different case from one whose
    // transition is null.
    bare->keyPaths.erase(LoupeItemMediaProperty::transition);
    panel.setRepresentedObject(bare);

    EXPECT_EQ(popUp->buttonTitle(), "Default");
    EXPECT_EQ(preview->representedObject(), nullptr);
    EXPECT_FALSE(panel.findChild<QZEffectDetailViewController *>()->isVisible());
}

// Keeps the presets in a plain vector that tests fill and clear directly, as if a store had given
// them back. The observed item plays no part here: it reads as null, and setting it does nothing.
struct PresetStore : LoupeEffectsPresetDataController
{
    std::vector<std::shared_ptr<QZEffectPreset>> effectPresets() const override { return presets; }
    QZEffects currentEffects() const override { return controller->effects(); }
    std::optional<QUuid> selectedPresetUUID() const override
    {
        return selected ? std::optional(selected->uuid()) : std::nullopt;
    }
    std::shared_ptr<QZEffectPreset> selectedEffectPreset() const override { return selected; }
    std::shared_ptr<QZEffectsController> currentEffectsController() const override { return controller; }
    // The index is not checked and must be that of an existing preset.
    void removePresetAt(int index) override { presets.erase(presets.begin() + index); }
    void appendPreset(const std::shared_ptr<QZEffectPreset> &preset) override { presets.push_back(preset); }
    LoupeItemPtr observedItem() const override { return nullptr; }
    void setObservedItem(const LoupeItemPtr &) override {}

    // Remembers the choice and hands the preset's effects to the receiver. The receiver must have
    // been set on the controller beforehand, and the preset must not be null.
    void selectEffectsPreset(const std::shared_ptr<QZEffectPreset> &preset) override
    {
        selected = preset;
        controller->observedEffectsReceiver()->setAllEffects(preset->effects());
    }

    // A library with one effect, "Blur", enabled from the start.
    std::shared_ptr<QZEffectsController> controller = std::make_shared<QZEffectsController>(
        QZEffects{std::make_shared<QZEffect>("Blur", QUuid::createUuid(), true, "", "blur", oneVariable(), "Basic")});
    std::vector<std::shared_ptr<QZEffectPreset>> presets;
    // Held apart from the list, so clearing the presets does not change which one is selected.
    std::shared_ptr<QZEffectPreset> selected;
};

/// The Effects tab of an image item, with a store of presets, shown and active.
struct EffectsTab : testing::Test
{
    EffectsTab()
    {
        // The receiver is the item, passed as a raw pointer. It is set before the tab sees the
        // controller, and the item is declared first so that it outlives both the store and the
        // tab.
        store->controller->setObservedEffectsReceiver(item.get());
        tab.setEffectsController(store->controller);
        tab.setEffectsPresetDataController(store);
        showAndActivate(tab);
    }

    const std::shared_ptr<TestImageItem> item = makeImageItem();
    const std::shared_ptr<PresetStore> store = std::make_shared<PresetStore>();
    LoupeEffectsViewController tab;
};

TEST_F(EffectsTab, EditsTheReceiversEffectsAndSavesAndRestoresAPreset)
{
    auto *popUp = tab.findChild<QZEffectPresetPopUpButtonViewController *>();
    // Chooses by keyboard: the entry is made active and confirmed with Return, so no position in
    // the menu has to be worked out. The title must exist, since the result of the search is
    // dereferenced at once.
    const auto chooseEntry = [](QAbstractButton *button, const QString &title) {
        QTest::mouseClick(button, Qt::LeftButton);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QList<QAction *> actions = menu->actions();
        menu->setActiveAction(*std::ranges::find(actions, title, &QAction::text));
        QTest::keyClick(menu, Qt::Key_Return);
        settle();
    };

    chooseEntry(control<QAbstractButton>(tab, "Add an Effect"), "Blur");
    ASSERT_EQ(item->effects().size(), 1U);
    chooseEntry(popUp->customPopUpButton(), "Save as Preset…");
    EXPECT_TRUE(answerName("Soft"));
    EXPECT_EQ(popUp->buttonTitle(), "Soft");

    // The button that carries the effect's name switches it off. The item's effects then differ
    // from the preset, hence the star.
    click(tab, "Blur");
    EXPECT_FALSE(item->effects().front()->isEnabled());
    EXPECT_EQ(popUp->buttonTitle(), "Soft*");
    click(tab, "Remove effect");
    EXPECT_TRUE(item->effects().empty());

    chooseEntry(popUp->customPopUpButton(), "Soft");
    ASSERT_EQ(item->effects().size(), 1U);
    // Enabled again although the item's effect had been switched off after saving: the preset has
    // its own state, which that edit did not reach.
    EXPECT_TRUE(item->effects().front()->isEnabled());
}

TEST_F(EffectsTab, APresetIsKnownByOneLineOfItsNameAndItsMenuStaysNarrow)
{
    auto *popUp = tab.findChild<QZEffectPresetPopUpButtonViewController *>();
    const auto openMenu = [&] {
        QTest::mouseClick(popUp->customPopUpButton(), Qt::LeftButton);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    const auto chooseEntry = [&](const QString &title) {
        QMenu *menu = openMenu();
        const QList<QAction *> actions = menu->actions();
        menu->setActiveAction(*std::ranges::find(actions, title, &QAction::text));
        QTest::keyClick(menu, Qt::Key_Return);
        settle();
    };
    // Narrow, in one line a choice, and a short name whole.
    const auto menuShows = [&](const QString &known) {
        QMenu *menu = openMenu();
        const int width = menu->sizeHint().width();
        // The width of 40 average characters, and 100 pixels more for what surrounds the text.
        const int limit = 40 * menu->fontMetrics().averageCharWidth() + 100;
        QStringList titles;
        for (const QAction *action : menu->actions())
            titles.append(action->text());
        menu->close();
        settle();
        EXPECT_LE(width, limit);
        EXPECT_TRUE(std::ranges::none_of(titles, hasControlCharacters));
        // A name of more than 40 characters may be shortened, so only the width and the missing
        // control characters count for it. A shorter one must appear whole.
        return known.size() > 40 || titles.contains(known);
    };
    // Gives the item the "Blur" effect, so that the presets made below have something to hold.
    store->controller->observedEffectsReceiver()->setAllEffects(store->controller->availableEffects());

    for (const auto &[typed, known] : awkwardNames) {
        SCOPED_TRACE(typed.left(40).toStdString());
        // Named in the dialog.
        chooseEntry("Save as Preset…");
        ASSERT_TRUE(pasteName(typed));
        EXPECT_EQ(store->presets.back()->name(), known);
        EXPECT_EQ(popUp->buttonTitle(), known);
        EXPECT_TRUE(menuShows(known));
        // Emptied after each step, so back() is always the preset just made, although several rows
        // end in the same name.
        store->presets.clear();

        // Given back by a store.
        store->presets = {std::make_shared<QZEffectPreset>(QUuid::createUuid(), typed, item->effects())};
        EXPECT_EQ(store->presets.back()->name(), known);
        EXPECT_TRUE(menuShows(known));
        store->presets.clear();
    }

    // Given back by a store with a name that shows nothing, a preset is still there to be chosen and removed.
    for (const QString &blank : {QString(), QString::fromUtf16(u"\u200B"), QString::fromUtf16(u"\t\u3000\uFEFF")}) {
        store->presets = {std::make_shared<QZEffectPreset>(QUuid::createUuid(), blank, item->effects())};
        EXPECT_TRUE(menuShows("Untitled"));
        chooseEntry("Untitled");
        EXPECT_EQ(popUp->buttonTitle(), "Untitled");
        store->presets.clear();
    }

    // A name that shows nothing is no name.
    chooseEntry("Save as Preset…");
    EXPECT_FALSE(pasteName(QString::fromUtf16(u"\u00A0\u3000\u200B\u202E")));
    EXPECT_TRUE(store->presets.empty());
    // The refused name leaves the dialog open, so it has to be closed here before the test ends.
    QApplication::activeModalWidget()->close();
    settle();
}

} // namespace
} // namespace qz::test
