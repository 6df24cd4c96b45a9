/*
 * Puts set buttons, time fields and transport controls under the preview, with reset buttons
 * below, and edits the in and out points of the item's media fill. A value from a button or from
 * typed text goes through store(), which writes it to the fill and has report() pass it to the
 * delegate. Observers on the fill's key paths bring stored values back into the fields. When the
 * item or its fill changes, setMediaFill() detaches the old fill's observers before it attaches
 * those of the new one.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/preview/LoupePlaybackPreviewViewController.h>
#include <loupe/shell/Inspector.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <outside/sundry/QZTimeTransformer.h>
#include <outside/sundry/TransportControlsViewController.h>
#include <platform/KeyPath.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QPushButton>

namespace qz {

namespace {

constexpr int fieldWidth = 100;
/// Around the text of a field, the frame and the room that the text keeps from it.
constexpr int fieldTextMargins = 10;
/// Beside the wider title of a pair of buttons: little, so that the strip leaves room for the outline on a small
/// screen.
constexpr int titlePadding = 14;
// Stands in a field that has no point to show, and is also the sample text from which the fields'
// minimum width is measured.
constexpr QLatin1StringView textWithoutPoint("0:00:00;00");

// The empty set for other types also tells setupRepresentedObject() not to observe a media fill.
TransportControlActions transportActions(LoupeItemContentType type)
{
    if (type == LoupeItemContentType::video)
        return TransportControlsViewController::expandedSet();
    if (type == LoupeItemContentType::audio)
        return TransportControlsViewController::standardSet();
    return {};
}

// Measures both titles in the font of `first`, so the two buttons should share one. Titles 20 and
// 32 wide make both buttons 46 wide.
void fitToWiderTitle(QPushButton *first, QPushButton *second)
{
    const QFontMetrics metrics = first->fontMetrics();
    const int width = std::max(metrics.horizontalAdvance(first->text()), metrics.horizontalAdvance(second->text()));
    first->setFixedWidth(width + titlePadding);
    second->setFixedWidth(width + titlePadding);
}

QHBoxLayout *addRow(QVBoxLayout *rows)
{
    auto *row = new QHBoxLayout;
    // No automatic spacing, so the gaps in a row are just those that arrangeControls() adds.
    row->setSpacing(0);
    rows->addLayout(row);
    return row;
}

} // namespace

LoupePlaybackPreviewViewController::LoupePlaybackPreviewViewController(QWidget *parent)
    : LoupeMediaPreviewViewController(parent)
    , m_transportControls(new TransportControlsViewController)
{
    m_transportControls->setTransportActions(TransportControlsViewController::expandedSet());
    m_transportControls->ensureLoaded();
    makeControls(In);
    makeControls(Out);
    // Comes last because it measures and places the buttons and fields made above.
    arrangeControls();
}

LoupePlaybackPreviewViewController::~LoupePlaybackPreviewViewController()
{
    // A field that has the focus ends its editing as it goes, when nothing of this class is left to hear of it.
    for (const PointControls &controls : m_controls)
        controls.field->disconnect(this);
}

void LoupePlaybackPreviewViewController::makeControls(Point point)
{
    // These names refer to the entry in m_controls, so assigning to them fills the array that the
    // accessors read.
    auto &[field, setButton, resetButton, hasReportedEdit] = m_controls[point];

    field = new Field;
    field->setFont(systemFont(ControlSize::regular, QFont::Medium));
    field->setAlignment(Qt::AlignCenter);
    // Where the page is narrow, the fields give up their spare room first, down to what their text needs.
    field->setMaximumWidth(fieldWidth);
    // Capped so that the minimum cannot pass the maximum: a text 80 wide gives 90, while one of 95
    // would give 105 and is held at 100.
    field->setMinimumWidth(
        std::min(fieldWidth, field->fontMetrics().horizontalAdvance(textWithoutPoint) + fieldTextMargins));
    field->setString(textWithoutPoint);
    field->setAccessibleName(
        Inspector::bundle().text(point == In ? "QZ_INSPECTOR_IN_POINT_FIELD" : "QZ_INSPECTOR_OUT_POINT_FIELD"));
    connect(field, &Field::textCommitted, this, [this, point](const QString &text) { updateDataValue(point, text); });
    // A text that was understood has already been reported by store(), and the flag stops a second
    // report here. Each ending clears it. Return without such a commit reports the stored point
    // again, unchanged.
    connect(field, &Field::editingEnded, this, [this, point](Field::Ending ending) {
        if (!std::exchange(m_controls[point].hasReportedEdit, false) && ending == Field::Ending::returnKey)
            report(point);
    });

    setButton = makeButton(point == In ? QStringLiteral("In") : QStringLiteral("Out"));
    // Without a delegate, or while it has no current time, a click changes nothing.
    connect(setButton, &QPushButton::clicked, this, [this, point] {
        if (const std::optional<double> playhead = delegate() ? delegate()->getCurrentTime() : std::nullopt)
            store(point, *playhead);
    });

    resetButton = makeButton(point == In ? QStringLiteral("Reset In") : QStringLiteral("Reset Out"));
    // The in point goes back to 0 and the out point to the fill's end point. Both pass through
    // store(), so a reset is reported like any other edit.
    connect(resetButton, &QPushButton::clicked, this, [this, point] {
        if (const auto properties = transport())
            store(point, point == In ? 0 : properties->endPoint());
    });
}

void LoupePlaybackPreviewViewController::arrangeControls()
{
    // Equal widths on the left and the right, with equal gaps, keep the transport controls in the
    // middle of the row.
    fitToWiderTitle(setInButton(), setOutButton());
    fitToWiderTitle(resetInButton(), resetOutButton());

    auto *rows = new QVBoxLayout(previewLowerAccessoryView());
    rows->setContentsMargins(0, defaultSiblingSpacing, 0, defaultChildSpacing);
    rows->setSpacing(defaultSiblingSpacing);

    QHBoxLayout *transportRow = addRow(rows);
    transportRow->addWidget(setInButton());
    transportRow->addSpacing(1);
    transportRow->addWidget(inPointField());
    transportRow->addSpacing(defaultSiblingSpacing);
    transportRow->addWidget(m_transportControls, 1, Qt::AlignCenter);
    transportRow->addSpacing(defaultSiblingSpacing);
    transportRow->addWidget(outPointField());
    transportRow->addSpacing(1);
    transportRow->addWidget(setOutButton());

    QHBoxLayout *resetRow = addRow(rows);
    resetRow->addWidget(resetInButton());
    resetRow->addStretch();
    resetRow->addWidget(resetOutButton());
}

void LoupePlaybackPreviewViewController::setDelegate(LoupeMediaPreviewViewControllerDelegate *delegate)
{
    LoupeMediaPreviewViewController::setDelegate(delegate);
    m_transportControls->setDelegate(delegate);
}

void LoupePlaybackPreviewViewController::setupRepresentedObject()
{
    LoupeMediaPreviewViewController::setupRepresentedObject();
    const LoupeItemPtr shown = item();
    // Without an item the fill stays null, and the transport buttons keep the actions they had
    // last.
    if (!shown)
        return;
    const TransportControlActions actions = transportActions(shown->contentType());
    m_transportControls->setTransportActions(actions);
    if (!actions.isEmpty())
        m_mediaFillObservation = observeMediaFill(shown.get(), [this](const auto &fill) { setMediaFill(fill); });
}

void LoupePlaybackPreviewViewController::teardownRepresentedObject()
{
    LoupeMediaPreviewViewController::teardownRepresentedObject();
    // The observation ends first, so the old item cannot hand in another fill once this one has
    // been cleared.
    m_mediaFillObservation.reset();
    setMediaFill(nullptr);
}

// Teardown still sees the old fill through mediaFill(), setup already the new one. The two are not
// compared, so being given the same fill again also reattaches the observers and drops unfinished
// typing.
void LoupePlaybackPreviewViewController::setMediaFill(const std::shared_ptr<QZMediaFill> &mediaFill)
{
    teardownMediaFillBindings();
    m_mediaFill = mediaFill;
    setupMediaFillBindings();
}

void LoupePlaybackPreviewViewController::setupMediaFillBindings()
{
    for (const auto &[point, keyPath] :
         {std::pair{In, "audioFileProperties.inPoint"}, {Out, "audioFileProperties.outPoint"}}) {
        // The initial call is asked for so that a field shows the new fill's point at once and not
        // just after its next change.
        m_pointObservations.push_back(observeKeyPath(
            m_mediaFill.get(), QLatin1StringView(keyPath), [this, point = point] { refreshField(point); },
            InitialCall::yes));
    }
}

void LoupePlaybackPreviewViewController::teardownMediaFillBindings()
{
    m_pointObservations.clear();
    // What was being typed for this fill must not land in the next.
    inPointField()->revert();
    outPointField()->revert();
}

// Never null here, so in this class a field falls back to the placeholder just for want of a
// stored point. An override may return null.
std::unique_ptr<Formatter> LoupePlaybackPreviewViewController::pointFormatter() const
{
    return std::make_unique<SecondsFormatter>(true);
}

std::shared_ptr<QZMediaFillAudioFileProperties> LoupePlaybackPreviewViewController::transport() const
{
    return m_mediaFill ? m_mediaFill->audioFileProperties() : nullptr;
}

// Empty without a fill or without its audio file properties, which is distinct from a point stored
// at 0.
std::optional<double> LoupePlaybackPreviewViewController::storedSeconds(Point point) const
{
    const auto properties = transport();
    if (!properties)
        return std::nullopt;
    return point == In ? properties->inPoint() : properties->outPoint();
}

void LoupePlaybackPreviewViewController::refreshFields()
{
    refreshField(In);
    refreshField(Out);
}

// Needs both a stored point and a formatter; if either is absent, the field shows the placeholder.
void LoupePlaybackPreviewViewController::refreshField(Point point)
{
    const auto seconds = storedSeconds(point);
    const auto formatter = pointFormatter();
    m_controls[point].field->setString(seconds && formatter ? formatter->text(*seconds) : textWithoutPoint);
}

// Text that the formatter cannot read is replaced by the stored point and leaves the flag false,
// so Return then reports the unchanged point. Without a formatter or properties the text is
// ignored.
void LoupePlaybackPreviewViewController::updateDataValue(Point point, const QString &text)
{
    const auto formatter = pointFormatter();
    if (!formatter || !transport())
        return;
    const std::optional<double> seconds = formatter->value(text);
    m_controls[point].hasReportedEdit = seconds.has_value();
    if (seconds)
        store(point, *seconds);
    else
        refreshField(point);
}

// The one place where a point is written. Without properties to write to it neither touches the
// field nor reports.
void LoupePlaybackPreviewViewController::store(Point point, double seconds)
{
    const auto properties = transport();
    if (!properties)
        return;
    // A button takes no focus, so the field may still hold text that this value overrules.
    m_controls[point].field->revert();
    point == In ? properties->setInPoint(seconds) : properties->setOutPoint(seconds);
    report(point);
}

// Reads the point back from the fill, so the delegate hears what is stored there and not the
// argument given to store().
void LoupePlaybackPreviewViewController::report(Point point)
{
    if (const auto seconds = storedSeconds(point); seconds && delegate())
        point == In ? delegate()->setInPoint(*seconds) : delegate()->setOutPoint(*seconds);
}

} // namespace qz
