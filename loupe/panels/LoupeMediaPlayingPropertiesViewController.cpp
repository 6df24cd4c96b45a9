/*
 * Builds a form of playback controls for one item and ties each control to an item property
 * through its key path. loadView() makes the controls and puts them into rows, hidden at first and
 * kept by property in m_rows. For a new item, configureView() then picks the rows to show, and
 * setupBindings() fills the pop-ups and collects bindings and connections in m_bindings until
 * teardownBindings() clears them. A change of playback behaviour picks the rows again while the
 * item stays the same. Slider and field for the play rate share one key path.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/panels/LoupeBindings.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/panels/LoupeMediaPlayingPropertiesViewController.h>
#include <loupe/shell/Inspector.h>
#include <outside/sundry/NumberFormatters.h>
#include <outside/sundry/QZTimeTransformer.h>
#include <outside/sundry/ShownNames.h>
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>
#include <platform/controls/Field.h>
#include <platform/controls/Stepper.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <limits>

namespace qz {

namespace {

using Property = LoupeItemMediaProperty;

constexpr double minimumPlayRate = 0.2;
constexpr double maximumPlayRate = 2;
constexpr double normalPlayRate = 1;
// QSlider counts in whole numbers, so a position is a hundredth of a rate: rates 0.2 to 2 become
// positions 20 to 200.
constexpr double sliderStepsPerUnit = 100;
constexpr int sliderTickCount = 10;
constexpr int spacingAfterSlider = 4;
/// A host's int property would wrap around beyond this.
constexpr double maximumLoopCount = std::numeric_limits<int>::max();
constexpr int numberFontSize = 12;

/// Refuses a negative time.
class LengthOfTimeFormatter : public SecondsFormatter
{
public:
    LengthOfTimeFormatter()
        : SecondsFormatter(false)
    {}

    std::optional<double> value(const QString &text) const override
    {
        const std::optional<double> seconds = SecondsFormatter::value(text);
        // An empty optional compares as less than any number, so text that gives no time fails
        // this test just as a negative time does.
        return seconds >= 0.0 ? seconds : std::nullopt;
    }
};

// Decides both whether the loop and end rows may appear and whether the duration is read-only.
bool hasTimeline(LoupeItemContentType type)
{
    return type == LoupeItemContentType::video || type == LoupeItemContentType::audio;
}

bool showsRow(const LoupeItem &item, Property property)
{
    // A key path is the first condition for every row, whatever the item says below.
    if (!item.keyPath(property))
        return false;
    const bool hasPlaybackBehavior = item.keyPath(Property::playbackBehavior).has_value();
    // The loop and end rows depend on the playback behaviour and on a timeline. An item that has
    // the behaviour but is neither video nor audio shows none of them, even if its own shows...()
    // answers are true.
    const bool decidesOptionalRows = hasPlaybackBehavior && hasTimeline(item.contentType());
    switch (property) {
    case Property::endBehaviorTimesToLoop:
        return decidesOptionalRows && item.showsPlaybackLoopCount();
    case Property::endBehaviorLoopTime:
        return decidesOptionalRows && item.showsEndBehaviorLoopTime();
    case Property::softLoop:
        return decidesOptionalRows && item.showsSoftLoop();
    // Without a playback behaviour nothing else governs the end behaviour, so its key path is
    // enough. With one, it follows the same rule as the loop rows.
    case Property::endBehavior:
        return !hasPlaybackBehavior || (decidesOptionalRows && item.showsEndBehavior());
    default:
        return true;
    }
}

Field *makeNumberField(std::shared_ptr<const Formatter> formatter)
{
    Field *field = makeField(std::move(formatter));
    QFont font = field->font();
    font.setPixelSize(numberFontSize);
    field->setFont(font);
    return field;
}

void populate(QComboBox *popUp, const LoupeItem &item, Property property)
{
    // Cleared before the key path is tested, so that an item without the property doesn't keep the
    // options of the one before.
    popUp->clear();
    if (!item.keyPath(property))
        return;
    // The tag becomes the entry's user data, which focusFieldOfPlaybackBehavior() reads back with
    // currentData().
    for (const LoupeItemOption &option : item.options(property))
        popUp->addItem(shownName(option.title, popUp->fontMetrics()), option.tag);
}

} // namespace

LoupeMediaPlayingPropertiesViewController::LoupeMediaPlayingPropertiesViewController(QWidget *parent)
    : LoupeMediaPropertyViewController(parent)
{}

void LoupeMediaPlayingPropertiesViewController::loadView()
{
    // Must come first: the rows below take the control pointers, which are null until then.
    makeControls();

    auto *form = new LoupeForm(this);
    const auto addRow = [&](Property property, const char *captionKey, QWidget *control) {
        // The soft loop row passes no caption key, as its check box carries its own text. The
        // empty caption still gives it a row in m_rows.
        m_rows[property] = form->addRow(captionKey ? Inspector::bundle().text(captionKey) : QString(), control);
        // Stays hidden until setBehaviorVisibility() has an item to judge by.
        m_rows[property]->hide();
    };
    addRow(Property::playbackBehavior, "QZ_PLAYBACK_BEHAVIOR_LABEL", m_playbackBehaviorPopUp);
    addRow(Property::endBehaviorTimesToLoop, "QZ_END_BEHAVIOR_TIMES_TO_LOOP_LABEL",
           makeSteppedField(m_timesToLoopField, m_timesToLoopStepper));
    addRow(Property::endBehaviorLoopTime, "QZ_END_BEHAVIOR_LOOP_TIME_LABEL", m_loopTimeField);
    addRow(Property::softLoop, nullptr, m_softLoopCheckBox);
    addRow(Property::endBehavior, "QZ_END_BEHAVIOR_LABEL", m_endBehaviorPopUp);
    addRow(Property::duration, "QZ_DURATION_LABEL", m_durationField);
    addRow(Property::delayTime, "QZ_DELAY_TIME_LABEL", m_delayTimeField);
    addRow(Property::playRate, "QZ_PLAY_RATE_LABEL",
           makeControlGroup({m_playRateSlider, m_playRateField}, spacingAfterSlider));
}

void LoupeMediaPlayingPropertiesViewController::makeControls()
{
    m_playbackBehaviorPopUp = makePopUp();
    m_endBehaviorPopUp = makePopUp();

    const auto count = std::make_shared<QZCustomNumberFormatter>();
    count->minimum = 0;
    count->maximum = maximumLoopCount;
    count->allowsFloats = false;
    m_timesToLoopField = makeNumberField(count);
    m_timesToLoopStepper = new Stepper;
    m_timesToLoopStepper->setRange(1, maximumLoopCount);

    // One formatter serves all three time fields, which share its ownership.
    const auto seconds = std::make_shared<LengthOfTimeFormatter>();
    m_loopTimeField = makeNumberField(seconds);
    m_durationField = makeNumberField(seconds);
    m_delayTimeField = makeNumberField(seconds);

    m_softLoopCheckBox = makeCheckBox(Inspector::bundle().text("QZ_SOFT_LOOP_LABEL"));
    m_softLoopCheckBox->setToolTip(Inspector::bundle().text("QZ_SOFT_LOOP_TOOL_TIP"));

    m_playRateSlider = makeSlider();
    m_playRateSlider->setRange(qRound(minimumPlayRate * sliderStepsPerUnit),
                               qRound(maximumPlayRate * sliderStepsPerUnit));
    m_playRateSlider->setValue(qRound(normalPlayRate * sliderStepsPerUnit));
    m_playRateSlider->setTickPosition(QSlider::TicksAbove);
    // Ten ticks enclose nine gaps: (200 - 20) / 9 = 20, which puts ticks at 20, 40 and so on up to
    // 200, with one at either end.
    m_playRateSlider->setTickInterval((m_playRateSlider->maximum() - m_playRateSlider->minimum())
                                      / (sliderTickCount - 1));

    const auto percent = std::make_shared<QZPercentNumberFormatter>();
    percent->minimum = minimumPlayRate;
    percent->maximum = maximumPlayRate;
    percent->defaultValue = normalPlayRate;
    m_playRateField = makeField(percent);
    // Sized for the text of the highest rate.
    m_playRateField->setWidthForText(percent->text(maximumPlayRate));
    // Takes the field out of the Tab order, in line with setupNextKeyViews(), which leaves it out
    // too.
    m_playRateField->setFocusPolicy(Qt::ClickFocus);
}

void LoupeMediaPlayingPropertiesViewController::configureView(LoupeItemContentType itemType)
{
    // Reads item(), so the new item must already be the represented object. setRepresentedObject()
    // sees to that.
    setBehaviorVisibility();
    if (itemType == LoupeItemContentType::custom)
        return;

    const bool isReadOnly = hasTimeline(itemType);
    // A default palette sets no colours of its own, so applying it removes the grey left by an
    // earlier video or audio item.
    QPalette colors;
    if (isReadOnly)
        colors.setColor(QPalette::Text, Qt::gray);
    m_durationField->setPalette(colors);
    m_durationField->setReadOnly(isReadOnly);
}

void LoupeMediaPlayingPropertiesViewController::setupNextKeyViews()
{
    // This order departs from the rows: the end behaviour comes straight after the playback
    // behaviour, and the loop time before the loop count.
    setKeyViews({m_playbackBehaviorPopUp, m_endBehaviorPopUp, m_loopTimeField, m_timesToLoopField, m_timesToLoopStepper,
                 m_softLoopCheckBox, m_durationField, m_delayTimeField, m_playRateSlider});
}

void LoupeMediaPlayingPropertiesViewController::setBehaviorVisibility()
{
    // Needs an item, since it is dereferenced for each row. Both callers, configureView() and the
    // observer of the playback behaviour, run while one is represented.
    const LoupeItemPtr shown = item();
    for (const auto &[property, row] : m_rows)
        row->setVisible(showsRow(*shown, property));
}

void LoupeMediaPlayingPropertiesViewController::setupBindings()
{
    using Self = LoupeMediaPlayingPropertiesViewController;
    LoupeMediaPropertyViewController::setupBindings();

    const LoupeItemPtr shown = item();
    // The item is handed over as a raw pointer, and the key path may be absent.
    // setRepresentedObject() tears the bindings down before it replaces the item.
    const auto at = [&](Property property) { return LoupeBindingTarget{shown.get(), shown->keyPath(property)}; };
    // The entries must exist before the tag bindings are made, or there would be nothing to
    // select.
    populate(m_playbackBehaviorPopUp, *shown, Property::playbackBehavior);
    populate(m_endBehaviorPopUp, *shown, Property::endBehavior);

    m_bindings.push_back(bindSelectedTag(m_playbackBehaviorPopUp, at(Property::playbackBehavior)));
    m_bindings.push_back(bindValue(m_timesToLoopField, at(Property::endBehaviorTimesToLoop), QMetaType::Int));
    m_bindings.push_back(bindValue(m_timesToLoopStepper, at(Property::endBehaviorTimesToLoop), QMetaType::Int));
    m_bindings.push_back(bindValue(m_loopTimeField, at(Property::endBehaviorLoopTime)));
    m_bindings.push_back(bindChecked(m_softLoopCheckBox, at(Property::softLoop)));
    m_bindings.push_back(bindSelectedTag(m_endBehaviorPopUp, at(Property::endBehavior)));
    m_bindings.push_back(bindValue(m_durationField, at(Property::duration)));
    m_bindings.push_back(bindValue(m_delayTimeField, at(Property::delayTime)));
    // The factor turns a rate into a position and back: 1.5 sits at 150.
    m_bindings.push_back(bindValue(m_playRateSlider, at(Property::playRate), sliderStepsPerUnit, normalPlayRate));
    m_bindings.push_back(bindValue(m_playRateField, at(Property::playRate)));
    // The answers of showsRow() can change with the playback behaviour, so the rows are judged
    // again after each change. An item without that property needs no such observer.
    if (const auto keyPath = shown->keyPath(Property::playbackBehavior))
        m_bindings.push_back(observeKeyPath(shown.get(), *keyPath, [this] { setBehaviorVisibility(); }));

    // Connected after the bindings: by then the item has the new value, and the row to focus has appeared.
    m_bindings.emplace_back(
        connect(m_playbackBehaviorPopUp, &QComboBox::activated, this, &Self::focusFieldOfPlaybackBehavior));
    // Connected after the slider's binding, so a value set while that binding is made is not
    // announced.
    m_bindings.emplace_back(connect(m_playRateSlider, &QSlider::valueChanged, this, &Self::announcePlayRate));

    // A drag writes the rate at every step, and is undone as one.
    const auto drag = std::make_shared<std::optional<UndoGroup>>();
    // The two lambdas share the holder of the undo group: pressing opens the group and releasing
    // destroys it. Should both connections go in mid-drag, the holder goes with them and ends the
    // group.
    m_bindings.emplace_back(connect(m_playRateSlider, &QSlider::sliderPressed, this, [this, drag] {
        drag->emplace(mediaFill() ? mediaFill()->undoManager() : nullptr);
    }));
    m_bindings.emplace_back(connect(m_playRateSlider, &QSlider::sliderReleased, this, [drag] { drag->reset(); }));
}

void LoupeMediaPlayingPropertiesViewController::teardownBindings()
{
    LoupeMediaPropertyViewController::teardownBindings();
    // Without this, the next setupBindings() would add a second set of connections to the same
    // controls.
    m_bindings.clear();
}

// QComboBox emits activated() for a choice by the user, not for an index set by code, so showing
// another item doesn't move the focus here.
void LoupeMediaPlayingPropertiesViewController::focusFieldOfPlaybackBehavior()
{
    const QVariant tag = m_playbackBehaviorPopUp->currentData();
    Field *field = nullptr;
    if (tag == item()->playbackBehaviorTimesToLoopTag())
        field = m_timesToLoopField;
    else if (tag == item()->playbackBehaviorLoopTimeTag())
        field = m_loopTimeField;

    // isVisibleTo() asks whether the row itself is hidden, regardless of whether the panel is on
    // screen. A field in a hidden row must not take the focus.
    if (field && field->isVisibleTo(this)) {
        field->setFocus();
        // With the old number selected, typing replaces it.
        field->selectAll();
    }
}

void LoupeMediaPlayingPropertiesViewController::announcePlayRate(int sliderPosition)
{
    // The divisor is a double, so the fraction survives: position 125 is announced as 1.25.
    NotificationCenter::instance().post(playRateChangedNotification, this,
                                        {{playRateKey, sliderPosition / sliderStepsPerUnit}});
}

} // namespace qz
