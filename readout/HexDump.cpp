#include "readout/HexDump.h"

#include "notation/AsciiText.h"

#include <algorithm>
#include <string>

namespace {

using TOctets = std::vector<std::uint8_t>;

constexpr std::size_t LongestOffset = 8;
constexpr std::size_t ShortestOffset = 4;
constexpr std::size_t WidestGroup = 8; // xxd -g 4
constexpr std::size_t GapBeforeAsciiColumn = 3; // blanks that end the octets of a line with an offset
constexpr std::size_t ShortestBase64 = 8;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool AllHexDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsHexDigit);
}

std::uint8_t OctetOf(char high, char low)
{
    return static_cast<std::uint8_t>(HexDigitValue(high) * 16 + HexDigitValue(low));
}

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
bool AppendDigits(std::string_view digits, TOctets& bytes)
{
    if (digits.size() % 2 != 0 || !AllHexDigits(digits))
        return false;
    for (std::size_t at = 0; at < digits.size(); at += 2)
        bytes.push_back(OctetOf(digits[at], digits[at + 1]));
    return true;
}

// "7E:A0:1E" or "7e-a0-1e": octets of two digits joined by one kind of joiner.
bool AppendJoinedOctets(std::string_view word, TOctets& bytes)
{
    if (word.size() < 5 || word.size() % 3 != 2 || (word[2] != ':' && word[2] != '-'))
        return false;
    const char joiner = word[2];
    for (std::size_t at = 0; at < word.size(); at += 3) {
        if ((at > 0 && word[at - 1] != joiner) || !IsHexDigit(word[at]) || !IsHexDigit(word[at + 1]))
            return false;
        bytes.push_back(OctetOf(word[at], word[at + 1]));
    }
    return true;
}

// "0x1b": one octet of one or two digits after "0x".
bool AppendPrefixedOctet(std::string_view word, TOctets& bytes)
{
    if (word.size() < 3 || word.size() > 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
        return false;
    const std::string_view digits = word.substr(2);
    if (!AllHexDigits(digits))
        return false;
    bytes.push_back(static_cast<std::uint8_t>(
        digits.size() == 1 ? HexDigitValue(digits[0]) : OctetOf(digits[0], digits[1])));
    return true;
}

// The length of "21:57:24.068" or "21:57:24" at the start of the text, before a blank or the end; 0
// when there is none.
std::size_t TimeOfDayLength(std::string_view text)
{
    std::size_t at = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t digits
            = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsDigit)
            - text.begin();
        if (digits - at < 1 || digits - at > 2)
            return 0;
        at = digits;
        if (part < 2) {
            if (at >= text.size() || text[at] != ':')
                return 0;
            ++at;
        }
    }
    if (at < text.size() && text[at] == '.')
        at = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(at) + 1, text.end(), IsDigit)
            - text.begin();
    return at == text.size() || IsBlank(text[at]) ? at : 0;
}

// The length of a run of "[...]" and "(...)" groups at the start of the text, blanks between them.
std::size_t BracketedPrefixLength(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == '[' || text[at] == '(')) {
        const std::size_t close = text.find(text[at] == '[' ? ']' : ')', at);
        if (close == std::string_view::npos)
            return 0;
        at = close + 1;
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    }
    return at;
}

// The text after a console's or a log's prefix: a time of day or bracketed words, then an optional
// word ending in ":" (or ":" alone). A line that is nothing but a time of day has no prefix: it may
// be three octets joined by ":".
std::string_view AfterPrefix(std::string_view line)
{
    std::size_t prefix = TimeOfDayLength(line);
    if (prefix == 0)
        prefix = BracketedPrefixLength(line);
    if (prefix == 0 || Trimmed(line.substr(prefix)).empty())
        return line;
    std::string_view rest = Trimmed(line.substr(prefix));
    const std::size_t firstWordEnd = std::min(rest.find_first_of(" \t"), rest.size());
    if (firstWordEnd > 0 && rest[firstWordEnd - 1] == ':')
        rest = rest.substr(firstWordEnd);
    return Trimmed(rest);
}

