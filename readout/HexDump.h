#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The bytes of a binary readout pasted as text, a line at a time.
//
// A line is read as hexadecimal bytes when it is, after blanks at either end, one of:
//   1B1B1B1B01010101...           digits in one run (either case, an even number of them)
//   1b 1b 1b 1b  01 01 01 01      octets, or runs of whole octets, between blanks or tabs
//   7E:A0:1E:41  7e-a0-1e-41      octets joined by ":" or "-"
//   0x1b, 0x1b, 0x1b, 0x1b,       "0x" octets separated by commas or blanks, also inside "{ };" and
//                                 after a C array's declaration
//   00000000: 7ea0 1e41 ...  ~..A an offset first and an ASCII column last, as xxd, hexdump -C,
//                                 od -A x -t x1z and Wireshark's hex dump write them: neither is data
//   b'\x7e\xa0~A'                 a Python bytes literal, anywhere in the line
//   [126, 162, 30]                decimal bytes in brackets, anywhere in the line
//   {"SerialReceived":"7EA8..."}  a JSON string of hexadecimal digits
// Each of the plain forms may follow a time of day ("21:57:24.068 : ", "21:57:24 SML: ") or a log
// line's prefix of bracketed or parenthesised words ("[12:00:01][D][dlms:042]: ", "(V) ").
// Anything else is no hexadecimal line. offsetColumn, when given, tells whether the line began
// with an offset.
std::optional<std::vector<std::uint8_t>> HexDumpLine(std::string_view line, bool* offsetColumn = nullptr);

// Whether the line is an offset alone, as xxd's and od's last line gives the length of the dump.
bool IsDumpEndOffset(std::string_view line);

// The bytes of a line of base64 (RFC 4648, padded or not), alone after a prefix as above or as a
// JSON string: {"data":"fqAeQQiDE..."}. Lines of fewer than 8 characters or of hexadecimal digits
// alone are no base64.
std::optional<std::vector<std::uint8_t>> Base64Line(std::string_view line);
