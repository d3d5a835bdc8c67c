#include "readout/TextReadout.h"

#include "notation/AsciiText.h"
#include "readout/ByteText.h"
#include "readout/Crc.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char STX = '\x02';
constexpr char ETX = '\x03';

// Values that do not come to an end, or text after them; the reader adds the line.
struct ELineForm
{
    std::string What;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLetterOrDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The STX and blanks before what the line says.
std::size_t FramingAndBlanks(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && (line[at] == STX || IsBlank(line[at])))
        ++at;
    return at;
}

// One word of letters, digits and ". : - * &" with a "." or ":" that begins with a digit or an
// IEC letter and its dot: "1-0:1.8.1", "C.1.0", "F.F", also "1-0:1.8.300"; not "Meter", "e.g.".
bool LooksLikeCode(std::string_view text)
{
    const auto isCodeCharacter = [](char c) {
        return IsLetterOrDigit(c) || std::string_view(".:*&-").find(c) != std::string_view::npos;
    };
    const bool begins = !text.empty()
        && (IsDigit(text[0])
            || (text.size() >= 2 && std::string_view("CFLP").find(text[0]) != std::string_view::npos
                && text[1] == '.'));
    return begins && text.find_first_of(".:") != std::string_view::npos
        && std::all_of(text.begin(), text.end(), isCodeCharacter);
}

// "001234.567*kWh": the unit follows the last "*" unless that is a number ("1-0:1.8.0*255").
TEntryValue SplitUnit(std::string_view written)
{
    const std::size_t star = written.rfind('*');
    if (star == std::string_view::npos)
        return {std::string(written), {}, {}};
    const std::string_view unit = written.substr(star + 1);
    if (!unit.empty() && std::all_of(unit.begin(), unit.end(), IsDigit))
        return {std::string(written), {}, {}};
    return {std::string(written.substr(0, star)), std::string(unit), {}};
}

// The "(...)" values that make up text, blanks between them allowed. Text after the last value
// (noise on the line) ends them: where it begins goes to noiseAt, when given.
std::vector<TEntryValue> ParenthesisedValues(std::string_view text, std::size_t* noiseAt = nullptr)
{
    std::vector<TEntryValue> values;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at == text.size())
            return values;
        if (text[at] != '(' && noiseAt && !values.empty()) {
            *noiseAt = at;
            return values;
        }
        if (text[at] != '(')
            throw ELineForm {"\"" + std::string(text.substr(at)) + "\" after the last value"};
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos)
            throw ELineForm {"\"" + std::string(text.substr(at)) + "\" has no closing \")\""};
        values.push_back(SplitUnit(text.substr(at + 1, close - at - 1)));
        at = close + 1;
    }
}

// "1234.5#Wh" after the first "#" of an SML line: the value runs to the next "#", the unit is the rest.
TEntryValue SmlValue(std::string_view text)
{
    const std::size_t hash = text.find('#');
    if (hash == std::string_view::npos)
        return {std::string(text), {}, {}};
    return {std::string(text.substr(0, hash)), std::string(text.substr(hash + 1)), {}};
}

// The text objects whose values meters write in hexadecimal: 96.1.x identifiers, 96.13.x messages.
bool IsTextObject(const TCodeGroups& code)
{
    return code[2] == 96 && (code[3] == 1 || code[3] == 13);
}

// "4B3834" is "K84": when every byte is printable ASCII; blanks between the digits are ignored.
std::optional<std::string> SpelledHexadecimal(std::string_view value)
{
    std::string digits;
    std::copy_if(value.begin(), value.end(), std::back_inserter(digits), [](char c) { return c != ' '; });
    if (digits.empty() || digits.size() % 2 != 0 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at < digits.size(); at += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(HexDigitValue(digits[at]) * 16 + HexDigitValue(digits[at + 1])));
    return SpelledText(bytes);
}

void ReadCode(const TMediaGroups& media, TReadoutEntry& entry)
{
    TNotationReading reading = ReadNotation(entry.CodeText, media);
    entry.Code = reading.Code;
    if (!reading.Code)
        entry.Problems.push_back({TProblemKind::Code, entry.Offset, std::move(reading.Error)});
}

