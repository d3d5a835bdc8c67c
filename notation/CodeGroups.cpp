/*
 * Reads an OBIS code written as text into its six byte groups, A to F. ReadNotation trims the text
 * and dispatches by its separators. A colon means A-B:C.D.E*F. Other dots or dashes mean six
 * dotted groups, or a reduced code whose A and B come from the caller's media groups. Anything
 * else must be twelve hexadecimal digits. Each reader throws ENotation with the cause, which
 * ReadNotation turns into a message instead of a code.
 */
#include "notation/CodeGroups.h"

#include "notation/AsciiText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t HexCodeDigits = 12;
// This is the F given to a reduced code that does not state one.
constexpr std::uint8_t LastReducedF = 255;
constexpr std::string_view Blanks = " \t\r\n";

// A notation that cannot be read; the reader adds the text it was given.
struct ENotation
{
    std::string What;
};

bool IsDecimal(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsHexadecimal(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsHexDigit);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Empty pieces are kept, and n separators give n + 1 pieces. "1..2" splits into "1", "" and
    // "2", and an empty text into one empty piece.
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string GroupName(std::size_t column)
{
    return std::string("group ") + static_cast<char>('A' + column);
}

// The letters of value groups C and D: C 96, F 97, L 98, P 99.
std::optional<std::uint8_t> LetterValue(std::string_view text)
{
    if (text.size() != 1)
        return std::nullopt;
    switch (text[0]) {
    case 'C':
        return 96;
    case 'F':
        return 97;
    case 'L':
        return 98;
    case 'P':
        return 99;
    default:
        return std::nullopt;
    }
}

// The value of digits in the given base, or nothing when it is more than 255; leading zeros
// are allowed, so a long run of digits may still be small.
std::optional<std::uint8_t> ByteValue(std::string_view digits, int base)
{
    unsigned value = 0;
    for (const char c : digits) {
        // Stops as soon as the value passes 255, so no run of digits can overflow: "0000300" fails
        // at 300 while "0000255" gives 255. Callers pass only checked digits, so HexDigitValue
        // serves base 10 too.
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(HexDigitValue(c));
        if (value > 255)
            return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros keep their last digit, so in messages "000" shows as "0" and "00300" as "300".
    return first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
}

std::uint8_t DecimalGroup(std::string_view digits, std::size_t column)
{
    if (const std::optional<std::uint8_t> value = ByteValue(digits, 10))
        return *value;
    // "0256" in column 2 gives "group C is 256, more than 255".
    throw ENotation {
        GroupName(column) + " is " + std::string(WithoutLeadingZeros(digits)) + ", more than 255"};
}

// "$1F": hexadecimal digits after a "$", as the dotted code of the database's own text form allows.
std::optional<std::uint8_t> DollarGroup(std::string_view text, std::size_t column)
{
    // "$1F" gives 31. "$" or "$G" is not a dollar group, and the caller goes on. "$100" is one but
    // too large, so it throws.
    if (text.size() < 2 || text[0] != '$' || !IsHexadecimal(text.substr(1)))
        return std::nullopt;
    if (const std::optional<std::uint8_t> value = ByteValue(text.substr(1), 16))
        return *value;
    throw ENotation {GroupName(column) + " is " + std::string(text) + ", more than 255"};
}

enum class TDollar { Refused, Allowed };

std::uint8_t Group(std::string_view text, std::size_t column, TDollar dollar = TDollar::Refused)
{
    if (text.empty())
        throw ENotation {GroupName(column) + " is empty"};
    if (IsDecimal(text))
        return DecimalGroup(text, column);
    // Letters count only in C and D: "F" is 97 as group D but not a number as group E.
    if (column == 2 || column == 3) {
        if (const std::optional<std::uint8_t> letter = LetterValue(text))
            return *letter;
    }
    if (dollar == TDollar::Allowed) {
        if (const std::optional<std::uint8_t> value = DollarGroup(text, column))
            return *value;
    }
    throw ENotation {GroupName(column) + " is \"" + std::string(text) + "\", not a number"};
}

// F after "*" or "&": decimal, or two hexadecimal digits when it holds a letter.
std::uint8_t StarredF(std::string_view text)
{
    // Two hexadecimal digits with a letter among them read as hexadecimal, so "1A" gives 26 and
    // "FF" gives 255. "12" stays decimal 12.
    if (text.size() == 2 && IsHexadecimal(text) && !IsDecimal(text))
        return static_cast<std::uint8_t>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]));
    return Group(text, 5);
}

// Twelve hexadecimal digits, with blanks or colons between the octets and "0x" before them.
std::optional<TCodeGroups> HexadecimalCode(std::string_view text)
{
    std::string digits;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t:", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t:", start), text.size());
        std::string_view part = text.substr(start, end - start);
        // Each part may carry its own "0x". A part of just "0x" is not stripped and fails as not
        // hexadecimal.
        if (part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X'))
            part.remove_prefix(2);
        // Non-hexadecimal text is not this form, so ReadGroups gives its general message. A wrong
        // digit count is this form, with an error of its own.
        if (!IsHexadecimal(part))
            return std::nullopt;
        digits += part;
        at = end;
    }
    if (digits.size() != HexCodeDigits)
        throw ENotation {std::to_string(digits.size()) + " hexadecimal digits, where a code has 12"};
    TCodeGroups code {};
    // "01 00 01 08 00 FF" gives the groups 1, 0, 1, 8, 0, 255.
    for (std::size_t column = 0; column < code.size(); ++column)
        code[column] = static_cast<std::uint8_t>(
            HexDigitValue(digits[2 * column]) * 16 + HexDigitValue(digits[2 * column + 1]));
    return code;
}