std::optional<TOctets> SeparatedOctets(std::string_view text)
{
    TOctets bytes;
    for (const std::string_view word : Words(text, " \t")) {
        if (!AppendDigits(word, bytes) && !AppendJoinedOctets(word, bytes))
            return std::nullopt;
    }
    return bytes;
}

std::optional<TOctets> PrefixedOctets(std::string_view text)
{
    if (const std::size_t brace = text.rfind('{'); brace != std::string_view::npos)
        text = text.substr(brace);
    TOctets bytes;
    for (const std::string_view word : Words(Trimmed(text, " \t{};"), " \t,")) {
        if (!AppendPrefixedOctet(word, bytes))
            return std::nullopt;
    }
    return bytes;
}

// Where an offset column ends (after its blanks), when the line begins with one: hexadecimal digits
// ended by ":" (xxd), or digits that the octets after them are narrower than (hexdump -C, od,
// Wireshark), the offset of a line of 8 or 16 octets ending in 0 or 8.
std::optional<std::size_t> OffsetColumnEnd(std::string_view text)
{
    const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
    std::string_view offset = text.substr(0, end);
    const bool colon = !offset.empty() && offset.back() == ':';
    if (colon)
        offset.remove_suffix(1);
    if (offset.size() < ShortestOffset || offset.size() > LongestOffset || !AllHexDigits(offset))
        return std::nullopt;
    const std::size_t next = text.find_first_not_of(" \t", end);
    if (next == std::string_view::npos)
        return std::nullopt;
    const std::size_t nextEnd = std::min(text.find_first_of(" \t", next), text.size());
    if (!colon && (nextEnd - next >= offset.size() || (offset.back() != '0' && offset.back() != '8')))
        return std::nullopt;
    return next;
}

