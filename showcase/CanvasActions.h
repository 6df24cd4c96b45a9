/*
 * Declares the set of editing commands that the menu bar and the context menus share. The fill
 * methods add to a menu the caller owns, while the methods that return a menu build a new one, for
 * which CanvasHost asks when the canvas wants a context menu. Changes to elements go through a few
 * private helpers, which keep the undo steps apart and named.
 */
#pragma once

#include <easel/element/EaselControlPoint.h>
#include <showcase/Slide.h>

#include <functional>

class QAction;
class QMenu;

namespace qz::showcase {

class CanvasHost;

/// The commands that edit the slide, for the menu bar and for the canvas's context menus.
class CanvasActions : public QObject
{
    Q_OBJECT

public:
    // The host becomes the parent and is also kept by reference, so it must outlive every call
    // made here.
    explicit CanvasActions(CanvasHost &host);

    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    void fillEditMenu(QMenu *menu) const;
    // Partly makes new actions for the menu it is given, unlike fillEditMenu, which adds just the
    // shared ones.
    void fillElementMenu(QMenu *menu);
    void fillViewMenu(QMenu *menu);

    /// Adds a text element and starts typing in it.
    void addText();

    /// Each of these deletes itself when it closes.
    QMenu *elementMenu();
    QMenu *guideMenu(const EaselRulerGuidelineList &guides);
    QMenu *pointMenu(const EaselControlPoint &point);
    QMenu *penMenu();
    QMenu *slideMenu();

private:
    using Edit = std::function<void(QZSlideElement &)>;

    QAction *makeAction(const QString &text, const QKeySequence &shortcut, std::function<void()> run);
    QMenu *makeContextMenu() const;
    void addFillMenu(QMenu *menu);
    void addEffect(QMenu *menu, const QString &name, std::function<bool(const QZSlideElement &)> isOn,
                   std::function<void(QZSlideElement &, bool)> turn);
    void updateActions();

    SlideElements unlockedSelection() const;
    // Skips locked elements. The edit is called before this returns, so it may refer to the
    // caller's locals.
    void editSelection(const QString &name, const Edit &edit);
    void removeSelection(const QString &name);
    void insert(const QString &name, const SlideElements &elements);
    void duplicate();
    void toggleLock();
    void editPoints();
    void setActionName(const QString &name);

    CanvasHost &m_host;
    // Created in the constructor as children of this object, then kept for its whole life.
    QAction *m_undo;
    QAction *m_redo;
    QAction *m_cut;
    QAction *m_copy;
    QAction *m_paste;
    QAction *m_duplicate;
    QAction *m_delete;
    QAction *m_selectAll;
    QAction *m_bringToFront;
    QAction *m_sendToBack;
    QAction *m_lock;
    QAction *m_editPoints;
};

} // namespace qz::showcase
