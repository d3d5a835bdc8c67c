/*
 * Turns the raw bytes of COSEM dates, times and date-times into text, field by field. The
 * date-time reader hands its first 5 bytes to the date reader and 4 bytes from the hour on to the
 * time reader, while deviation and clock status are left to the separate clock text.
 */
#include "readout/CosemTime.h"

#include "readout/BigEndian.h"
#include "readout/ByteText.h"

namespace {

constexpr std::uint8_t NotSpecified = 0xFF;
constexpr std::uint16_t YearNotSpecified = 0xFFFF;
constexpr std::uint16_t DeviationNotSpecified = 0x8000;
constexpr std::uint8_t DaylightSaving = 0x80;
constexpr std::size_t DateSize = 5;
constexpr std::size_t Hour = 5, Deviation = 9, ClockStatus = 11;

// Two digits for 0 to 9 ("07"), plain decimal above that, and "--" for 0xFF.
std::string Field(std::uint8_t value)
{
    if (value == NotSpecified)
        return "--";
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string CosemDateText(TBytes date)
{
    // The year is big-endian in bytes 0 and 1. The day of week (byte 4) is never shown.
    const std::uint16_t year = WordAt(date, 0);
    const std::string yearText = year == YearNotSpecified ? "----" : std::to_string(year);
    return yearText + "-" + Field(date[2]) + "-" + Field(date[3]);
}

std::string CosemTimeText(TBytes time)
{
    std::string text = Field(time[0]) + ":" + Field(time[1]) + ":" + Field(time[2]);
    // A hundredths of 0 is dropped like an unspecified one, so 07:59:40.00 shows as "07:59:40".
    if (time[3] != NotSpecified && time[3] != 0)
        text += "." + Field(time[3]);
    return text;
}

std::string CosemDateTimeText(TBytes dateTime)
{
    return CosemDateText(dateTime.first(DateSize)) + " " + CosemTimeText(dateTime.subspan(Hour, 4));
}

std::string CosemClockText(TBytes dateTime)
{
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    const std::uint16_t deviation = WordAt(dateTime, Deviation);
    // 0x8000 means no deviation; any other word is read as signed, so FFC4 gives "-60 min".
    if (deviation != DeviationNotSpecified)
        add("deviation " + std::to_string(static_cast<std::int16_t>(deviation)) + " min");
    const std::uint8_t status = dateTime[ClockStatus];
    if (status != NotSpecified && (status & DaylightSaving) != 0)
        add("daylight saving time");
    // Any bit but daylight saving shows the whole byte: 0x81 yields "daylight saving time, clock
    // status 0x81". A status of 0xFF says nothing.
    if (status != NotSpecified && (status & ~DaylightSaving) != 0)
        add("clock status 0x" + HexDigits(status, 2));
    return text;
}
