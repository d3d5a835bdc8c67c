#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Hexadecimal text to bytes.

// "0".."9", "A".."F", "a".."f" to 0..15; raises "Illegal hex-character" for anything else.
std::uint8_t HexCharToValue(char32_t C);

// Two hexadecimal digits to a byte; the high digit is checked first.
std::uint8_t HexCharsToByte(char32_t Hi, char32_t Lo);

// Pairs of hexadecimal digits (UTF-8 text) to bytes. Blanks (U+0020 only) may stand before,
// between and inside the pairs, but not after the last one. Characters pair as the window counts
// them, in UTF-16 units. Raises "HexStrToByteStr: Hex-character missing" for an odd last digit
// and "Illegal hex-character" for a pair that is no byte.
std::string HexStrToByteStr(std::string_view S);
