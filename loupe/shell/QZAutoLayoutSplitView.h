#pragma once

#include <platform/DeferredSettings.h>
#include <platform/controls/Controller.h>

#include <QPointer>

#include <optional>

namespace qz {

/// One pane of a QZAutoLayoutSplitView.
struct QZAutoLayoutSplitViewItem
{
    QPointer<QWidget> view;
    double minWidth = 0;
    double maxWidth = 0;
};

/// Two panes side by side, with a divider that the user drags.
///
/// The leading pane keeps its width when the window is resized, or when the trailing pane's content changes, for as
/// long as there is room; where there is not, the trailing pane gives way first, down to its minimum. The trailing pane
/// keeps its width while the divider is dragged, so the window grows and shrinks; at the edge of the screen it gives
/// way instead, down to its minimum width.
class QZAutoLayoutSplitView : public Controller
{
    Q_OBJECT

public:
    /// The strip that grabs the divider lies over both panes, half on each.
    static constexpr int grabWidth = 10;

    explicit QZAutoLayoutSplitView(QWidget *parent = nullptr);

    /// Names the divider position in the application's settings; without one it is neither stored nor restored.
    QString identifier() const { return objectName(); }
    void setIdentifier(const QString &identifier) { setObjectName(identifier); }

    /// Replaces both panes and reads the stored position again. Replaced views are left without a parent.
    void setViews(const QZAutoLayoutSplitViewItem &leading, const QZAutoLayoutSplitViewItem &trailing);
    std::optional<QZAutoLayoutSplitViewItem> leadingItem() const { return m_leadingItem; }
    std::optional<QZAutoLayoutSplitViewItem> trailingItem() const { return m_trailingItem; }

    /// The width that the leading pane is given where there is room for it.
    double dividerPosition() const { return m_position; }

    /// Room kept for the trailing pane, as though its content needed it: the most that content to come will need.
    void setTrailingReserve(int width);

protected:
    void loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Pane;
    class PaneLayout;

    void layoutSubviews();
    void placeGrabStrip();
    void setDividerPosition(double position);
    void dragDivider(double x);
    QString settingsKey() const;
    std::optional<double> storedPosition() const;

    std::optional<QZAutoLayoutSplitViewItem> m_leadingItem;
    std::optional<QZAutoLayoutSplitViewItem> m_trailingItem;
    Pane *m_leadingPane = nullptr;
    Pane *m_trailingPane = nullptr;
    QWidget *m_grabStrip = nullptr;
    DeferredSettings m_settings;
    double m_position = 0;
    int m_trailingReserve = 0;
    /// The window's width less the leading pane's, held for the length of a drag.
    std::optional<int> m_heldWidth;
};

} // namespace qz
