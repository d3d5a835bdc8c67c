/*
 * Splits a byte stream into HDLC frames of format type 3 and decodes each into a readout entry.
 * Fit, given the bytes so far and whether more can come, tells where the next frame ends, or that
 * more bytes are needed to know. Decode reads a frame's header, addresses and control field,
 * checks its HCS and FCS, and hands the information to ReadInformation. ReadInformation keeps a
 * segmented APDU's information in FSegments across Decode calls and reads the joined APDU through
 * FApdus only at the frame without the segmentation bit, so frames must be decoded in input order.
 * Finish reports the segments still waiting.
 */
#include "readout/HdlcFormat.h"

#include "readout/BigEndian.h"
#include "readout/ByteText.h"
#include "readout/Crc.h"

#include <optional>

namespace {

constexpr std::uint8_t Flag = 0x7E;
constexpr std::uint8_t FormatType3 = 0xA0;
constexpr std::uint16_t Segmentation = 0x0800;
constexpr std::uint16_t LengthBits = 0x07FF;
constexpr std::size_t FormatSize = 2;
constexpr std::size_t CheckSize = 2;
constexpr std::size_t LongestAddress = 4;

// Only the top four bits name the format type; the low four hold the segmentation bit and the top
// of the length.
bool IsFormatType3(std::uint8_t byte)
{
    return (byte & 0xF0) == FormatType3;
}

struct THeader
{
    std::size_t Length = 0; // of the frame without its flags
    bool Segmented = false;
    TBytes Destination;
    TBytes Source;
    std::uint8_t Control = 0;
    std::size_t Size = 0; // format field to control field