// The octets of a dump line after its offset: groups of one width (the last may be narrower) up
// to the ASCII column, which begins after a wide gap, with "|" or ">", or with a word that is not
// such a group.
std::optional<TOctets> OctetsBeforeAsciiColumn(std::string_view text)
{
    TOctets bytes;
    std::size_t width = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        const std::string_view group = text.substr(at, end - at);
        if (group.size() % 2 != 0 || group.size() > WidestGroup || !AllHexDigits(group)
            || (width != 0 && group.size() > width))
            break;
        AppendDigits(group, bytes);
        const bool narrower = width != 0 && group.size() < width;
        width = std::max(width, group.size());
        const std::size_t next = text.find_first_not_of(" \t", end);
        if (narrower || next == std::string_view::npos || next - end >= GapBeforeAsciiColumn)
            break;
        at = next;
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (IsDigit(c))
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// b'\x7e\xa0~A': the bytes of a Python bytes literal, escapes and printable characters alike.
std::optional<TOctets> PythonBytes(std::string_view line)
{
    std::size_t begin = line.find("b'");
    const std::size_t doubleQuoted = line.find("b\"");
    if (doubleQuoted < begin)
        begin = doubleQuoted;
    if (begin == std::string_view::npos
        || (begin > 0 && (IsDigit(line[begin - 1]) || Base64Value(line[begin - 1]) >= 0)))
        return std::nullopt;
    const char quote = line[begin + 1];
    TOctets bytes;
    bool escaped = false;
    for (std::size_t at = begin + 2; at < line.size(); ++at) {
        const char c = line[at];
        if (c == quote)
            return escaped ? std::optional(bytes) : std::nullopt;
        if (c != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(c));
            continue;
        }
        if (++at >= line.size())
            return std::nullopt;
        switch (line[at]) {
        case 'x':
            if (at + 2 >= line.size() || !IsHexDigit(line[at + 1]) || !IsHexDigit(line[at + 2]))
                return std::nullopt;
            bytes.push_back(OctetOf(line[at + 1], line[at + 2]));
            at += 2;
            escaped = true;
            break;
        case 'n':
            bytes.push_back('\n');
            break;
        case 'r':
            bytes.push_back('\r');
            break;
        case 't':
            bytes.push_back('\t');
            break;
        case '\\':
        case '\'':
        case '"':
            bytes.push_back(static_cast<std::uint8_t>(line[at]));
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// [126, 162, 30]: decimal bytes, commas between them.
std::optional<TOctets> DecimalList(std::string_view line)
{
    constexpr int LargestOctet = 255;
    for (std::size_t open = line.find('['); open != std::string_view::npos; open = line.find('[', open + 1)) {
        const std::size_t close = line.find(']', open);
        if (close == std::string_view::npos)
            return std::nullopt;
        TOctets bytes;
        const std::vector<std::string_view> numbers = Words(line.substr(open + 1, close - open - 1), " \t,");
        const bool commas = line.substr(open, close - open).find(',') != std::string_view::npos;
        for (const std::string_view number : numbers) {
            if (number.empty() || number.size() > 3 || !std::all_of(number.begin(), number.end(), IsDigit))
                break;
            const int value = std::stoi(std::string(number));
            if (value > LargestOctet)
                break;
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
        if (commas && bytes.size() == numbers.size() && bytes.size() >= 2)
            return bytes;
    }
    return std::nullopt;
}

// The strings that are the values of a JSON object's members in the line: "...":"value".
std::vector<std::string_view> JsonStrings(std::string_view line)
{
    std::vector<std::string_view> strings;
    for (std::size_t at = line.find("\":"); at != std::string_view::npos; at = line.find("\":", at + 2)) {
        const std::size_t open = line.find_first_not_of(" \t", at + 2);
        if (open == std::string_view::npos || line[open] != '"')
            continue;
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos)
            break;
        strings.push_back(line.substr(open + 1, close - open - 1));
    }
    return strings;
}

std::optional<TOctets> PlainShapes(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (const std::optional<std::size_t> dataBegin = OffsetColumnEnd(text))
        return OctetsBeforeAsciiColumn(text.substr(*dataBegin));
    const std::string_view first = Trimmed(text, " \t{");
    const bool prefixed = text.find('{') != std::string_view::npos
        || (first.size() > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X'));
    std::optional<TOctets> bytes = prefixed ? PrefixedOctets(text) : SeparatedOctets(text);
    if (bytes && bytes->empty())
        return std::nullopt;
    return bytes;
}

std::optional<TOctets> DecodedBase64(std::string_view text)
{
    const std::size_t digitsEnd = text.find_last_not_of('=') + 1; // 0 when there is none
    const std::size_t padding = text.size() - digitsEnd;
    const std::string_view digits = text.substr(0, digitsEnd);
    if (digits.size() < ShortestBase64 || padding > 2 || (padding > 0 && text.size() % 4 != 0)
        || digits.size() % 4 == 1 || AllHexDigits(digits))
        return std::nullopt;
    TOctets bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : digits) {
        const int value = Base64Value(c);
        if (value < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> HexDumpLine(std::string_view line, bool* offsetColumn)
{
    const std::string_view text = AfterPrefix(Trimmed(line));
    if (offsetColumn)
        *offsetColumn = !text.empty() && OffsetColumnEnd(text).has_value();
    if (std::optional<TOctets> bytes = PlainShapes(text))
        return bytes;
    if (std::optional<TOctets> bytes = PythonBytes(line); bytes && !bytes->empty())
        return bytes;
    if (std::optional<TOctets> bytes = DecimalList(line))
        return bytes;
    for (const std::string_view string : JsonStrings(line)) {
        TOctets bytes;
        if (AppendDigits(string, bytes) && !bytes.empty())
            return bytes;
    }
    return std::nullopt;
}

bool IsDumpEndOffset(std::string_view line)
{
    const std::string_view text = Trimmed(line);
    return text.size() >= ShortestOffset - 1 && text.size() <= LongestOffset && AllHexDigits(text);
}

std::optional<std::vector<std::uint8_t>> Base64Line(std::string_view line)
{
    if (std::optional<TOctets> bytes = DecodedBase64(AfterPrefix(Trimmed(line))))
        return bytes;
    for (const std::string_view string : JsonStrings(line)) {
        if (std::optional<TOctets> bytes = DecodedBase64(string))
            return bytes;
    }
    return std::nullopt;
}
