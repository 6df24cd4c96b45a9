#include <loupe/shell/QZAutoLayoutSplitView.h>
#include <platform/controls/Controls.h>
#include <platform/controls/WindowFrame.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace qz {

/// Holds one item's view within its limits. Content that needs more than the item's minimum gets it.
class QZAutoLayoutSplitView::Pane : public QWidget
{
public:
    explicit Pane(QWidget *parent)
        : QWidget(parent)
    {
        (new QHBoxLayout(this))->setContentsMargins({});
    }

    void removeView()
    {
        if (m_view && m_view->parentWidget() == this)
            detachWidget(m_view);
    }

    void setItem(const QZAutoLayoutSplitViewItem &item)
    {
        m_view = item.view;
        m_minWidth = qRound(item.minWidth);
        setMaximumWidth(qRound(item.maxWidth));
        if (m_view)
            attachWidget(layout(), m_view);
        updateGeometry();
    }

    void setPreferredWidth(int width)
    {
        m_preferredWidth = width;
        updateGeometry();
    }

    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo({m_minWidth, 0}); }

    QSize sizeHint() const override
    {
        const QSize hint = QWidget::sizeHint();
        return {m_preferredWidth.value_or(hint.width()), hint.height()};
    }

private:
    QPointer<QWidget> m_view;
    int m_minWidth = 0;
    std::optional<int> m_preferredWidth;
};

/// The leading pane at the divider position and the trailing pane beside it. Where the room falls short, the trailing
/// pane gives way first, down to its minimum, and only then the leading one.
class QZAutoLayoutSplitView::PaneLayout : public QLayout
{
public:
    PaneLayout(QWidget *parent, Pane *leading, Pane *trailing)
        : QLayout(parent)
    {
        setContentsMargins({});
        addWidget(leading);
        addWidget(trailing);
    }

    ~PaneLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

    QSize sizeHint() const override { return combined(&QLayoutItem::sizeHint); }
    QSize minimumSize() const override { return combined(&QLayoutItem::minimumSize); }
    QSize maximumSize() const override { return combined(&QLayoutItem::maximumSize).boundedTo(QLayout::maximumSize()); }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        if (m_items.size() != 2)
            return;
        const QLayoutItem &leading = *m_items[0];
        const QLayoutItem &trailing = *m_items[1];
        // Room that the trailing content once needed is kept for it, so that the divider stays as that content changes.
        m_trailingRoom = std::max(m_trailingRoom, trailing.minimumSize().width());
        int leadingWidth = std::max(leading.minimumSize().width(),
                                    std::min(leading.sizeHint().width(), rect.width() - m_trailingRoom));
        const int trailingWidth = std::min(rect.width() - leadingWidth, trailing.maximumSize().width());
        leadingWidth = std::min(rect.width() - trailingWidth, leading.maximumSize().width());
        m_items[0]->setGeometry({rect.topLeft(), QSize(leadingWidth, rect.height())});
        m_items[1]->setGeometry({rect.left() + leadingWidth, rect.top(), trailingWidth, rect.height()});
    }

    /// After the user has placed the divider, only what the trailing content needs now counts, and the reserve.
    void forgetTrailingRoom(int reserve)
    {
        m_trailingRoom = reserve;
        invalidate();
    }

private:
    QSize combined(QSize (QLayoutItem::*size)() const) const
    {
        QSize sum(0, 0);
        for (const QLayoutItem *item : m_items) {
            const QSize one = (item->*size)();
            sum = {std::min(sum.width() + one.width(), QWIDGETSIZE_MAX), std::max(sum.height(), one.height())};
        }
        return sum;
    }

    QList<QLayoutItem *> m_items;
    int m_trailingRoom = 0;
};

namespace {

/// The widest that a window may grow from where it stands, so that once the screen has rounded its position and its
/// width to device pixels apart its frame still ends inside the screen's available area; never less than its width.
int widestOnScreen(const QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return QWIDGETSIZE_MAX;
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const QRect available = screen->availableGeometry();
    // Kept where it is, or moved right only because its left lies off the area, the window's right end lies inside.
    const auto endsInside = [&](int width) {
        const QRect wider(inside.topLeft(), QSize(width, inside.height()));
        const QRect placed = insideOnDevicePixels(wider, margins, available, deviceScaleOf(*screen));
        return placed.left() >= wider.left() && placed.width() == width;
    };
    // The frame that ends at the area's edge in points may end a device pixel or two past it.
    int widest = available.right() + 1 - frame.left() - (frame.width() - inside.width());
    while (widest > inside.width() && !endsInside(widest))
        --widest;
    return std::max(widest, inside.width());
}

} // namespace

