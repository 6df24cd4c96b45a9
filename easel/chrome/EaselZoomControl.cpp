/*
 * Translates between the canvas's magnification and whole percentages of its actual size, and
 * offers three ways to change the zoom: a menu of levels, a typed value and fitting. Menu levels
 * and typed values are multiplied by actualSizeMagnification() before they reach the canvas, and
 * what the canvas reports is divided by it before it is shown. The title follows the canvas while
 * bindTitle() is in force; reloadZoomControls() sets it once. Whether the canvas is fitted is not
 * stored here but asked of the canvas each time.
 */
#include <easel/EaselBundle.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/chrome/EaselZoomControl.h>
#include <easel/chrome/StandardToolbarButton.h>
#include <easel/element/EaselImageName.h>
#include <outside/sundry/NumberFormatters.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qz {
namespace {

// Percentages in ascending order, which levels() relies on to find the place for a custom level.
constexpr std::array standardLevels{25, 50, 75, 100, 125, 150, 200};
// Fractions of the actual size, not percentages: the field accepts 10% to 5000%.
constexpr double smallestCustomZoom = 0.1;
constexpr double largestCustomZoom = 50;

constexpr QSize controlSize(60, 16);
constexpr int imageWidth = 16;

constexpr LocalizedText customTitle{easelBundle, "QZ_CUSTOM", "Custom…"};
constexpr LocalizedText fitTitle{easelBundle, "QZ_ZOOM_TO_FIT", "Fit"};

QString levelTitle(int level)
{
    return QString::number(level) + u'%';
}

bool isStandard(int level)
{
    return std::ranges::count(standardLevels, level) > 0;
}

} // namespace

EaselZoomControl::EaselZoomControl(EaselViewController &canvas)
    : m_canvas(canvas)
    , m_button(standardToolbarButton(EaselImageName::magnificationIcon, "QZ_ZOOM"))
    , m_customField(new Field(this))
{
    setFixedSize(controlSize);
    m_button->setParent(this);
    m_button->setGeometry(rect());

    auto formatter = std::make_shared<QZPercentNumberFormatter>();
    formatter->minimum = smallestCustomZoom;
    formatter->maximum = largestCustomZoom;
    m_customField->setFormatter(formatter);
    m_customField->setFont(m_button->font());
    m_customField->setFrame(false);
    m_customField->setAccessibleName(m_button->accessibleName());
    // The field starts to the right of the image, which leaves it 44 of the 60 points and keeps
    // the image in view.
    m_customField->setGeometry(rect().adjusted(imageWidth, 0, 0, 0));
    // The button became a child after the field and so lies above it; without this the field would
    // open behind the button.
    m_customField->raise();
    m_customField->hide();
    setTitle(levelTitle(100));

    connect(m_button, &QToolButton::clicked, this, &EaselZoomControl::buttonAction);
    connect(m_customField, &Field::valueCommitted, this, &EaselZoomControl::commitCustomZoom);
    // When the focus was lost, the user has already put it elsewhere, and it must not be pulled
    // back to the canvas. Any other ending hands the keyboard to the canvas.
    connect(m_customField, &Field::editingEnded, this, [this](Field::Ending ending) {
        if (ending != Field::Ending::focusLost)
            m_canvas.setFocus();
        setCustomFieldVisible(false);
    });
}

QList<int> EaselZoomControl::levels() const
{
    // A remembered 110 gives 25, 50, 75, 100, 110, 125, 150, 200. A remembered 125 adds nothing,
    // so no level is listed twice.
    QList<int> levels(standardLevels.begin(), standardLevels.end());
    if (m_lastCustomZoomLevel && !isStandard(*m_lastCustomZoomLevel))
        levels.insert(std::ranges::lower_bound(levels, *m_lastCustomZoomLevel), *m_lastCustomZoomLevel);
    return levels;
}

std::optional<int> EaselZoomControl::levelOf(double magnification) const
{
    // With an actual size of 2, a magnification of 3 is level 150. The range check precedes the
    // conversion to int, which is undefined for a value that does not fit; NaN fails both
    // comparisons and gives no level too.
    const double percent = std::round(magnification * 100 / m_canvas.actualSizeMagnification());
    if (percent >= 1 && percent <= std::numeric_limits<int>::max())
        return int(percent);
    return std::nullopt;
}