struct TSplitF
{
    std::string_view Groups; // the dotted groups before "*" or "&"
    std::string_view StarredF; // after "*" or "&", or empty
    bool HasStar = false;
};

TSplitF SplitStarredF(std::string_view text)
{
    const std::size_t star = text.find_first_of("*&");
    if (star == std::string_view::npos)
        return {text, {}, false};
    if (text.find_first_of("*&", star + 1) != std::string_view::npos)
        throw ENotation {"more than one \"*\" or \"&\""};
    return {text.substr(0, star), text.substr(star + 1), true};
}

// C.D[.E][.F] after "A-B:", or C.D[.E] of a reduced code; fills C..F.
void ReadGroupsFromC(std::string_view text, bool allowDottedF, TCodeGroups& code)
{
    const TSplitF split = SplitStarredF(text);
    const std::vector<std::string_view> groups = Split(split.Groups, '.');
    const std::size_t maximum = split.HasStar || !allowDottedF ? 3 : 4;
    if (groups.size() < 2 || groups.size() > maximum) {
        // "1-0:" splits into one empty group, which is none.
        const std::size_t count = (split.Groups.empty() ? 0 : groups.size()) + (split.HasStar ? 1 : 0);
        const std::string counted
            = count == 0 ? "no group" : (count == 1 ? "1 group" : std::to_string(count) + " groups");
        throw ENotation {
            counted + " after \"A-B:\" or in a reduced code, where C.D, C.D.E or C.D.E*F are read"};
    }
    code[2] = Group(groups[0], 2);
    code[3] = Group(groups[1], 3);
    code[4] = groups.size() > 2 ? Group(groups[2], 4) : 0;
    if (split.HasStar)
        code[5] = StarredF(split.StarredF);
    else
        code[5] = groups.size() > 3 ? Group(groups[3], 5) : LastReducedF;
}

TCodeGroups GroupedCode(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // The caller has found a colon, and the text before it must split into exactly two groups.
    // "1-0:1.8.0*255" gives 1, 0, 1, 8, 0, 255.
    const std::vector<std::string_view> ab = Split(text.substr(0, colon), '-');
    if (ab.size() != 2)
        throw ENotation {"\"" + std::string(text.substr(0, colon)) + "\" before the \":\" is not A-B"};
    TCodeGroups code {};
    code[0] = Group(ab[0], 0);
    code[1] = Group(ab[1], 1);
    ReadGroupsFromC(text.substr(colon + 1), true, code);
    return code;
}

TCodeGroups DottedCode(std::string_view text, const TMediaGroups& media)
{
    const TSplitF split = SplitStarredF(text);
    std::vector<std::string_view> groups = Split(split.Groups, '.');
    // "1.0.1.8.0.255." reads as six groups. With a star, the groups are taken as a reduced code
    // instead.
    if (!split.HasStar && groups.size() == 7 && groups.back().empty())
        groups.pop_back(); // one "." may close the six groups
    if (groups.size() == 6 && !split.HasStar) {
        TCodeGroups code {};
        for (std::size_t column = 0; column < code.size(); ++column)
            code[column] = Group(groups[column], column, TDollar::Allowed);
        return code;
    }
    if (groups.size() < 2 || groups.size() > 3)
        throw ENotation {std::to_string(groups.size() + (split.HasStar ? 1 : 0))
            + " groups, where A.B.C.D.E.F has 6 and a reduced code C.D or C.D.E"};
    TCodeGroups code {};
    // The whole text goes back in, star included, with dotted F refused, so a reduced code has at
    // most C.D.E.
    ReadGroupsFromC(text, false, code);
    // With media 1-0, "1.8.0" gives 1, 0, 1, 8, 0, 255. When C is a letter, as in "C.1", A is 0
    // instead of the media A.
    code[0] = LetterValue(groups[0]) ? 0 : media.A;
    code[1] = media.B;
    return code;
}

TCodeGroups ReadGroups(std::string_view text, const TMediaGroups& media)
{
    if (text.empty())
        throw ENotation {"the text is empty"};
    // Any dash or dot means groups, and a colon then means A-B:. Only text with neither is tried
    // as hexadecimal digits.
    if (text.find_first_of("-.") != std::string_view::npos)
        return text.find(':') != std::string_view::npos ? GroupedCode(text) : DottedCode(text, media);
    if (const std::optional<TCodeGroups> code = HexadecimalCode(text))
        return *code;
    throw ENotation {"neither groups separated by \".\" nor 12 hexadecimal digits"};
}

} // namespace

TNotationReading ReadNotation(std::string_view text, const TMediaGroups& media)
{
    try {
        return {ReadGroups(Trimmed(text, Blanks), media), {}};
    } catch (const ENotation& e) {
        // The message quotes the text as given, before trimming.
        return {std::nullopt, "Cannot read \"" + std::string(text) + "\" as an OBIS code: " + e.What};
    }
}

std::optional<TMediaGroups> TryReadMediaGroups(std::string_view text)
{
    const std::vector<std::string_view> parts = Split(text, '-');
    if (parts.size() > 2)
        return std::nullopt;
    std::vector<std::uint8_t> groups;
    for (const std::string_view part : parts) {
        const std::optional<std::uint8_t> value = IsDecimal(part) ? ByteValue(part, 10) : std::nullopt;
        if (!value)
            return std::nullopt;
        groups.push_back(*value);
    }
    // "1-0" gives 1 and 0, and "7" gives 7 and 0. More than one dash, an empty or non-decimal
    // part, or a value above 255 gives nothing. The text is not trimmed.
    return TMediaGroups {groups[0], groups.size() == 2 ? groups[1] : std::uint8_t {0}};
}
