#pragma once

#include <almanac/scheduler/AlmanacControllerDelegate.h>

#include <QObject>

namespace qz {
class AlmanacController;
class AlmanacWindowController;
} // namespace qz

namespace qz::showcase {

/// Runs a calendar, at first the sample, and offers it a few actions. Events fire whether or not the window is open.
class CalendarHost : public QObject, public AlmanacControllerDelegate
{
    Q_OBJECT

public:
    explicit CalendarHost(QObject *parent = nullptr);
    ~CalendarHost() override;

    /// A few events around the present, one of which fires within a minute.
    static wire::Calendar sampleCalendar();

    wire::Calendar storedCalendar() const;
    /// Clears the window's undo history. Throws ProtobufSerializableError, and then keeps the calendar it has.
    void setStoredCalendar(const wire::Calendar &message);

    AlmanacWindowController *window() const { return m_window.get(); }
    void showWindow();

    QList<AlmanacActionPopupMenuItemData> actionPopupMenuItems() const override;
    void triggerAction(const QZEventActionPtr &action) override;

Q_SIGNALS:
    void actionFired(const QString &text);
    /// The user has edited the calendar, or undone or redone an edit.
    void changed();

private:
    std::shared_ptr<AlmanacController> m_controller;
    std::unique_ptr<AlmanacWindowController> m_window;
};

} // namespace qz::showcase
