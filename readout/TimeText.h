#pragma once

#include <cstdint>
#include <string>

// "2026-12-13 11:53:11": a count of seconds since 1970-01-01 00:00:00 as a calendar date and time.
std::string CalendarTime(std::int64_t secondsSince1970);