// Six octets "01 00 01 08 00 ff", the whole line or all of it after its last ":".
bool IsSixOctets(std::string_view text)
{
    std::size_t at = 0;
    for (int octet = 0; octet < 6; ++octet) {
        if (octet > 0) {
            const std::size_t blanks = text.find_first_not_of(' ', at);
            if (blanks == at || blanks == std::string_view::npos)
                return false;
            at = blanks;
        }
        if (at + 2 > text.size() || !IsHexDigit(text[at]) || !IsHexDigit(text[at + 1]))
            return false;
        at += 2;
    }
    return at == text.size();
}

void ReadHexadecimalCode(std::string_view body, const TMediaGroups& media, TReadoutEntry& entry)
{
    const std::size_t colon = body.rfind(':');
    const std::string_view octets = Trimmed(colon == std::string_view::npos ? body : body.substr(colon + 1));
    if (!IsSixOctets(octets))
        return;
    entry.CodeText = std::string(octets);
    ReadCode(media, entry);
}

// A line of values alone: values, or nothing when it is not made of values only.
void ReadValuesAlone(std::string_view body, TReadoutEntry& entry)
{
    try {
        entry.Values = ParenthesisedValues(body);
    } catch (const ELineForm&) { }
}

// CODE(...)... or CODE#...: the code before the first "(" or "#", the values after it. Noise after
// the closing parenthesis of the last value is a problem at the offset noiseOffset gives.
void ReadCodeAndValues(std::string_view body, std::size_t mark, const TMediaGroups& media,
    TReadoutEntry& entry, const std::function<std::size_t(std::size_t)>& noiseOffset)
{
    const std::string_view codeText = Trimmed(body.substr(0, mark));
    if (!LooksLikeCode(codeText))
        return;
    entry.CodeText = std::string(codeText);
    ReadCode(media, entry);
    const std::string_view values = body.substr(mark);
    try {
        std::size_t noiseAt = values.size();
        entry.Values = values[0] == '#' ? std::vector {SmlValue(values.substr(1))}
                                        : ParenthesisedValues(values, &noiseAt);
        if (noiseAt < values.size())
            entry.Problems.push_back({TProblemKind::Form, noiseOffset(mark + noiseAt),
                std::to_string(values.size() - noiseAt) + (values.size() - noiseAt == 1 ? " byte" : " bytes")
                    + " of noise after the closing parenthesis, left out"});
    } catch (const ELineForm& e) {
        if (entry.Code) {
            entry.Code.reset();
            entry.Problems.push_back({TProblemKind::Code, entry.Offset,
                "Cannot read \"" + std::string(Trimmed(body)) + "\" as a readout line: " + e.What});
        }
    }
    if (entry.Code && IsTextObject(*entry.Code)) {
        for (TEntryValue& value : entry.Values)
            value.Text = SpelledHexadecimal(value.Value);
    }
}

// A line that is neither an identification line nor the end of a telegram or data block.
void ReadDataLine(std::string_view body, const TMediaGroups& media, TReadoutEntry& entry,
    const std::function<std::size_t(std::size_t)>& inputOffset)
{
    const std::size_t mark = body.find_first_of("(#");
    if (mark == std::string_view::npos)
        ReadHexadecimalCode(body, media, entry);
    else if (Trimmed(body.substr(0, mark)).empty()) {
        if (body[mark] == '(')
            ReadValuesAlone(body.substr(mark), entry);
    } else
        ReadCodeAndValues(body, mark, media, entry, inputOffset);
}

// The line without the NUL bytes an optical head's capture fills values with.
std::string WithoutNuls(std::string_view line)
{
    std::string text;
    std::copy_if(line.begin(), line.end(), std::back_inserter(text), [](char c) { return c != '\0'; });
    return text;
}

// Where the byte at index of the line without its NULs is in the line as read.
std::size_t IndexWithNuls(std::string_view line, std::size_t index)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < line.size(); ++at) {
        if (line[at] != '\0' && seen++ == index)
            break;
    }
    return at;
}

bool IsFourHexDigits(std::string_view text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), IsHexDigit);
}

} // namespace

TTextReadoutReader::TTextReadoutReader(const TMediaGroups& media)
    : FMedia(media)
{ }

