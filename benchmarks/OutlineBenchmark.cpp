/*
 * Times filling an outline of nested items and painting it, in the full inspector and in a bare Qt
 * tree view. Both sides take their names and nesting from the same generated items and go through
 * one timing loop, which empties the window off the clock before each fill. The inspector is
 * handed the items themselves; the plain tree first has to copy their names into standard items,
 * and that copying is timed too.
 */
#include <benchmarks/Comparison.h>
#include <loupe/shell/LoupeViewController.h>

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTreeView>

namespace qz {
namespace {

// With four children each, this makes 1,000 + 4,000 = 5,000 items.
constexpr int parentCount = 1000;
constexpr int childrenPerParent = 4;
constexpr QSize windowSize{1280, 800};

class Entry : public LoupeItem
{
public:
    Entry(const QString &name, const QImage &thumbnail, LoupeItems children = {})
        : m_thumbnail(thumbnail)
        , m_children(std::move(children))
    {
        // The name lives in QObject's objectName, the same property that keyPath() reports for it.
        setObjectName(name);
    }

    LoupeItems childItems() const override { return m_children; }
    QString name() const override { return objectName(); }
    bool isValid() const override { return true; }
    QImage defaultThumbnail() const override { return m_thumbnail; }
    LoupeItemContentType contentType() const override { return LoupeItemContentType::audio; }
    std::optional<QString> keyPath(LoupeItemMediaProperty property) const override
    {
        return property == LoupeItemMediaProperty::name ? std::optional(QStringLiteral("objectName")) : std::nullopt;
    }
    std::vector<LoupeItemOption> options(LoupeItemMediaProperty) const override { return {}; }
    bool showsEndBehaviorLoopTime() const override { return false; }
    bool showsPlaybackLoopCount() const override { return false; }
    bool showsSoftLoop() const override { return false; }
    bool showsEndBehavior() const override { return false; }
    int playbackBehaviorLoopTimeTag() const override { return 0; }
    int playbackBehaviorTimesToLoopTag() const override { return 0; }

private:
    QImage m_thumbnail;
    LoupeItems m_children;
};

LoupeItems makeItems()
{
    // One image serves all the items: QImage shares its pixels between copies until one of them is
    // written to.
    QImage thumbnail(320, 180, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkCyan);

    LoupeItems items;
    for (int parent = 0; parent < parentCount; ++parent) {
        LoupeItems children;
        for (int child = 0; child < childrenPerParent; ++child)
            children.append(std::make_shared<Entry>(QStringLiteral("Clip %1.%2").arg(parent).arg(child), thumbnail));
        items.append(std::make_shared<Entry>(QStringLiteral("Cue %1").arg(parent), thumbnail, children));
    }
    return items;
}

/// Times `fill` and the painting that follows, in a window that is on screen and empty.
void measure(benchmark::State &state, QWidget &window, const std::function<void()> &empty,
             const std::function<void()> &fill)
{
    window.resize(windowSize);
    window.show();
    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        empty();
        // Lets the emptied window finish its pending work now, so that it does not run inside the
        // timed part.
        QCoreApplication::processEvents();
        state.ResumeTiming();

        fill();
        // Delivers just the layout requests that the fill has posted, so the window is painted
        // with its final geometry and other queued events stay out of the time. The repaint that
        // follows is immediate, not queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
    }
}

/// The whole inspector, so the page of the first item is shown as well.
void showInInspector(benchmark::State &state)
{
    const LoupeItems items = makeItems();
    LoupeViewController inspector;
    measure(
        state, inspector, [&] { inspector.removeAllItems(); }, [&] { inspector.setItems(items); });
}

// Builds the tree depth first, ending at items without children. A parent owns the rows appended
// to it, but the returned top rows have no owner until the caller puts them into a model.
QList<QStandardItem *> standardRows(const LoupeItems &items)
{
    QList<QStandardItem *> rows;
    for (const LoupeItemPtr &item : items) {
        rows.append(new QStandardItem(item->name()));
        for (QStandardItem *child : standardRows(item->childItems()))
            rows.last()->appendRow(child);
    }
    return rows;
}

void showInPlainTree(benchmark::State &state)
{
    const LoupeItems items = makeItems();
    QStandardItemModel model;
    QTreeView tree;
    tree.setModel(&model);
    measure(
        state, tree, [&] { model.clear(); },
        [&] {
            // The model takes ownership of the rows, and clear() deletes them, so they have to be
            // built anew for each fill. Expanding comes last because it reaches only rows that are
            // already there.
            model.appendColumn(standardRows(items));
            tree.expandAll();
        });
}

const Comparison outline("outline", showInInspector, showInPlainTree);

} // namespace
} // namespace qz
