/*
 * Helpers that turn bytes and numbers into text for entries, with hex digits always upper case,
 * and that check bytes for printable ASCII or a UTF-8 lead.
 */
#include "readout/ByteText.h"

#include <algorithm>

namespace {

constexpr std::string_view UpperHexDigits = "0123456789ABCDEF";

bool IsPrintableAscii(std::uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

} // namespace

std::string HexOctets(TBytes bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += UpperHexDigits[byte >> 4];
        text += UpperHexDigits[byte & 0xF];
    }
    return text;
}

std::string HexDigits(std::uint32_t value, int digits)
{
    std::string text(static_cast<std::size_t>(digits), '0');
    // Fills from the last digit back, so a value wider than digits is cut to its low digits:
    // HexDigits(0x1234, 2) gives "34".
    for (auto at = text.rbegin(); at != text.rend(); ++at, value >>= 4)
        *at = UpperHexDigits[value & 0xF];
    return text;
}

std::string CodeText(const TCodeGroups& code)
{
    return std::to_string(code[0]) + "-" + std::to_string(code[1]) + ":" + std::to_string(code[2]) + "."
        + std::to_string(code[3]) + "." + std::to_string(code[4]) + "*" + std::to_string(code[5]);
}

std::string FrameText(std::string_view what, std::size_t offset, std::size_t size)
{
    return std::string(what) + " at byte " + std::to_string(offset) + ", " + std::to_string(size)
        + (size == 1 ? " byte" : " bytes");
}

std::optional<std::string> SpelledText(TBytes bytes)
{
    // An empty span counts as not spelled, so the result is never an empty string.
    if (bytes.empty() || !std::all_of(bytes.begin(), bytes.end(), IsPrintableAscii))
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

TBytes BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::size_t Utf8SequenceLength(std::uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out, as they could only begin overlong forms, and 0xF4 is the last
    // lead of code points up to U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}
