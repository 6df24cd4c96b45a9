#pragma once

#include <platform/Replacement.h>
#include <platform/controls/Dialogs.h>

#include <QPoint>
#include <QTimer>

#include <random>

class QWidget;

namespace qz::test {

/// Real input at random places of whatever window takes it: a popup or a dialog while one is open, or else the main
/// window or a tool window beside it. Alerts get a random answer, menus that run a loop of their own get a random
/// pick, and file choosers and the file manager never open.
class RandomInput
{
public:
    /// The seed is QZ_RANDOM_SEED when that is set, so that a failure can be replayed. It is printed at once, so that a
    /// crash or a sanitizer's abort still shows it.
    RandomInput(QWidget &window, unsigned seed);
    ~RandomInput();

    unsigned seed() const { return m_seed; }

    /// A number in [0, count). The engine's output is the same everywhere, and so is this mapping of it, unlike the
    /// standard library's distributions, so that a seed replays the same run on any system.
    int pick(int count) { return int(m_random() % std::uint_fast32_t(std::max(count, 1))); }
    bool chance(int percent) { return pick(100) < percent; }

    /// The window that input goes to now.
    QWidget *target();
    /// A point of the window, mostly on one of its controls.
    QPoint somewhere(QWidget *window);

    /// One click, double click, drag, key press or wheel turn, and the events that follow from it.
    void act();

private:
    QWidget &m_window;
    unsigned m_seed;
    std::mt19937 m_random;
    QTimer m_menus;
    Replacement<AlertResponse(const Alert &, QWidget *)> m_alerts;
    Replacement<void(const FileRequest &, FileCompletion)> m_chooser;
    Replacement<bool(const QUrl &)> m_revealer;
};

} // namespace qz::test
