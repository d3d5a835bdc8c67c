// Lines of bytes pasted as text, every shape at once: a line read as hexadecimal bytes spells no
// more bytes than it has characters, and the bytes written again as spaced octets read back to
// the same bytes; a line of base64 spells at most three bytes for every four characters, and the
// bytes it spells, written as base64 again, read back to the same bytes.
#include "fuzz/FuzzCheck.h"
#include "readout/ByteText.h"
#include "readout/HexDump.h"

#include <string>
#include <string_view>

namespace {

std::string Base64Of(const std::vector<std::uint8_t>& bytes)
{
    constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
        if (at + 1 < bytes.size())
            group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
        if (at + 2 < bytes.size())
            group |= bytes[at + 2];
        for (std::size_t k = 0; k < 4; ++k)
            text += at + k <= bytes.size() ? Digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    bool offsetColumn = false;
    if (const std::optional<std::vector<std::uint8_t>> bytes = HexDumpLine(line, &offsetColumn)) {
        FuzzRequire(!bytes->empty() && bytes->size() <= size, "a line spells at most one byte a character");
        FuzzRequire(HexDumpLine(HexOctets(*bytes)) == bytes, "spaced octets read back to the same bytes");
    }
    IsDumpEndOffset(line);
    if (const std::optional<std::vector<std::uint8_t>> bytes = Base64Line(line)) {
        FuzzRequire(
            !bytes->empty() && bytes->size() * 4 <= size * 3, "base64 spells three bytes in four characters");
        const std::optional<std::vector<std::uint8_t>> again = Base64Line(Base64Of(*bytes));
        FuzzRequire(!again || again == bytes, "base64 written again reads back to the same bytes");
    }
    return 0;
}
