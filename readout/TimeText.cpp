/*
 * Splits the seconds into a day and a time within that day with std::chrono, then prints both as
 * year-month-day hours:minutes:seconds.
 */
#include "readout/TimeText.h"

#include <chrono>
#include <cstdio>

std::string CalendarTime(std::int64_t secondsSince1970)
{
    using namespace std::chrono;
    const sys_seconds time {seconds {secondsSince1970}};
    // floor rounds toward the past, so -1 gives 1969-12-31 and 23:59:59 rather than a negative
    // time of day.
    const sys_days day = floor<days>(time);
    const year_month_day date {day};
    const hh_mm_ss clock {time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
        static_cast<long>(clock.seconds().count()));
    return text;
}
