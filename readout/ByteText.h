#pragma once

#include "readout/Entry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Bytes and numbers written for people.

// "06 45 4D": the bytes as hexadecimal octets separated by blanks, upper case.
std::string HexOctets(TBytes bytes);

// "0D71": a value as the given number of hexadecimal digits, upper case.
std::string HexDigits(std::uint32_t value, int digits);

// The text the bytes spell when every byte is printable ASCII; nothing for no bytes.
std::optional<std::string> SpelledText(TBytes bytes);

// The bytes of a string.
TBytes BytesOf(std::string_view text);
