/*
 * Turns a 10-byte meter identification into its maker letters and printed number; byte 0 is not
 * checked.
 */
#include "readout/MeterNumber.h"

#include <cstdio>

namespace {

constexpr std::size_t MeterNumberSize = 10;

bool IsCapitalLetter(std::uint8_t byte)
{
    return byte >= 'A' && byte <= 'Z';
}

} // namespace

std::optional<TMeterNumber> ReadMeterNumber(TBytes bytes)
{
    if (bytes.size() != MeterNumberSize || bytes[1] > 9 || !IsCapitalLetter(bytes[2])
        || !IsCapitalLetter(bytes[3]) || !IsCapitalLetter(bytes[4]) || bytes[5] > 99)
        return std::nullopt;
    // Bytes 6 to 9 form the serial, most significant first.
    const std::uint32_t serial = static_cast<std::uint32_t>(bytes[6]) << 24
        | static_cast<std::uint32_t>(bytes[7]) << 16 | static_cast<std::uint32_t>(bytes[8]) << 8 | bytes[9];
    TMeterNumber number;
    number.Maker = std::string(bytes.begin() + 2, bytes.begin() + 5);
    char digits[32];
    // Media 1, "EMH", block 1 and serial 1261482 print as "1EMH0011261482"; 32 chars fit the
    // widest result.
    std::snprintf(digits, sizeof digits, "%u%s%02u%08u", static_cast<unsigned>(bytes[1]),
        number.Maker.c_str(), static_cast<unsigned>(bytes[5]), static_cast<unsigned>(serial));
    number.Number = digits;
    return number;
}