QMenu *EaselZoomControl::makeZoomMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The field is closed before the choice runs, because beginCustomZoom() opens it again; in the
    // other order it would vanish at once.
    const auto addChoice = [&](const QString &title, bool isMarked, auto choose) {
        QAction *action = menu->addAction(title, this, [this, choose] {
            setCustomFieldVisible(false);
            choose();
        });
        action->setCheckable(isMarked);
        action->setChecked(isMarked);
    };

    // While the canvas is fitted only "Fit" is marked, even if the magnification happens to equal
    // a listed level.
    const bool isFitted = m_canvas.userZoomToFit();
    for (const int level : levels()) {
        addChoice(levelTitle(level), !isFitted && level == levelOf(m_canvas.magnificationFactor()), [this, level] {
            // Dividing by 100.0 keeps the fraction: level 25 becomes 0.25, where an integer
            // division would give 0.
            m_canvas.setMagnificationFactor(level / 100.0 * m_canvas.actualSizeMagnification());
        });
    }
    addChoice(customTitle, false, [this] { beginCustomZoom(); });
    menu->addSeparator();
    addChoice(fitTitle, isFitted, [this] { m_canvas.setUserZoomToFit(true); });
    return menu;
}

void EaselZoomControl::bindTitle()
{
    // Shows the magnification itself, so a fitted canvas shows its percentage here, not "Fit".
    const auto showZoom = [this] {
        setTitle(QZPercentNumberFormatter(m_canvas.actualSizeMagnification()).text(m_canvas.magnificationFactor()));
    };
    m_titleBinding = connect(&m_canvas, &EaselViewController::magnificationFactorChanged, this, showZoom);
    showZoom();
}

void EaselZoomControl::unbindTitle()
{
    m_titleBinding.reset();
}

void EaselZoomControl::reloadZoomControls()
{
    // At 110% the title is "110%" if that level is remembered, and "-" if it is not in the menu.
    const std::optional<int> level = levelOf(m_canvas.magnificationFactor());
    if (m_canvas.userZoomToFit())
        setTitle(fitTitle);
    else
        setTitle(level && levels().contains(*level) ? levelTitle(*level) : QStringLiteral("-"));
}

void EaselZoomControl::resetZoomButtonState()
{
    m_button->setChecked(m_canvas.userZoomToFit());
}

void EaselZoomControl::restoreLastCustomZoomLevel()
{
    // A standard level, or a zoom that has no level, leaves the level remembered so far in place.
    if (const auto level = levelOf(m_canvas.lastUserZoomMagnificationFactor()); level && !isStandard(*level))
        m_lastCustomZoomLevel = level;
}

void EaselZoomControl::setTitle(const QString &title)
{
    m_title = title;
    // The button's text is blank while the field covers it, and m_title keeps the title for later.
    // isHidden() asks about the field alone, whereas isVisible() would also be false whenever the
    // window is not on screen.
    m_button->setText(m_customField->isHidden() ? title : QString());
}

void EaselZoomControl::setCustomFieldVisible(bool visible)
{
    // Hiding takes the focus away, which would commit what was typed and then abandoned.
    m_customField->revert();
    // Moved by hand, since Qt would otherwise pass the focus of a hidden widget to the next one in
    // the tab order.
    if (!visible && m_customField->hasFocus())
        m_canvas.setFocus();
    m_customField->setVisible(visible);
    // Has to follow the change of visibility, which decides whether the title is drawn.
    setTitle(m_title);
}

void EaselZoomControl::buttonAction()
{
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier)) {
        setCustomFieldVisible(false);
        m_canvas.setUserZoomToFit(!m_canvas.userZoomToFit());
    } else {
        popUpBelow(makeZoomMenu(), m_button);
    }
    // The button is checkable, so the click has already toggled it; this returns it to the
    // canvas's state.
    resetZoomButtonState();
}

void EaselZoomControl::beginCustomZoom()
{
    m_canvas.setUserZoomToFit(false);
    m_customField->setValue(m_canvas.magnificationFactor() / m_canvas.actualSizeMagnification());
    setCustomFieldVisible(true);
    m_customField->setFocus();
    m_customField->selectAll();
}

void EaselZoomControl::commitCustomZoom(double fraction)
{
    // The magnification and the remembered level both derive from the same single-precision value:
    // 1.1 gives about 1.10000002 and level 110.
    const auto single = float(fraction);
    m_canvas.setMagnificationFactor(single * m_canvas.actualSizeMagnification());
    // A standard level is stored as well, and levels() then skips it: typing 100 after 110 removes
    // 110 from the menu.
    m_lastCustomZoomLevel = int(std::lround(single * 100));
}

} // namespace qz
