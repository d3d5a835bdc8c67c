/*
 * Reads integer literals. HexDigitValue maps one character to its digit value. TryStrToInt strips
 * a sign and an optional "$", then adds up the digits in 64 bits and refuses any digit that is not
 * below the base.
 */
#include "support/IntegerText.h"

int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    return -1;
}

std::optional<std::int32_t> TryStrToInt(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;

    std::int64_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(static_cast<unsigned char>(c));
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Stopping as soon as the value passes 2^32 keeps the 64-bit sum from overflowing on long
        // digit strings.
        if (value > std::int64_t {1} << 32)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Hexadecimal literals cover the whole 32-bit pattern ($FFFFFFFF is -1).
    if (base == 16 && value > 0x7FFFFFFF && value <= 0xFFFFFFFF)
        value -= std::int64_t {1} << 32;
    // The sign is applied before the 32-bit wrap, so "-$FFFFFFFF" stays -4294967295 and ends here
    // as empty, while "-2147483648" fits.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
