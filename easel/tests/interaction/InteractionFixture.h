/*
 * Gives interaction tests a canvas to drive with synthetic mouse and key events, along with
 * elements and a selection that show what the canvas did. The input helpers go through mouse() or
 * sendKey(), which send to the window and then call settle(), so a test can check state right
 * after a call. Pointer position, button and modifiers are remembered between calls, as later
 * events build on them. PathElement records its edits in the host's undo history, which undoAll()
 * unwinds.
 */
#pragma once

#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/chrome/EaselToolbarViewController.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/tests/support/CanvasFixture.h>
#include <outside/sundry/Geometry.h>

#include <QTest>

namespace qz::test {

inline constexpr Qt::KeyboardModifier shift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifier option = Qt::AltModifier;
// Qt maps ControlModifier to the Command key on macOS and to Ctrl elsewhere.
inline constexpr Qt::KeyboardModifier command = Qt::ControlModifier;

/// Words its read-outs as the number of the operation and the unit.
class WordyElement : public TestElement
{
public:
    QString popoverTextForOperation(EaselElementOperationType operation, const QString &unitLabel, double,
                                    QPointF) const override
    {
        return QString::number(int(operation)) + unitLabel;
    }
};

/// An open line through anchors, whose point edits can be undone.
class PathElement : public WordyElement
{
public:
    // Copies keep the uuids, so an anchor stays the same control point through edits, drags and
    // undo; a newly made anchor gets fresh ones.
    struct Anchor
    {
        QPointF point;
        std::optional<QPointF> handle = {};
        QUuid uuid = QUuid::createUuid();
        QUuid handleUuid = QUuid::createUuid();
        QUuid midUuid = QUuid::createUuid(); ///< Of the segment that ends here.
    };

    PathElement(UndoManager &history, const QList<QPointF> &points)
        : m_history(history)
    {
        closed = false;
        color = Qt::transparent;
        for (const QPointF &point : points)
            anchors.append({point});
        PathElement::updateBounds();
    }

    UndoManager *undoManager() const { return &m_history; }
    // Swaps the anchors and records a call to itself with the old ones, so undoing comes through
    // here again and records the way back. Bounds are left to updateBounds().
    void setAnchors(const QList<Anchor> &newAnchors)
    {
        recordUndo(this, &PathElement::setAnchors, std::exchange(anchors, newAnchors));
    }
    QList<QPointF> positions() const
    {
        QList<QPointF> list;
        for (const Anchor &anchor : anchors)
            list.append(anchor.point);
        return list;
    }

    bool isEditable() const override { return true; }
    void closePath() override { closed = true; }
    void updateBounds() override
    {
        std::optional<QRectF> box;
        for (const Anchor &anchor : anchors)
            unite(box, spanning(anchor.point, anchor.point));
        setBounds(box.value_or(QRectF()));
    }

    QList<EaselControlPoint> controlPoints() override
    {
        QList<EaselControlPoint> list;
        for (const Anchor &anchor : anchors)
            list.emplace_back(anchor.uuid, anchor.point, EaselControlPointType::pathPoint, this);
        // Starts at 1 because a midpoint belongs to the segment that ends at anchor i: three
        // anchors give two midpoints. A closed path gets no extra one.
        for (int i = 1; i < anchors.size(); ++i) {
            list.emplace_back(anchors[i].midUuid, (anchors[i - 1].point + anchors[i].point) / 2,
                              EaselControlPointType::midPoint, this);
        }
        return list;
    }
    QList<EaselControlPoint> relatedPoints(const EaselControlPoint &point) override
    {
        const auto anchor = std::ranges::find(anchors, point.uuid(), &Anchor::uuid);
        if (anchor == anchors.end() || !anchor->handle)
            return {};
        return {{anchor->handleUuid, *anchor->handle, EaselControlPointType::q1Handle, this}};
    }
    std::optional<EaselControlPoint> addPathPoint(const EaselControlPoint &at) override
    {
        QList<Anchor> changed = anchors;
        const Anchor added{at.point()};
        // Inserting before the anchor that ends the segment puts the new point between the
        // segment's two ends. That anchor keeps its midUuid for the second half, and the new one
        // brings its own for the first. A uuid that matches no segment appends at the end.
        changed.insert(std::ranges::find(changed, at.uuid(), &Anchor::midUuid), added);
        setAnchors(changed);
        return EaselControlPoint(added.uuid, added.point, EaselControlPointType::pathPoint, this);
    }
    void removePathPoint(const QUuid &uuid) override
    {
        QList<Anchor> changed = anchors;
        changed.removeIf([&](const Anchor &anchor) { return anchor.uuid == uuid; });
        setAnchors(changed);
    }
    void togglePathPoint(const QUuid &uuid) override
    {
        QList<Anchor> changed = anchors;
        for (Anchor &anchor : changed) {
            if (anchor.uuid == uuid)
                anchor.handle = anchor.handle ? std::nullopt : std::optional(anchor.point + QPointF(20, 0));
        }
        setAnchors(changed);
    }

    void startControlPointDrag(const QList<EaselControlPoint> &points) override
    {
        dragged = points;
        m_beforeDrag = anchors;
    }
    void continueControlPointDrag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers) override
    {
        dragModifiers = modifiers;
        // Each step starts again from the anchors before the drag, so the arguments must span the
        // whole travel; adding to the last step's result would count earlier travel twice. A
        // handle stays put unless it is dragged itself.
        anchors = m_beforeDrag;
        for (Anchor &anchor : anchors) {
            for (const EaselControlPoint &point : std::as_const(dragged)) {
                if (point.uuid() == anchor.uuid)
                    anchor.point += to - from;
                else if (point.uuid() == anchor.handleUuid && anchor.handle)
                    *anchor.handle += to - from;
            }
        }
    }
    void endControlPointDrag() override
    {
        dragged.clear();
        // Intermediate steps record nothing, so the whole drag becomes one undo step back to the
        // anchors saved at its start.
        recordUndo(this, &PathElement::setAnchors, m_beforeDrag);
    }

