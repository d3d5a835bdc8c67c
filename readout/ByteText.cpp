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
    for (auto at = text.rbegin(); at != text.rend(); ++at, value >>= 4)
        *at = UpperHexDigits[value & 0xF];
    return text;
}

std::optional<std::string> SpelledText(TBytes bytes)
{
    if (bytes.empty() || !std::all_of(bytes.begin(), bytes.end(), IsPrintableAscii))
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

TBytes BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
