/*
 * Times listing the instants of a daily event against libical doing the same in the same time
 * zone. Each side starts at 09:30 on 1 January 2024, begins afresh in each iteration and fails the
 * run if the count is wrong.
 */
#include <almanac/model/QZEvent.h>
#include <benchmarks/Comparison.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/WallClock.h>

#include <libical/ical.h>

namespace qz {
namespace {

// Ten years of a daily event at 09:30, as instants.
constexpr const char *zoneName = "America/New_York";
// Leap days make this fall just short of ten calendar years: the last occurrence is on 28 December
// 2033.
constexpr std::size_t dayCount = 3650;

class ZoneClock : public WallClock
{
public:
    ZoneClock() { setCurrent(this); }
    QTimeZone timeZone() const override { return m_zone; }

private:
    QTimeZone m_zone{zoneName};
};

void ours(benchmark::State &state)
{
    const ZoneClock clock;
    const Date start = LocalCalendar::current().resolve({{2024, 1, 1}, {9, 30}});
    for (auto _ : state) {
        // A new event each time, since an event remembers its recent answers.
        const QZEventPtr event = QZEvent::create(QZEventAction::create(1), start, {});
        event->setRecurrenceDays(QZDaysOfWeek::allDays);
        const auto result = event->occurrences({start, Date::distantFuture()}, dayCount);
        if (result.occurrences.size() != dayCount)
            state.SkipWithError("wrong number of occurrences");
    }
}

void libical(benchmark::State &state)
{
    icaltimezone *zone = icaltimezone_get_builtin_timezone(zoneName);
    icaltimetype start = icaltime_from_string("20240101T093000");
    icaltime_set_timezone(&start, zone);
    icalrecurrencetype rule = icalrecurrencetype_from_string("FREQ=DAILY");
    rule.count = dayCount;

    for (auto _ : state) {
        std::vector<time_t> instants;
        icalrecur_iterator *iterator = icalrecur_iterator_new(rule, start);
        // The iterator gives local times, then a null time once the rule's count is used up. Each
        // is converted by itself, because 09:30 in New York is 14:30 UTC in winter and 13:30 in
        // summer.
        for (auto next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(iterator))
            instants.push_back(icaltime_as_timet_with_zone(next, zone));
        icalrecur_iterator_free(iterator);
        if (instants.size() != dayCount)
            state.SkipWithError("wrong number of occurrences");
    }
}

const Comparison occurrences("occurrences", ours, libical);

} // namespace
} // namespace qz
