#pragma once

#include "readout/Entry.h"

#include <string>

// Dates and times as COSEM sends them. A date-time has 12 bytes: year (2), month, day of month,
// day of week, hour, minute, second, hundredths, deviation (2: minutes, signed) and clock status;
// a date its first 5, a time the 4 from the hour on. A field of all ones is not specified and
// shows as "--" ("----" for a year): "----12-16 07:59:--".

// "2019-12-16 07:59:40", with ".25" when hundredths are given; 12 bytes.
std::string CosemDateTimeText(TBytes dateTime);
// What a date-time says of its clock: "deviation -60 min, daylight saving time, clock status 0x81";
// empty when it says nothing. 12 bytes.
std::string CosemClockText(TBytes dateTime);
// "2019-12-16"; 5 bytes.
std::string CosemDateText(TBytes date);
// "07:59:40"; 4 bytes.
std::string CosemTimeText(TBytes time);
