#include "readout/HexDump.h"

#include "notation/AsciiText.h"

#include <algorithm>

namespace {

// Splits text at any run of the separators.
std::vector<std::string_view> Words(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> words;
    std::size_t at = text.find_first_not_of(separators);
    while (at != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(separators, end);
    }
    return words;
}

// Appends the bytes of an even run of hexadecimal digits; false when it is not one.
bool AppendDigits(std::string_view digits, std::vector<std::uint8_t>& bytes)
{
    if (digits.empty() || digits.size() % 2 != 0 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return false;
    for (std::size_t at = 0; at < digits.size(); at += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(HexDigitValue(digits[at]) * 16 + HexDigitValue(digits[at + 1])));
    return true;
}

// "0x1b": one octet of one or two digits after "0x".
bool AppendPrefixedOctet(std::string_view word, std::vector<std::uint8_t>& bytes)
{
    if (word.size() < 3 || word.size() > 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
        return false;
    const std::string_view digits = word.substr(2);
    if (!std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return false;
    bytes.push_back(static_cast<std::uint8_t>(digits.size() == 1
            ? HexDigitValue(digits[0])
            : HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1])));
    return true;
}

// "21:57:24.068" or "21:57:24", then blanks, an optional word ending in ":" ("SML:", or ":" alone).
std::string_view AfterTimeOfDay(std::string_view line)
{
    std::size_t at = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t digits
            = std::find_if_not(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), IsDigit)
            - line.begin();
        if (digits - at < 1 || digits - at > 2)
            return line;
        at = digits;
        if (part < 2) {
            if (at >= line.size() || line[at] != ':')
                return line;
            ++at;
        }
    }
    if (at < line.size() && line[at] == '.')
        at = std::find_if_not(line.begin() + static_cast<std::ptrdiff_t>(at) + 1, line.end(), IsDigit)
            - line.begin();
    std::string_view rest = Trimmed(line.substr(at));
    const std::size_t firstWordEnd = std::min(rest.find_first_of(" \t"), rest.size());
    if (firstWordEnd > 0 && rest[firstWordEnd - 1] == ':')
        rest = rest.substr(firstWordEnd);
    return Trimmed(rest);
}

std::optional<std::vector<std::uint8_t>> SeparatedOctets(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string_view word : Words(text, " \t")) {
        if (!AppendDigits(word, bytes))
            return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> PrefixedOctets(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string_view word : Words(Trimmed(text, " \t{};"), " \t,")) {
        if (!AppendPrefixedOctet(word, bytes))
            return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> HexDumpLine(std::string_view line)
{
    const std::string_view text = AfterTimeOfDay(Trimmed(line));
    if (text.empty())
        return std::nullopt;
    const std::string_view first = Trimmed(text, " \t{");
    const bool prefixed = first.size() > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    std::optional<std::vector<std::uint8_t>> bytes = prefixed ? PrefixedOctets(text) : SeparatedOctets(text);
    if (bytes && bytes->empty())
        return std::nullopt;
    return bytes;
}