    QList<Anchor> anchors;
    QList<EaselControlPoint> dragged;
    Qt::KeyboardModifiers dragModifiers;

private:
    UndoManager &m_history;
    QList<Anchor> m_beforeDrag;
};

/// The selection of a host that tells the canvas of every change, also of those that the canvas makes itself.
class AnnouncedSelection : public EaselViewSelectionController
{
public:
    AnnouncedSelection(TestHost &host, EaselViewController &canvas)
        : m_host(host)
        , m_canvas(canvas)
    {}

    QList<int> selectedIndexes() const override { return m_host.selection; }
    // The old list has to be in place during the first call and the new one during the second,
    // since selectedIndexes() reads the host's list directly.
    void setSelectedIndexes(const QList<int> &indexes) override
    {
        m_canvas.selectedIndexesWillChange();
        m_host.selection = indexes;
        m_canvas.selectedIndexesDidChange();
    }

private:
    TestHost &m_host;
    EaselViewController &m_canvas;
};

/// Sends input to the canvas's window as a window system does. Points are canvas points.
class InteractionFixture : public CanvasFixture
{
protected:
    InteractionFixture()
    {
        // In pen mode a new path shares the host's undo history. Otherwise the new element starts
        // without size at the given point, and the selection is set to index 0 without announcing
        // it.
        host.makeElement = [this](QPointF at) -> EaselElementPtr {
            if (canvas.isPenToolMode())
                return std::make_shared<PathElement>(host.history, QList{at});
            host.selection = {0};
            return std::make_shared<TestElement>(QRectF(at, at));
        };
        // Qt drops a move to where the previous test left the pointer.
        moveTo({-1, -1});
    }
    // A button left down could carry over into the next test, as Qt's mouse state belongs to the
    // application. The canvas still exists here because the base class is destroyed after this
    // body.
    ~InteractionFixture() override
    {
        if (m_isPressed)
            release();
    }

    void moveTo(QPointF point) { mouse(QTest::MouseMove, inWindow(point)); }
    void press(QPointF point)
    {
        moveTo(point);
        mouse(QTest::MousePress, m_position);
    }
    void release() { mouse(QTest::MouseRelease, m_position); }
    void pressAndMove(QPointF from, QPointF to)
    {
        press(from);
        moveTo(to);
    }
    void drag(QPointF from, QPointF to)
    {
        pressAndMove(from, to);
        release();
    }
    void click(QPointF point) { drag(point, point); }
    void doubleClick(QPointF point)
    {
        moveTo(point);
        mouse(QTest::MouseDClick, m_position);
    }
    bool isPressed() const { return m_isPressed; }

    /// Presses and releases modifier keys until just these are down.
    void hold(Qt::KeyboardModifiers wanted)
    {
        for (const auto &[modifier, key] :
             {std::pair(shift, Qt::Key_Shift), std::pair(option, Qt::Key_Alt), std::pair(command, Qt::Key_Control)}) {
            if (wanted.testFlag(modifier) != m_modifiers.testFlag(modifier)) {
                // The event goes out with the modifiers from before the change: pressing Shift is
                // sent without ShiftModifier, releasing it with.
                sendKey(key, wanted.testFlag(modifier));
                m_modifiers ^= modifier;
            }
        }
    }
    void sendKey(Qt::Key key, bool isPress, bool isRepeat = false)
    {
        QTest::simulateEvent(canvas.window()->windowHandle(), isPress, key, m_modifiers, {}, isRepeat);
        settle();
    }
    void type(Qt::Key key)
    {
        sendKey(key, true);
        sendKey(key, false);
    }

    MouseDragOperation operation() const { return CanvasInternals::interaction(canvas).mouseDragOperation(); }
    QString readOut() const { return CanvasInternals::feedback(canvas).readOutText(); }
    QCursor cursor() const { return view()->cursor(); }
    // A width or height that the toolbar does not have reads as 0.
    QSizeF toolbarSize() const
    {
        const EaselToolbarViewController *toolbar = CanvasInternals::toolbarViewController(canvas);
        return {toolbar->selectionWidth().value_or(0), toolbar->selectionHeight().value_or(0)};
    }

    /// Undoes everything, and lists the names of the steps.
    QStringList undoAll()
    {
        QStringList names;
        while (host.history.canUndo()) {
            // The name is read before undoing because it belongs to the step about to be undone,
            // so the list runs from newest to oldest.
            names.append(host.history.undoActionName());
            host.history.undo();
        }
        return names;
    }

private:
    QPoint inWindow(QPointF point) const { return view()->mapTo(canvas.window(), inView(point)); }
    void mouse(QTest::MouseAction action, QPoint position)
    {
        // Kept so that release() acts where the pointer was last put.
        m_position = position;
        // A move leaves the flag alone, so it survives a drag; a release or a double click clears
        // it.
        if (action != QTest::MouseMove)
            m_isPressed = action == QTest::MousePress;
        QTest::mouseEvent(action, canvas.window()->windowHandle(),
                          action == QTest::MouseMove ? Qt::NoButton : Qt::LeftButton, m_modifiers, position);
        settle();
    }

    QPoint m_position;
    Qt::KeyboardModifiers m_modifiers;
    bool m_isPressed = false;
};

} // namespace qz::test