    // More bytes than the header plus one check means information and an FCS follow; exactly the
    // header plus two bytes is a frame whose only check is the FCS, e.g. Size 5 with Length 7.
    bool HasInformation() const { return Length > Size + CheckSize; }
};

enum class THeaderForm { Whole, CutShort, NoHeader };

// An address at bytes[at]: up to the byte with bit 0 set, 1 to 4 bytes.
THeaderForm ReadAddress(TBytes bytes, std::size_t& at, TBytes& address)
{
    // A one-byte address such as 41 ends at once; four bytes without bit 0 set are no address,
    // while bytes that end earlier may still turn out to be one.
    for (std::size_t size = 1; size <= LongestAddress; ++size) {
        if (at + size > bytes.size())
            return THeaderForm::CutShort;
        if ((bytes[at + size - 1] & 1) != 0) {
            address = bytes.subspan(at, size);
            at += size;
            return THeaderForm::Whole;
        }
    }
    return THeaderForm::NoHeader;
}

// The header of the frame whose format field begins the bytes.
THeaderForm ReadHeader(TBytes content, THeader& header)
{
    if (content.size() < FormatSize)
        return THeaderForm::CutShort;
    // Size counts the format field, both addresses and the control byte: e.g. A0 1E, destination
    // 41, source 03, control 13 give Size 5 and Length 0x1E = 30.
    const std::uint16_t format = WordAt(content, 0);
    header.Length = format & LengthBits;
    header.Segmented = (format & Segmentation) != 0;
    std::size_t at = FormatSize;
    for (TBytes* address : {&header.Destination, &header.Source}) {
        const THeaderForm form = ReadAddress(content, at, *address);
        if (form != THeaderForm::Whole)
            return form;
    }
    if (at >= content.size())
        return THeaderForm::CutShort;
    header.Control = content[at];
    header.Size = at + 1;
    // A length that leaves no room for two check bytes after the control field cannot be a frame.
    return header.Length < header.Size + CheckSize ? THeaderForm::NoHeader : THeaderForm::Whole;
}

std::uint16_t WrittenCheck(TBytes content, std::size_t at)
{
    return static_cast<std::uint16_t>(content[at] | content[at + 1] << 8);
}

// Whether the header's check holds: the HCS of a frame with information, the FCS of one without;
// nothing while its bytes have not all come.
std::optional<bool> HeaderHolds(TBytes content, const THeader& header)
{
    // For a frame without information, Length − 2 equals Size, so in both cases the sum runs from
    // format to control and the written check follows it directly.
    const std::size_t summed = header.HasInformation() ? header.Size : header.Length - CheckSize;
    if (content.size() < summed + CheckSize)
        return std::nullopt;
    return Crc16X25(content.first(summed)) == WrittenCheck(content, summed);
}

// Whether a frame with a header that holds begins at the format field at bytes[at]; nothing while
// the bytes that tell have not all come.
std::optional<bool> BeginsFrame(TBytes bytes, std::size_t at)
{
    THeader header;
    const TBytes content = bytes.subspan(at);
    // Callers make sure at lies inside the bytes; the format type is tested first, so most bytes
    // are rejected without reading a header.
    if (!IsFormatType3(content[0]))
        return false;
    switch (ReadHeader(content, header)) {
    case THeaderForm::NoHeader:
        return false;
    case THeaderForm::CutShort:
        return std::nullopt;
    case THeaderForm::Whole:
        break;
    }
    return HeaderHolds(content, header);
}

// Where a frame that is cut short ends: at the first flag from from to to that a frame with a
// header that holds follows; to when there is none; nothing while that cannot be told.
std::optional<std::size_t> CutShortEnd(TBytes bytes, std::size_t from, std::size_t to, bool final)
{
    // Scans from the end of the control field up to where the length puts the closing flag,
    // inclusive. A flag followed by a header that holds ends the frame there and leaves that flag
    // to the next frame. While more input may come, a flag whose follower cannot yet be judged
    // stops the scan with nothing; once final, such a flag is passed over.
    for (std::size_t at = from; at <= to; ++at) {
        if (bytes[at] != Flag)
            continue;
        const std::optional<bool> begins
            = at + 1 < bytes.size() ? BeginsFrame(bytes, at + 1) : std::optional<bool>();
        if (begins.value_or(false))
            return at;
        if (!begins && !final)
            return std::nullopt;
    }
    return to;
}

std::size_t LeadingFlags(TBytes bytes)
{
    std::size_t flags = 0;
    while (flags < bytes.size() && bytes[flags] == Flag)
        ++flags;
    return flags;
}

// "41 (32)", "08 83 (upper 4, lower 65)": the address as sent and as the numbers it holds.
std::string AddressText(TBytes address)
{
    std::string text = HexOctets(address) + " (";
    if (address.size() == 1)
        return text + std::to_string(address[0] >> 1) + ")";
    // Multi-byte addresses split into upper and lower halves, each built from 7 bits per byte with
    // bit 0 dropped: 08 83 gives upper 4 and lower 65, and the single byte 41 gives 32.
    const std::size_t half = address.size() / 2;
    const auto number = [](TBytes part) {
        unsigned value = 0;
        for (const std::uint8_t byte : part)
            value = value << 7 | static_cast<unsigned>(byte >> 1);
        return std::to_string(value);
    };
    return text + "upper " + number(address.first(half)) + ", lower " + number(address.subspan(half)) + ")";
}

std::string ControlText(std::uint8_t control)
{
    constexpr std::uint8_t PollFinal = 0x10;
    std::string text = "control " + HexDigits(control, 2) + ": ";
    // The poll/final bit is masked off before the frame kind is compared: 0x93 and 0x83 both give
    // SNRM, and 0x13 gives UI.
    const auto kind = static_cast<std::uint8_t>(control & ~PollFinal);
    if ((control & 1) == 0)
        return text + "I frame, send sequence " + std::to_string(control >> 1 & 7) + ", receive sequence "
            + std::to_string(control >> 5 & 7);
    if (kind == 0x03)
        return text + "UI frame";
    // RR and RNR are known by their low four bits alone, since their top three bits carry the
    // receive sequence.
    if ((control & 0x0F) == 0x01)
        return text + "RR frame";
    if ((control & 0x0F) == 0x05)
        return text + "RNR frame";
    switch (kind) {
    case 0x83:
        return text + "SNRM frame";
    case 0x43:
        return text + "DISC frame";
    case 0x63:
        return text + "UA frame";
    case 0x0F:
        return text + "DM frame";
    case 0x87:
        return text + "FRMR frame";
    default:
        return text + "no frame kind of HDLC";
    }
}

TCheck CheckOf(const char* name, const char* over, TBytes content, std::size_t summed)
{
    // Four digits show a CRC-16; Holds compares the written value with the computed one.
    TCheck check {name, over, WrittenCheck(content, summed), Crc16X25(content.first(summed)), 4, false, {}};
    check.Holds = check.Written == check.Computed;
    return check;
}

} // namespace

