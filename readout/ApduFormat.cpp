#include "readout/ApduFormat.h"

#include "readout/ApduLayout.h"
#include "readout/AxdrData.h"
#include "readout/ByteText.h"
#include "readout/DlmsCiphering.h"

namespace {

constexpr std::uint8_t LlcLead = 0xE6;
constexpr std::size_t LargestNotification = 4 * 1024;
constexpr std::size_t LargestCiphered = 64 * 1024;

using TFitting = TBinaryFormat::TFitting;
using TFit = TBinaryFormat::TFit;

// A ciphered APDU: its tag, the size of a system title, and the length of the rest.
TFitting CipheredEnd(TBytes apdu, bool final)
{
    constexpr std::uint8_t SystemTitleSize = 8;
    if (apdu.size() < 2)
        return {final ? TFit::None : TFit::More, 0};
    if (apdu[1] != SystemTitleSize)
        return {TFit::None, 0};
    try {
        const TCipheredApdu header = ReadCipheredApdu(apdu);
        return {TFit::Frame, header.Size};
    } catch (const EDlmsDamage& damage) {
        if (damage.Kind != TProblemKind::Truncated || apdu.size() > LargestCiphered)
            return {TFit::None, 0};
        return {final ? TFit::Frame : TFit::More, apdu.size()};
    }
}

// A data-notification: its date-time, then a body of an array or structure read whole.
TFitting NotificationEnd(TBytes apdu, bool final)
{
    const TFitting waits {final || apdu.size() > LargestNotification ? TFit::None : TFit::More, 0};
    std::size_t at = 1 + InvokeIdSize;
    try {
        NotificationTime(apdu, at);
    } catch (const EDlmsDamage& damage) {
        return damage.Kind == TProblemKind::Form ? TFitting {TFit::None, 0} : waits;
    }
    if (at >= apdu.size())
        return waits;
    if (apdu[at] != static_cast<std::uint8_t>(TAxdrType::Array)
        && apdu[at] != static_cast<std::uint8_t>(TAxdrType::Structure))
        return {TFit::None, 0};
    try {
        ReadAxdrData(apdu, at);
        return {TFit::Frame, at};
    } catch (const EDlmsDamage& damage) {
        // Bytes not yet come look like a count larger than the bytes left, or like more elements
        // than the bytes can hold: only the form of what has come tells for sure.
        return damage.Kind == TProblemKind::Form ? TFitting {TFit::None, 0} : waits;
    }
}

TFitting BlockEnd(TBytes apdu, bool final)
{
    if (apdu.size() <= BlockHeaderSize)
        return {final ? TFit::None : TFit::More, 0};
    try {
        std::size_t at = BlockHeaderSize;
        const std::size_t length = ReadAxdrLength(apdu, at);
        if (length == 0 || length > LargestCiphered)
            return {TFit::None, 0};
        if (at + length > apdu.size())
            return {final ? TFit::None : TFit::More, 0};
        return {TFit::Frame, at + length};
    } catch (const EDlmsDamage& damage) {
        return {damage.Kind == TProblemKind::Truncated && !final ? TFit::More : TFit::None, 0};
    }
}

// Where the APDU ends that begins the bytes: None when it reads as none, More while it may still.
TFitting ApduEnd(TBytes apdu, bool final)
{
    if (apdu.empty())
        return {final ? TFit::None : TFit::More, 0};
    if (IsCipheredApduTag(apdu[0]))
        return CipheredEnd(apdu, final);
    if (apdu[0] == DataNotification)
        return NotificationEnd(apdu, final);
    if (apdu[0] == BlockTransfer)
        return BlockEnd(apdu, final);
    return {TFit::None, 0};
}

} // namespace

TApduFormat::TApduFormat(const TReadoutOptions& options)
    : FApdus(options)
{ }

TBinaryFormat::TFitting TApduFormat::Fit(TBytes bytes, bool final) const
{
    std::size_t llc = 0;
    if (bytes[0] == LlcLead) {
        if (bytes.size() < 3)
            return {final ? TFit::None : TFit::More, 0};
        llc = TApduReader::LlcHeaderSize(bytes);
        if (llc == 0)
            return {TFit::None, 0};
    }
    const TFitting apdu = ApduEnd(bytes.subspan(llc), final);
    return {apdu.Fit, apdu.Fit == TFit::Frame ? llc + apdu.Length : 0};
}

void TApduFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    TReadoutEntry entry;
    entry.Offset = offset;
    entry.Length = frame.size();
    entry.Text = FrameText("APDU without a frame", offset, frame.size());
    const std::size_t llc = TApduReader::LlcHeaderSize(frame);
    if (llc > 0)
        entry.Notes.push_back("LLC header " + HexOctets(frame.first(llc)));
    sink(std::move(entry));
    FApdus.Read(frame.subspan(llc), TOffsetMap(offset + llc), {}, sink);
}

void TApduFormat::Finish(const TEntrySink& sink)
{
    FApdus.Finish(sink);
}
