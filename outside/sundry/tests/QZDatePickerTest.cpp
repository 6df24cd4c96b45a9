#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZDatePicker.h>
#include <outside/sundry/WallClock.h>
#include <testing/Testing.h>

#include <QTest>

namespace qz {
namespace {

struct ZoneClock : WallClock
{
    explicit ZoneClock(const char *name)
        : zone(name)
    {
        setCurrent(this);
    }
    QTimeZone timeZone() const override { return zone; }

    QTimeZone zone;
};

QString shown(Date date)
{
    return LocalCalendar::current().localTime(date).toDateTime().toString("yyyy-MM-dd HH:mm:ss");
}

// Each zone's first and last instants that a message can hold lie on other days, and some in other years.
TEST(QZDatePicker, PicksFromTheFirstToTheLastInstantThatAMessageCanHold)
{
    const struct
    {
        const char *zone;
        const char *earliest;
        const char *latest;
    } cases[] = {
        {"UTC", "0001-01-01 00:00:00", "9999-12-31 23:59:59"},
        {"America/New_York", "-0001-12-31 19:03:58", "9999-12-31 18:59:59"},
        {"Asia/Tokyo", "0001-01-01 09:18:59", "9999-12-31 23:59:59"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const ZoneClock clock(c.zone);
        QZDatePicker picker;
        picker.setDateValue(Date::now());
        EXPECT_EQ(picker.minimumDateTime().toString("yyyy-MM-dd HH:mm:ss"), c.earliest);
        EXPECT_EQ(picker.maximumDateTime().toString("yyyy-MM-dd HH:mm:ss"), c.latest);
        const DateInterval pickable = LocalCalendar::current().pickableDates();
        EXPECT_EQ(shown(pickable.start), c.earliest);
        EXPECT_EQ(shown(pickable.end), c.latest);

        // The earliest instant is picked as it is, and one hour on from it is one hour later.
        const Date earliest = timestampDates.start;
        picker.setDateValue(earliest);
        EXPECT_EQ(picker.dateTime().toString("yyyy-MM-dd HH:mm:ss"), shown(earliest));
        picker.setCurrentSection(QDateTimeEdit::HourSection);
        picker.stepBy(1);
        EXPECT_EQ(shown(picker.dateValue()), shown(earliest.addingSeconds(secondsPerHour)));
        picker.stepBy(-2);
        EXPECT_EQ(shown(picker.dateValue()), shown(earliest));
    }
}

} // namespace
} // namespace qz
