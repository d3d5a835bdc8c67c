/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Utf8ToUtf16 reads a lead byte with
 * LeadOf and gathers its continuation bytes. It checks the result against SmallestOfLength, the
 * Unicode range and the surrogates, then emits one or two units through AppendUtf16. Utf16ToUtf8
 * joins surrogate pairs and emits one to four bytes through AppendUtf8. Anything that cannot be
 * converted becomes U+FFFD, so neither direction fails.
 */
#include "support/Utf8.h"

#include <cstdint>

namespace {

constexpr char16_t Replacement = u'\uFFFD';

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that the lead byte begins and the value bits it carries; length 0
// for a byte that begins none.
struct TLead
{
    std::size_t Length;
    char32_t Bits;
};

// The masks test the high bits: 0xE3 matches 1110xxxx, giving length 3 and bits 0x3.
TLead LeadOf(unsigned char byte)
{
    if (byte < 0x80)
        return {1, byte};
    if ((byte & 0xE0) == 0xC0)
        return {2, byte & 0x1Fu};
    if ((byte & 0xF0) == 0xE0)
        return {3, byte & 0x0Fu};
    if ((byte & 0xF8) == 0xF0)
        return {4, byte & 0x07u};
    return {0, 0};
}

// The smallest code point each sequence length may carry: shorter forms are overlong.
constexpr char32_t SmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

void AppendUtf16(std::u16string& units, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        units.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // Above U+FFFF the value is split into two surrogates: U+1F600 leaves 0xF600, giving 0xD83D
    // and 0xDE00.
    codePoint -= 0x10000;
    units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void AppendUtf8(std::string& bytes, char32_t codePoint)
{
    const auto byte = [&bytes](char32_t bits) { bytes.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // ASCII bytes map straight to one unit each.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            units.push_back(static_cast<char16_t>(text[i]));
            ++i;
            continue;
        }
        const TLead lead = LeadOf(static_cast<unsigned char>(text[i]));
        char32_t codePoint = lead.Bits;
        std::size_t length = lead.Length;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i + k]))) {
                length = 0;
                break;
            }
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        // A bad sequence costs one byte and one U+FFFD, and decoding resumes at the next byte. The
        // cut-short E2 82 gives two U+FFFD, and so does the overlong C0 80 (value 0, below 0x80).
        // Length 0 is tested first, so SmallestOfLength is never indexed by it.
        if (length == 0 || codePoint < SmallestOfLength[length] || codePoint > 0x10FFFF
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            units.push_back(Replacement);
            ++i;
            continue;
        }
        AppendUtf16(units, codePoint);
        i += length;
    }
    return units;
}

std::string Utf16ToUtf8(std::u16string_view units)
{
    std::string bytes;
    bytes.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            AppendUtf8(
                bytes, 0x10000 + ((char32_t {unit} - 0xD800) << 10) + (char32_t {units[i + 1]} - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(bytes, Replacement);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}
