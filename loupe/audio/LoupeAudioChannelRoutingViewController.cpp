/*
 * Shows the routing of media channels to the host's outputs as a matrix and writes clicks back to
 * the model. Changes of the fill, its channel list, its mapping mode or a channel's entries lead
 * to refreshCells(), which reads the outputs afresh and redraws the cells through
 * displayMapping(). Clicks and menu choices pass through handleInput() to an edit, and edit()
 * holds back redraws until the model is complete, then refreshes once and tells the host last. The
 * grid exists only after loadView(), so the refresh methods do nothing before that.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/LoupeBundle.h>
#include <loupe/audio/AudioOutputTable.h>
#include <loupe/audio/AudioSection.h>
#include <loupe/audio/LoupeAudioChannelRoutingViewController.h>
#include <loupe/audio/RoutingGrid.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <outside/sundry/Collections.h>
#include <outside/sundry/MatrixView.h>
#include <platform/KeyPath.h>
#include <platform/controls/Controls.h>

#include <QGridLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

namespace qz {

namespace {

constexpr int headerGap = 2;

// Each entry gets an identifier of its own. Entries are matched to outputs by channel index, not
// by that identifier.
QZMediaAudioOutputPtr entryFor(const LoupeAudioOutput &output)
{
    return std::make_shared<QZMediaAudioOutput>(makeUuid(), output.outputChannelIndex());
}

/// The position of the first of `entries` that plays on `output`.
std::optional<int> findEntry(const QZMediaAudioOutputs &entries, const LoupeAudioOutput &output)
{
    const std::optional<quint32> index = output.outputChannelIndex();
    const auto found = std::ranges::find(entries, index, &QZMediaAudioOutput::selectedOutputChannelIndex);
    return found != entries.end() ? std::optional(int(found - entries.begin())) : std::nullopt;
}

// Turns what automatic routing shows into entries. With three channels and two outputs, the rows
// get outputs 0, 1 and 0. There must be at least one output, since the count is a divisor;
// setMapping() has checked a column against it by then.
void writeOutAutomaticRouting(const QZMediaAudioChannels &channels, const AudioOutputTable &outputs)
{
    for (int row = 0; row < channels.size(); ++row) {
        channels[row]->removeAllAudioOutputs();
        channels[row]->appendAudioOutput(entryFor(outputs.at(row % outputs.count())));
    }
}

} // namespace

LoupeAudioChannelRoutingViewController::LoupeAudioChannelRoutingViewController(
    LoupeAudioDelegate *audioDelegate, std::shared_ptr<QObject> representedObject, QWidget *parent)
    : Controller(parent)
    , m_audioDelegate(audioDelegate)
{
    // The view has not loaded yet, so the base class call is enough: viewDidLoad() sets up the
    // observers.
    Controller::setRepresentedObject(std::move(representedObject));
}

void LoupeAudioChannelRoutingViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    Controller::setRepresentedObject(std::move(object));
    // Before loading there is no grid to fill. Afterwards the observers must move to the new item,
    // or the matrix would go on following the old one.
    if (isViewLoaded())
        setupObjectObservers();
}

void LoupeAudioChannelRoutingViewController::refreshRowHeaders()
{
    if (!m_grid)
        return;
    const auto audio = audioProperties();
    QList<RoutingGrid::RowTitle> titles;
    for (const QZMediaAudioChannelPtr &channel : audio ? audio->audioChannels() : QZMediaAudioChannels())
        titles.append({channel->displayName(), channel->index()});
    // Without audio one untitled row remains, which displayMapping() leaves dark.
    m_grid->setRows(audio ? int(titles.size()) : 1, titles);
    refreshCells();
}

void LoupeAudioChannelRoutingViewController::refreshColumnHeaders()
{
    if (!m_grid)
        return;
    // The same table serves the titles and the cells, so both describe the same moment.
    const AudioOutputTable outputs(m_audioDelegate);
    QStringList titles;
    for (int column = 0; column < outputs.count(); ++column)
        titles.append(outputs.at(column).title());
    // Without a delegate there is one untitled column. A delegate with no outputs gives no columns
    // at all.
    m_grid->setColumns(m_audioDelegate ? outputs.count() : 1, titles);
    displayMapping(outputs);
}

// Validates the cell, writes out an automatic routing if there is one, and then adds or removes a
// single entry. The result of the lambda tells edit() whether to notify the host.
void LoupeAudioChannelRoutingViewController::setMapping(int row, int column, bool state)
{
    edit([&](QZMediaFillAudioProperties &audio) {
        const AudioOutputTable outputs(m_audioDelegate);
        const QZMediaAudioChannels channels = audio.audioChannels();
        // A column that repeats an earlier channel index is refused, as its cells never light
        // under custom routing.
        if (!isValidIndex(channels, row) || column < 0 || column >= outputs.count()
            || !outputs.isFirstWithItsIndex(column))
            return false;
        // Must come before the lookup. Switching off the lit cell 0, 0 of an automatic routing
        // needs an entry to remove, and the other rows need theirs to keep playing where they did.
        if (!audio.isCustomMapping())
            writeOutAutomaticRouting(channels, outputs);

        const std::optional<int> entry = findEntry(channels[row]->audioOutputs(), outputs.at(column));
        // The cell already has the wanted state. Adding again would leave a duplicate entry, and a
        // later removal takes away just the first.
        if (entry.has_value() == state)
            return false;
        if (state)
            channels[row]->appendAudioOutput(entryFor(outputs.at(column)));
        else
            channels[row]->removeAudioOutput(*entry);
        // Set after the entries are in place, so that the custom routing is complete when the mode
        // changes.
        audio.setCustomMapping(true);
        return true;
    });
}

// Automatic routing is worked out from row and column alone, so the entries can go.
void LoupeAudioChannelRoutingViewController::autoMapAction()
{
    if (m_audioDelegate)
        removeAllEntries(false);
}

void LoupeAudioChannelRoutingViewController::clearMapAction()
{
    removeAllEntries(true);
}

void LoupeAudioChannelRoutingViewController::loadView()
{
    Controller::loadView();
    const Bundle &bundle = loupeBundle();

    QPushButton *mappingButton = makeSmallButton(bundle.text("QZ_CHANNEL_MAP"));
    auto *menu = new QMenu(mappingButton);
    // The menu and the matrix both go through handleInput(), so isHandlingInput() covers either
    // while the host is being called.
    menu->addAction(withoutMnemonic(bundle.text("QZ_CHANNEL_AUTO_MAP")), this,
                    [this] { handleInput([this] { autoMapAction(); }); });
    menu->addAction(withoutMnemonic(bundle.text("QZ_CHANNEL_CLEAR_MAP")), this,
                    [this] { handleInput([this] { clearMapAction(); }); });
    mappingButton->setMenu(menu);

    QLabel *outputChannelLabel = makeLabel(bundle.text("QZ_OUTPUT_CHANNEL"));
    outputChannelLabel->setAlignment(Qt::AlignCenter);

    m_grid = new RoutingGrid;
    m_grid->matrix()->setAccessibleName(bundle.text("QZ_CHANNEL_ROUTING"));
    m_grid->matrix()->setAction([this](int row, int column, bool isLit) {
        handleInput([this, row, column, isLit] { setMapping(row, column, isLit); });
    });

    // The even rows and columns hold the widgets, the odd ones the gaps between them.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(QMargins() + defaultChildSpacing);
    layout->setSpacing(0);
    layout->addWidget(mappingButton, 0, 0, 1, 3, Qt::AlignLeading);
    layout->addWidget(outputChannelLabel, 0, 4);
    layout->addWidget(m_grid->outputChannelHeaderContainer(), 2, 4);
    layout->addWidget(new VerticalLabel(bundle.text("QZ_MEDIA_CHANNEL"), Qt::AlignCenter), 4, 0);
    layout->addWidget(m_grid->mediaChannelHeaderContainer(), 4, 2);
    layout->addWidget(m_grid, 4, 4);
    for (const auto &[line, gap] : {std::pair(1, defaultSiblingSpacing), std::pair(3, headerGap)}) {
        layout->setRowMinimumHeight(line, gap);
        layout->setColumnMinimumWidth(line, gap);
    }
    // The matrix cell takes the spare space, and the headers keep their size.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(4, 1);
}

void LoupeAudioChannelRoutingViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    setupObjectObservers();
}

void LoupeAudioChannelRoutingViewController::viewWillAppear()
{
    Controller::viewWillAppear();
    // Keeps the focus from the controls until the user asks for it with Tab.
    setFocus();
}

// Looked up anew on each call, so a replaced fill or item is never served from a stale pointer.
// Null for an item without sound or without a fill.
std::shared_ptr<QZMediaFillAudioProperties> LoupeAudioChannelRoutingViewController::audioProperties() const
{
    const auto fill = mediaFillOf(itemWithSound(*this).get());
    return fill ? fill->audioProperties() : nullptr;
}

void LoupeAudioChannelRoutingViewController::setupObjectObservers()
{
    m_fillReplacements =
        observeMediaFill(itemWithSound(*this).get(), [this](const auto &fill) { startObserving(fill); });
}

// Assigning the observations replaces those of the previous fill. The final call fills the grid
// from the new one without waiting for a change.
void LoupeAudioChannelRoutingViewController::startObserving(const std::shared_ptr<QZMediaFill> &fill)
{
    m_channelListChanges =
        observeKeyPath(fill.get(), QStringLiteral("audioProperties.audioChannels"), [this] { channelsChanged(); });
    m_mappingChanges =
        observeKeyPath(fill.get(), QStringLiteral("audioProperties.isCustomMapping"), [this] { refreshCells(); });
    channelsChanged();
}

void LoupeAudioChannelRoutingViewController::channelsChanged()
{
    // The connections belong to the channels of the former list and are rebuilt for the present
    // one.
    m_entryChanges.clear();
    if (const auto audio = audioProperties()) {
        for (const QZMediaAudioChannelPtr &channel : audio->audioChannels())
            m_entryChanges.emplace_back(
                connect(channel.get(), &QZMediaAudioChannel::audioOutputsChanged, this, [this] { refreshCells(); }));
    }
    refreshRowHeaders();
}

// Does nothing during an edit, which may change several channels in turn; edit() calls this again
// once the flag is back.
void LoupeAudioChannelRoutingViewController::refreshCells()
{
    // By way of the columns, since the host's outputs may have changed without a notice so far.
    if (!m_isSettingMapping)
        refreshColumnHeaders();
}

void LoupeAudioChannelRoutingViewController::displayMapping(const AudioOutputTable &outputs)
{
    const auto audio = audioProperties();
    const QZMediaAudioChannels channels = audio ? audio->audioChannels() : QZMediaAudioChannels();
    const int columns = m_grid->matrix()->numberOfColumns();
    const auto plays = [&](int row, int column) {
        // Covers the single row shown without audio. It also guards the next line: without audio
        // there are no channels, so `audio` is not touched when null.
        if (row >= channels.size())
            return false;
        // With two columns, row 3 lights column 1.
        if (!audio->isCustomMapping())
            return column == row % columns;
        // Without a delegate the matrix has one column while the table is empty, so the bound is
        // checked before the output is read.
        return column < outputs.count() && outputs.isFirstWithItsIndex(column)
               && findEntry(channels[row]->audioOutputs(), outputs.at(column));
    };

    for (int row = 0; row < m_grid->matrix()->numberOfRows(); ++row) {
        for (int column = 0; column < columns; ++column)
            m_grid->matrix()->setItem(plays(row, column) ? ItemState::on : ItemState::off, row, column);
    }
}

void LoupeAudioChannelRoutingViewController::removeAllEntries(bool isCustomMapping)
{
    edit([isCustomMapping](QZMediaFillAudioProperties &audio) {
        for (const QZMediaAudioChannelPtr &channel : audio.audioChannels())
            channel->removeAllAudioOutputs();
        audio.setCustomMapping(isCustomMapping);
        return true;
    });
}

/// `change` answers whether the host is to be told. The cells follow the model either way: one may show a click that
/// came to nothing.
void LoupeAudioChannelRoutingViewController::edit(const std::function<bool(QZMediaFillAudioProperties &)> &change)
{
    // Holds the fill for the call to the host at the end.
    const auto fill = mediaFillOf(itemWithSound(*this).get());
    bool hasChanged = false;
    if (const auto audio = audioProperties()) {
        // The scope ends before refreshCells() below, which would otherwise skip its work. The
        // rollback restores the earlier value, so a nested edit does not lift the hold of an outer
        // one.
        const QScopedValueRollback isSetting(m_isSettingMapping, true);
        hasChanged = change(*audio);
    }
    refreshCells();
    // Last, because the host may do anything in reply, even let this view be deleted. No member is
    // used after the call.
    if (hasChanged && m_audioDelegate)
        m_audioDelegate->updateAudioChannelInfo(fill);
}

void LoupeAudioChannelRoutingViewController::handleInput(const std::function<void()> &handler)
{
    // Input still reaches a matrix whose popover has closed, as the second click of a double click does before the
    // event loop runs again. Its deletion is then pending, and any call to the host may let it run.
    if (!isVisible())
        return;
    const QPointer self(this);
    // A count rather than a flag, since a host that runs the event loop can let a second handler
    // start inside the first.
    ++m_handlersRunning;
    handler();
    // The pointer is tested first: if the handler let this object be deleted, the count is gone
    // too. The signal waits for the outermost handler.
    if (self && --m_handlersRunning == 0)
        Q_EMIT inputHandled();
}

} // namespace qz