QZAutoLayoutSplitView::QZAutoLayoutSplitView(QWidget *parent)
    : Controller(parent)
{}

void QZAutoLayoutSplitView::setViews(const QZAutoLayoutSplitViewItem &leading,
                                     const QZAutoLayoutSplitViewItem &trailing)
{
    m_leadingItem = leading;
    m_trailingItem = trailing;
    layoutSubviews();
}

void QZAutoLayoutSplitView::loadView()
{
    m_leadingPane = new Pane(this);
    m_trailingPane = new Pane(this);
    new PaneLayout(this, m_leadingPane, m_trailingPane);

    m_grabStrip = new QWidget(this);
    m_grabStrip->setObjectName(QStringLiteral("grabStrip"));
    m_grabStrip->setCursor(Qt::SplitHCursor);
    m_grabStrip->installEventFilter(this);
    m_leadingPane->installEventFilter(this);
    layoutSubviews();
}

void QZAutoLayoutSplitView::layoutSubviews()
{
    if (!m_leadingPane || !m_leadingItem || !m_trailingItem)
        return;
    m_leadingPane->removeView();
    m_trailingPane->removeView();
    m_leadingPane->setItem(*m_leadingItem);
    m_trailingPane->setItem(*m_trailingItem);
    setDividerPosition(storedPosition().value_or((m_leadingItem->minWidth + m_leadingItem->maxWidth) / 2));
}

void QZAutoLayoutSplitView::setDividerPosition(double position)
{
    m_position = std::max(m_leadingItem->minWidth, std::min(position, m_leadingItem->maxWidth));
    m_leadingPane->setPreferredWidth(qRound(m_position));
}

void QZAutoLayoutSplitView::setTrailingReserve(int width)
{
    m_trailingReserve = width;
    if (auto *panes = static_cast<PaneLayout *>(layout()))
        panes->forgetTrailingRoom(width);
}

void QZAutoLayoutSplitView::placeGrabStrip()
{
    m_grabStrip->setGeometry(m_leadingPane->x() + m_leadingPane->width() - grabWidth / 2, 0, grabWidth,
                             m_leadingPane->height());
}

bool QZAutoLayoutSplitView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_leadingPane && event->type() == QEvent::Resize)
        placeGrabStrip();
    if (watched != m_grabStrip || !m_leadingItem)
        return Controller::eventFilter(watched, event);

    const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse()->button() == Qt::LeftButton)
            m_heldWidth = window()->width() - m_leadingPane->width();
        return true;
    case QEvent::MouseMove:
        if (m_heldWidth)
            dragDivider(m_grabStrip->mapToParent(mouse()->position()).x());
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse()->button() == Qt::LeftButton)
            m_heldWidth.reset();
        return true;
    default:
        return false;
    }
}

void QZAutoLayoutSplitView::dragDivider(double x)
{
    QWidget *frame = window();
    const bool resizesWindow = !frame->isMaximized() && !frame->isFullScreen();
    // The window grows no further than its screen's edge; beyond that the trailing pane gives way, and once it is at
    // its minimum the divider stops.
    const int widest = resizesWindow ? widestOnScreen(*frame) : frame->width();
    const int besidePanes = frame->width() - m_leadingPane->width() - m_trailingPane->width();
    const double previous = m_position;
    const int trailingRoom = std::max(m_trailingPane->minimumSizeHint().width(), m_trailingReserve);
    setDividerPosition(std::min(x, double(widest - besidePanes - trailingRoom)));
    if (m_position == previous)
        return;

    static_cast<PaneLayout *>(layout())->forgetTrailingRoom(m_trailingReserve);
    if (!identifier().isEmpty())
        m_settings.setValue(settingsKey(), m_position);
    if (resizesWindow)
        frame->resize(std::min(*m_heldWidth + qRound(m_position), widest), frame->height());
}

QString QZAutoLayoutSplitView::settingsKey() const
{
    return identifier() + QStringLiteral(":splitPosition");
}

std::optional<double> QZAutoLayoutSplitView::storedPosition() const
{
    const double position = identifier().isEmpty() ? 0 : m_settings.value(settingsKey()).toDouble();
    return position > 0 ? std::optional(position) : std::nullopt;
}

} // namespace qz