TReadoutEntry TTextReadoutReader::ReadLine(
    std::string_view line, std::string_view lineEnd, std::size_t offset)
{
    TReadoutEntry entry;
    entry.Line = ++FLines;
    entry.Offset = offset;
    entry.Length = line.size();
    entry.Text = WithoutNuls(line);
    if (const std::size_t nuls = line.size() - entry.Text.size())
        entry.Notes.push_back(
            std::to_string(nuls) + (nuls == 1 ? " NUL byte" : " NUL bytes") + " of fill left out");
    const std::string_view text = entry.Text;
    const std::size_t lead = FramingAndBlanks(text);
    const std::string_view body = text.substr(lead);
    const auto inputOffset = [&](std::size_t inBody) { return offset + IndexWithNuls(line, lead + inBody); };
    const std::size_t rawLead = IndexWithNuls(line, lead); // where the body begins in the line as read

    std::size_t blockFrom = 0; // where the line's bytes of an open data block begin
    if (const std::size_t stx = line.substr(0, rawLead).rfind(STX); stx != std::string_view::npos) {
        FBcc = 0;
        blockFrom = stx + 1;
    }

    if (body.starts_with('/')) {
        StartTelegram();
        SumTelegram(body, lineEnd);
    } else if (body.starts_with('!')) {
        SumTelegram(line.substr(0, rawLead + 1), {});
        if (std::optional<TCheck> crc = CheckCrc(body.substr(1)))
            entry.Checks.push_back(std::move(*crc));
        StartTelegram();
    } else {
        SumTelegram(line, lineEnd);
        if (!body.starts_with(ETX))
            ReadDataLine(body, FMedia, entry, inputOffset);
    }

    if (body.starts_with(ETX) && FBcc) {
        FBcc = BlockCheck(BytesOf(line.substr(blockFrom, rawLead + 1 - blockFrom)), *FBcc);
        if (std::optional<TCheck> bcc = CheckBcc(line.substr(rawLead + 1), lineEnd))
            entry.Checks.push_back(std::move(*bcc));
        FBcc.reset();
    } else if (FBcc) {
        FBcc = BlockCheck(BytesOf(lineEnd), BlockCheck(BytesOf(line.substr(blockFrom)), *FBcc));
    }
    return entry;
}

void TTextReadoutReader::StartTelegram()
{
    FCrcAsRead = 0;
    FCrcWithCrLf = 0;
    FHasBareLineFeed = false;
}

void TTextReadoutReader::SumTelegram(std::string_view bytes, std::string_view lineEnd)
{
    FCrcAsRead = Crc16Arc(BytesOf(lineEnd), Crc16Arc(BytesOf(bytes), FCrcAsRead));
    const bool bareLineFeed = lineEnd == "\n";
    FHasBareLineFeed = FHasBareLineFeed || bareLineFeed;
    FCrcWithCrLf = Crc16Arc(BytesOf(bareLineFeed ? "\r\n" : lineEnd), Crc16Arc(BytesOf(bytes), FCrcWithCrLf));
}

std::optional<TCheck> TTextReadoutReader::CheckCrc(std::string_view afterMark) const
{
    const std::string_view digits = Trimmed(afterMark);
    if (!IsFourHexDigits(digits))
        return std::nullopt;
    TCheck check {"CRC", "telegram", static_cast<std::uint32_t>(std::stoul(std::string(digits), nullptr, 16)),
        FCrcAsRead, 4, false, {}};
    check.Holds = check.Computed == check.Written;
    if (!check.Holds && FHasBareLineFeed) {
        check.Computed = FCrcWithCrLf;
        check.Holds = check.Computed == check.Written;
        check.Variant = "with CR LF line ends, as the meter sends them";
    }
    return check;
}

std::optional<TCheck> TTextReadoutReader::CheckBcc(std::string_view afterEtx, std::string_view lineEnd) const
{
    const std::string_view written = afterEtx.empty() ? lineEnd : afterEtx;
    if (written.empty())
        return std::nullopt;
    const auto bcc = static_cast<std::uint8_t>(written[0]);
    return TCheck {"BCC", "data block", bcc, *FBcc, 2, bcc == *FBcc, {}};
}

void ReadTextReadout(
    std::string_view text, std::size_t offset, const TMediaGroups& media, const TEntrySink& sink)
{
    TTextReadoutReader reader(media);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::size_t next = end;
        if (next < text.size())
            next += text.substr(end).starts_with("\r\n") ? 2 : 1;
        sink(reader.ReadLine(text.substr(at, end - at), text.substr(end, next - end), offset + at));
        at = next;
    }
}
