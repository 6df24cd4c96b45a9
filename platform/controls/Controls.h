#pragma once

#include <platform/Export.h>

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

class QIcon;
class QLabel;
class QLayout;
class QMenu;
class QToolButton;

/// The small things that make the windows of all the libraries look and behave alike.
namespace qz {

/// Between a container's edge and its children.
constexpr int defaultChildSpacing = 12;
/// Between neighbouring widgets.
constexpr int defaultSiblingSpacing = 8;

enum class ControlSize { regular, compact };

PLATFORM_EXPORT QFont systemFont(ControlSize size = ControlSize::regular, QFont::Weight weight = QFont::Normal);

/// Shows its text as plain text, whatever that looks like.
PLATFORM_EXPORT QLabel *makeLabel(const QString &text = {}, ControlSize size = ControlSize::compact);

/// A flat button whose description is its tool tip and accessible name.
PLATFORM_EXPORT QToolButton *makeIconButton(const QIcon &icon, const QString &description);

/// For a button or menu entry that shows the text as it stands: Qt takes a single `&` for a mnemonic.
PLATFORM_EXPORT QString withoutMnemonic(QString text);

/// Opens a menu under a button, at least as wide, and deletes it once it has closed.
PLATFORM_EXPORT void popUpBelow(QMenu *menu, QWidget *button);

/// For a slider or combo box in a panel that scrolls: the wheel changes it only while it has the focus.
PLATFORM_EXPORT void ignoreWheelUnlessFocused(QWidget *control);

/// From a paint event: fills the widget with a darker, rounded ground that sets a group of controls apart.
PLATFORM_EXPORT void paintRecess(QWidget *widget);
/// The same shape in other colours.
PLATFORM_EXPORT void paintRoundedFrame(QWidget *widget, const QColor &background, const QColor &border,
                                       double borderWidth);

/// Whether the focus only went to a menu, a popup or another window, and will come back.
PLATFORM_EXPORT bool isTransientFocusLoss(Qt::FocusReason reason);

/// Whether the widget itself was hidden. QWidget::isHidden() is also true of one that has not been shown yet.
PLATFORM_EXPORT bool isExplicitlyHidden(const QWidget *widget);

/// Takes a widget from its parent without deleting it. Unless it was explicitly hidden, its next parent shows it.
PLATFORM_EXPORT void detachWidget(QWidget *widget);
/// Adds a widget that may later be detached to a layout, through `insert` if it is not to go at the end. Left to
/// itself, a layout on screen shows a new widget a moment later even if that has lost its parent by then: as a window.
PLATFORM_EXPORT void attachWidget(QLayout *layout, QWidget *widget, const std::function<void()> &insert = {});

/// A horizontal line, one point thick.
class PLATFORM_EXPORT Separator : public QWidget
{
    Q_OBJECT

public:
    /// An invalid colour follows the palette.
    explicit Separator(const QColor &color = {}, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace qz