THdlcFormat::THdlcFormat(const TReadoutOptions& options)
    : FApdus(options)
{ }

TBinaryFormat::TFitting THdlcFormat::Fit(TBytes bytes, bool final) const
{
    const std::size_t flags = LeadingFlags(bytes);
    // Flags alone form a frame of flags at the end of input, which Decode skips; before the end,
    // more bytes are needed to tell.
    if (flags == bytes.size())
        return {final ? (flags > 0 ? TFit::Frame : TFit::None) : TFit::More, flags};
    const TBytes content = bytes.subspan(flags);
    if (!IsFormatType3(content[0]))
        return {TFit::None, 0};
    THeader header;
    const THeaderForm form = ReadHeader(content, header);
    if (form == THeaderForm::NoHeader)
        return {TFit::None, 0};
    // holds is nothing when the header is cut short or its check bytes have not all come; while
    // more input is possible, that asks for more.
    const std::optional<bool> holds
        = form == THeaderForm::Whole ? HeaderHolds(content, header) : std::nullopt;
    if (!holds && !final)
        return {TFit::More, 0};
    // Without a flag of its own, only a header that holds makes a frame.
    if (flags == 0 && !holds.value_or(false))
        return {TFit::None, 0};
    // end is where the closing flag should be: e.g. one flag and Length 30 put it at 31, and a
    // flag there gives a 32-byte frame including it, so the next frame begins at its format field
    // and needs its HCS to hold.
    const std::size_t end = flags + header.Length;
    // Reaching here with a header cut short implies final input and a leading flag; the rest of
    // the bytes become a truncated frame.
    if (form != THeaderForm::Whole || end >= bytes.size())
        return {final ? TFit::Frame : TFit::More, bytes.size()};
    if (bytes[end] == Flag)
        return {TFit::Frame, end + 1};
    // No flag where the length says: a frame cut short by the next one, or bytes of no frame.
    if (!holds.value_or(false))
        return {TFit::None, 0};
    // The header holds but the closing flag is missing, so the frame is cut at the next flag that
    // begins a frame whose header holds, or at its length.
    if (const std::optional<std::size_t> cut = CutShortEnd(bytes, flags + header.Size, end, final))
        return {TFit::Frame, *cut};
    return {TFit::More, 0};
}

void THdlcFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    // Flags between frames make no entry.
    const std::size_t flags = LeadingFlags(frame);
    if (flags == frame.size())
        return; // flags between frames
    TReadoutEntry entry;
    entry.Offset = offset;
    entry.Length = frame.size();
    entry.Text = FrameText("HDLC frame", offset, frame.size());
    TBytes content = frame.subspan(flags);
    const std::size_t contentOffset = offset + flags;
    THeader header;
    const THeaderForm form = ReadHeader(content, header);
    if (form != THeaderForm::Whole) {
        entry.Problems.push_back(
            {form == THeaderForm::CutShort ? TProblemKind::Truncated : TProblemKind::Form, contentOffset,
                form == THeaderForm::CutShort ? "the frame ends inside its header"
                                              : "no HDLC frame header: an address of more than 4 bytes, or a "
                                                "length shorter than the header"});
        sink(std::move(entry));
        return;
    }
    // closed is read before content is trimmed to Length, because the flag lies just past it.
    const bool closed = content.size() > header.Length && content[header.Length] == Flag;
    content = content.first(std::min(content.size(), header.Length));
    entry.Notes.push_back("destination address " + AddressText(header.Destination) + ", source address "
        + AddressText(header.Source));
    entry.Notes.push_back(ControlText(header.Control));
    // A frame shorter than its length is truncated; a full-length one without its flag is a frame
    // Fit cut at the next frame.
    if (content.size() < header.Length)
        entry.Problems.push_back({TProblemKind::Truncated, contentOffset + content.size(),
            "the frame ends after " + std::to_string(content.size()) + " of the "
                + std::to_string(header.Length) + " bytes its format field gives"});
    else if (!closed)
        entry.Problems.push_back(
            {TProblemKind::Form, contentOffset + header.Length, "no closing flag 7E after the frame"});
    const bool whole = content.size() == header.Length;
    std::size_t informationBegin = header.Size;
    // The HCS is checked only in a frame with information whose check bytes have come; the
    // information then begins after it.
    if (header.HasInformation() && content.size() >= header.Size + CheckSize) {
        entry.Checks.push_back(CheckOf("HCS", "frame header", content, header.Size));
        informationBegin += CheckSize;
    }
    // The FCS is the last two of the Length bytes, so it is checked only when all of them are
    // there.
    if (whole)
        entry.Checks.push_back(CheckOf("FCS", "frame", content, header.Length - CheckSize));
    // In a truncated frame the information runs to the last byte that came, as its FCS is missing.
    const std::size_t informationEnd = whole ? header.Length - CheckSize : content.size();
    const TBytes information = header.HasInformation() && informationEnd > informationBegin
        ? content.subspan(informationBegin, informationEnd - informationBegin)
        : TBytes {};
    ReadInformation(information, contentOffset + informationBegin, header.Segmented, entry, sink);
}

void THdlcFormat::ReadInformation(
    TBytes information, std::size_t offset, bool more, TReadoutEntry& frame, const TEntrySink& sink)
{
    // Only in an APDU's first frame is an empty, unsegmented information field reported on its own
    // and the LLC header stripped; later segments are added as they come.
    if (FSegments.Empty()) {
        if (information.empty() && !more) {
            frame.Notes.push_back("no information");
            sink(std::move(frame));
            return;
        }
        // offset moves past the stripped bytes so that the APDU's offsets still point into the
        // input.
        if (const std::size_t llc = TApduReader::LlcHeaderSize(information)) {
            frame.Notes.push_back("LLC header " + HexOctets(information.first(llc)));
            information = information.subspan(llc);
            offset += llc;
        }
    }
    if (!FSegments.Add(information, offset)) {
        frame.Problems.push_back(
            {TProblemKind::Limit, offset, "an APDU of more than 64 KiB: its frames are dropped"});
        sink(std::move(frame));
        return;
    }
    // A segment with more to follow is emitted now: e.g. three frames emit notes for segments 1
    // and 2, and the third reads an APDU of 3 segments.
    if (more) {
        frame.Notes.push_back("segment " + std::to_string(FSegments.Count()) + ", more follow");
        sink(std::move(frame));
        return;
    }
    // An unsegmented frame also passes through FSegments and is read as an APDU of one segment.
    FSegments.ReadApdu(static_cast<unsigned>(FSegments.Count()), frame, FApdus, sink);
}

void THdlcFormat::Finish(const TEntrySink& sink)
{
    // Segments still waiting for their last frame are given up with this message before the APDU
    // reader finishes.
    FSegments.Drop("the input ends before the last frame of a segmented APDU", sink);
    FApdus.Finish(sink);
}
