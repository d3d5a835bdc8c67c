#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The bytes of a binary readout pasted as hexadecimal text, a line at a time. A line is read as
// hexadecimal bytes when it is, after blanks at either end, one of:
//   1B1B1B1B01010101...           digits in one run (either case, an even number of them)
//   1b 1b 1b 1b  01 01 01 01      octets, or runs of whole octets, between blanks or tabs
//   21:57:24.068 : 77 07 01 00    either of these after a time of day (and a word with ":",
//   21:57:24 SML: 77 07 01 00     as consoles write them)
//   0x1b, 0x1b, 0x1b, 0x1b,       "0x" octets separated by commas or blanks, also inside "{ };"
// Anything else is no hexadecimal line.
std::optional<std::vector<std::uint8_t>> HexDumpLine(std::string_view line);
