#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of a hexadecimal digit "0".."9", "A".."F", "a".."f"; -1 for any other character.
int HexDigitValue(char32_t c);

// The ordinary text-to-integer conversion: an optional "-" or "+", then decimal digits,
// or "$" followed by hexadecimal digits (either letter case). No blanks anywhere.
// Empty when the text is not such a literal or its value does not fit 32 bits.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
