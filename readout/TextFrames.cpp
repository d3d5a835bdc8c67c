#include "readout/TextFrames.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t LargestText = 64 * 1024;
constexpr std::size_t ShortestIdentification = 4; // "/" and the three letters of the maker
constexpr std::uint8_t NUL = 0x00;
constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t ACK = 0x06;
constexpr std::size_t AcknowledgementSize = 6; // ACK, protocol, baud rate, mode, CR LF

bool IsDigitByte(std::uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsTextByte(std::uint8_t byte)
{
    return (byte >= 0x20 && byte != 0x7F) || byte == '\t' || byte == '\r' || byte == '\n';
}

bool IsLineEnd(std::uint8_t byte)
{
    return byte == '\r' || byte == '\n';
}

// Where the text that begins at bytes[from] stops: the first byte that is no text, or the end.
std::size_t TextEnd(TBytes bytes, std::size_t from)
{
    return std::find_if_not(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), IsTextByte)
        - bytes.begin();
}

// Just after the line end of the "!" line that ends a telegram, if the text holds one whole. A CR
// that ends the text while more may come waits: an LF may follow it.
std::size_t TelegramEnd(TBytes text, bool mayGoOn)
{
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != '!' || !IsLineEnd(text[at - 1]))
            continue;
        const auto lineEnd
            = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsLineEnd);
        if (lineEnd == text.end())
            return 0;
        const std::size_t end = static_cast<std::size_t>(lineEnd - text.begin());
        if (mayGoOn && text[end] == '\r' && end + 1 == text.size())
            return 0;
        return end + (text.size() > end + 1 && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return 0;
}

// Where the text of a data block that begins at bytes[0] with its STX stops: text, NUL bytes of
// fill, and after a closing parenthesis any bytes up to the line's end.
std::size_t BlockTextEnd(TBytes bytes)
{
    bool closed = false; // a value of the line has been closed
    std::size_t at = 1;
    for (; at < bytes.size() && bytes[at] != ETX; ++at) {
        const std::uint8_t byte = bytes[at];
        if (IsLineEnd(byte))
            closed = false;
        else if (byte == ')')
            closed = true;
        else if (!IsTextByte(byte) && byte != NUL && !closed)
            break;
    }
    return at;
}

// "/?!" CR LF, or "/?" an address of up to 32 characters "!" CR LF: its length, or 0.
std::size_t SignOnLength(TBytes bytes)
{
    constexpr std::size_t LongestAddress = 32;
    if (bytes.size() < 5 || bytes[0] != '/' || bytes[1] != '?')
        return 0;
    for (std::size_t at = 2; at < std::min(bytes.size() - 2, LongestAddress + 3); ++at) {
        if (bytes[at] == '!' && bytes[at + 1] == '\r' && bytes[at + 2] == '\n')
            return at + 3;
        if (!IsTextByte(bytes[at]) || IsLineEnd(bytes[at]))
            return 0;
    }
    return 0;
}

bool IsAcknowledgement(TBytes bytes)
{
    return bytes.size() >= AcknowledgementSize && bytes[0] == ACK && IsDigitByte(bytes[1])
        && IsDigitByte(bytes[2]) && IsDigitByte(bytes[3]) && bytes[4] == '\r' && bytes[5] == '\n';
}

// "9600 Bd" for the baud rate character of mode C.
std::string BaudRateText(std::uint8_t character)
{
    constexpr std::array Rates {300, 600, 1200, 2400, 4800, 9600, 19200};
    const std::size_t index = static_cast<std::size_t>(character - '0');
    return index < Rates.size() ? std::to_string(Rates[index]) + " Bd" : "a baud rate of no standard";
}

std::string ModeText(std::uint8_t character)
{
    switch (character) {
    case '0':
        return "data readout";
    case '1':
        return "programming";
    case '2':
        return "binary (HDLC) mode";
    default:
        return "a mode the manufacturer defines";
    }
}

} // namespace

TTextFrameFormat::TTextFrameFormat(const TMediaGroups& media)
    : FMedia(media)
{ }

void TTextFrameFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    ReadTextReadout(
        std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size()), offset, FMedia, sink);
}

TBinaryFormat::TFitting TTelegramFormat::Fit(TBytes bytes, bool final) const
{
    if (bytes.empty() || bytes[0] != '/')
        return {TFit::None, 0};
    const std::size_t textEnd = TextEnd(bytes, 0);
    const TBytes text = bytes.first(std::min(textEnd, LargestText));
    const auto identificationEnd = std::find_if(text.begin(), text.end(), IsLineEnd) - text.begin();
    const bool identified = identificationEnd < static_cast<std::ptrdiff_t>(text.size());
    if (identified && identificationEnd < static_cast<std::ptrdiff_t>(ShortestIdentification))
        return {TFit::None, 0};
    const bool stopped = textEnd < bytes.size() || text.size() == LargestText;
    if (const std::size_t end = TelegramEnd(text, !stopped && !final))
        return {TFit::Frame, end};
    if (!identified)
        return {stopped || final ? TFit::None : TFit::More, 0};
    return {stopped || final ? TFit::Frame : TFit::More, text.size()};
}

TBinaryFormat::TFitting TDataBlockFormat::Fit(TBytes bytes, bool final) const
{
    if (bytes.empty() || bytes[0] != STX)
        return {TFit::None, 0};
    const std::size_t textEnd = std::min(BlockTextEnd(bytes), LargestText);
    if (textEnd < bytes.size() && bytes[textEnd] == ETX) {
        if (textEnd + 1 < bytes.size())
            return {TFit::Frame, textEnd + 2}; // with its BCC
        return {final ? TFit::Frame : TFit::More, textEnd + 1};
    }
    // A block cut short is one when it holds a whole line at least.
    const bool stopped = textEnd < bytes.size() || textEnd == LargestText;
    const bool holdsLine
        = std::any_of(bytes.begin() + 1, bytes.begin() + static_cast<std::ptrdiff_t>(textEnd), IsLineEnd);
    if (stopped || final)
        return {holdsLine ? TFit::Frame : TFit::None, textEnd};
    return {TFit::More, textEnd};
}

TBinaryFormat::TFitting TIecHandshakeFormat::Fit(TBytes bytes, bool final) const
{
    if (bytes.empty() || (bytes[0] != '/' && bytes[0] != ACK))
        return {TFit::None, 0};
    if (IsAcknowledgement(bytes))
        return {TFit::Frame, AcknowledgementSize};
    if (const std::size_t length = SignOnLength(bytes))
        return {TFit::Frame, length};
    const bool mayGoOn = !final
        && (bytes[0] == ACK ? bytes.size() < AcknowledgementSize : bytes.size() < 2 || bytes[1] == '?');
    return {mayGoOn && bytes.size() < 40 ? TFit::More : TFit::None, 0};
}

void TIecHandshakeFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    TReadoutEntry entry;
    entry.Offset = offset;
    entry.Length = frame.size();
    if (frame[0] == ACK) {
        entry.Text = "IEC 62056-21 acknowledgement with option select: ACK "
            + std::string(frame.begin() + 1, frame.begin() + 4);
        entry.Notes.push_back(std::string("protocol control character ") + static_cast<char>(frame[1])
            + ", baud rate " + BaudRateText(frame[2]) + ", " + ModeText(frame[3]));
    } else {
        entry.Text = "IEC 62056-21 sign-on request " + std::string(frame.begin(), frame.end() - 2);
        entry.Notes.push_back("the request the optical head sent, as it echoes on the line");
    }
    sink(std::move(entry));
}
