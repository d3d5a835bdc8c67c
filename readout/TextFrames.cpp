#include "readout/TextFrames.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::size_t LargestText = 64 * 1024;
constexpr std::size_t ShortestIdentification = 4; // "/" and the three letters of the maker
constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;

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
    const std::size_t textEnd = std::min(TextEnd(bytes, 1), LargestText);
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
