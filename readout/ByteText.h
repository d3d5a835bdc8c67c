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

// "1-0:1.8.0*255": a code as binary readouts write it, A-B:C.D.E*F.
std::string CodeText(const TCodeGroups& code);

// "HDLC frame at byte 528, 132 bytes": what a frame is and where it lies in the input.
std::string FrameText(std::string_view what, std::size_t offset, std::size_t size);

// The text the bytes spell when every byte is printable ASCII; nothing for no bytes.
std::optional<std::string> SpelledText(TBytes bytes);

// The length of the UTF-8 sequence a lead byte begins, or 0 when it begins none.
std::size_t Utf8SequenceLength(std::uint8_t lead);

// The bytes of a string.
TBytes BytesOf(std::string_view text);
