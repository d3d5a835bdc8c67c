/*
 * Reads a readout that arrives in pieces and decides once, from its first bytes, whether it is a
 * binary capture or text. Until then Feed keeps the bytes in FPending; a binary input then goes
 * whole to a TBinaryScanner over every binary format, and a text input is cut into lines that go
 * to a second scanner when they spell bytes or to FText otherwise. Every entry passes through the
 * sink the constructor wraps, which notes whether any readout was found and whether a ciphered
 * APDU came. Finish, after the last Feed, reads what is left, finishes both scanners and then
 * reports what was not found.
 */
#include "readout/ReadoutReader.h"

#include "readout/ApduFormat.h"
#include "readout/ByteText.h"
#include "readout/DlmsApdu.h"
#include "readout/HdlcFormat.h"
#include "readout/HexDump.h"
#include "readout/MbusFormat.h"
#include "readout/SmlFormat.h"
#include "readout/TextFrames.h"
#include "readout/WrapperFormat.h"

#include <algorithm>

namespace {

// Enough of the input to tell text from binary when no byte has told it before.
constexpr std::size_t SampleSize = 256;
// Hexadecimal lines of fewer octets are text (an SML dump's "01 00 01 08 00 ff" code line) unless
// they begin or go on with a frame.
constexpr std::size_t FewestOctetsOfADump = 7;

// Control characters other than tab, LF, CR, STX and ETX, and DEL, mark binary input; STX and ETX
// stay text because data blocks are framed by them.
bool IsBinaryByte(std::uint8_t byte)
{
    constexpr std::uint8_t STX = 0x02, ETX = 0x03;
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != STX && byte != ETX)
        || byte == 0x7F;
}

// Whether the bytes hold one that no text readout holds; a UTF-8 sequence cut off by the end of
// the sample is no sign of either.
bool LooksBinary(TBytes sample)
{
    // Steps from one UTF-8 sequence to the next: a byte for which Utf8SequenceLength gives 0
    // cannot begin a sequence, and every following byte of the sequence must be of the form
    // 10xxxxxx.
    for (std::size_t at = 0; at < sample.size();) {
        if (IsBinaryByte(sample[at]))
            return true;
        const std::size_t length = Utf8SequenceLength(sample[at]);
        if (length == 0)
            return true;
        // The bound stops at the sample's end, so a sequence cut short is checked only in the
        // bytes present: a three-byte lead as the last sampled byte checks none, and at then moves
        // past the end and the loop stops.
        for (std::size_t next = at + 1; next < std::min(at + length, sample.size()); ++next) {
            if ((sample[next] & 0xC0) != 0x80)
                return true;
        }
        at += length;
    }
    return false;
}

} // namespace

std::vector<std::unique_ptr<TBinaryFormat>> BinaryFormats(const TReadoutOptions& options)
{
    // The SML and IEC formats need at most the media groups; the DLMS formats get all the options,
    // which carry the keys.
    std::vector<std::unique_ptr<TBinaryFormat>> formats;
    formats.push_back(std::make_unique<TSmlFormat>());
    formats.push_back(std::make_unique<TIecHandshakeFormat>());
    formats.push_back(std::make_unique<TTelegramFormat>(options.Media));
    formats.push_back(std::make_unique<TDataBlockFormat>(options.Media));
    formats.push_back(std::make_unique<THdlcFormat>(options));
    formats.push_back(std::make_unique<TMbusFormat>(options));
    formats.push_back(std::make_unique<TWrapperFormat>(options));
    formats.push_back(std::make_unique<TApduFormat>(options));
    return formats;
}

TReadoutReader::TReadoutReader(const TReadoutOptions& options, TEntrySink sink)
    : FOptions(options)
    , FSink([this, sink = std::move(sink)](TReadoutEntry entry) {
        // An entry counts as a readout when it has a code, its text, a check or a depth above 0,
        // so a text line without a code does not; the flag never goes back to false.
        FFoundReadout = FFoundReadout || !entry.CodeText.empty() || entry.Code || !entry.Checks.empty()
            || entry.Depth > 0;
        FUsedKeys = FUsedKeys || TApduReader::IsCipheredApduEntry(entry);
        sink(std::move(entry));
    })
    , FText(options.Media)
{ }

TReadoutReader::~TReadoutReader() = default;

void TReadoutReader::Feed(TBytes bytes)
{
    // Counted before the kind is known, so the report at the end gives the size of the whole
    // input.
    FInputSize += bytes.size();
    if (FKind == TKind::Binary) {
        FBinary->Feed(bytes);
        return;
    }
    // Undecided or text input is held here; when Decide settles on text in this same call, the
    // held bytes are read as lines at once.
    FPending.append(bytes.begin(), bytes.end());
    if (FKind == TKind::Unknown)
        Decide(false);
    if (FKind == TKind::Text)
        ReadLines(false);
}

void TReadoutReader::Finish()
{
    // At the end an input without a binary byte becomes text whatever its size, so a readout
    // shorter than the sample is still read.
    if (FKind == TKind::Unknown)
        Decide(true);
    if (FKind == TKind::Text)
        ReadLines(true);
    // The scanners are finished after the last text line so that a frame the input cut short is
    // still decoded and said to be so.
    if (FBinary)
        FBinary->Finish();
    if (FHex)
        FHex->Finish();
    SayWhatWasNotFound();
}

void TReadoutReader::SayWhatWasNotFound()
{
    // The no-readout entry spans the whole input: for 1 byte it says "1 byte", for any other count
    // "bytes".
    if (!FFoundReadout) {
        TReadoutEntry entry;
        entry.Length = FInputSize;
        entry.Text = "No readout found in the " + std::to_string(FInputSize)
            + (FInputSize == 1 ? " byte" : " bytes")
            + " of the input: looked for SML files, DLMS/COSEM frames (HDLC, M-Bus, wrapper, bare APDU), "
              "IEC 62056-21 data blocks, P1 telegrams and readout lines with codes, raw or pasted as "
              "hexadecimal "
              "or base64";
        entry.Problems.push_back({TProblemKind::NoReadout, 0, "no readout found"});
        FSink(std::move(entry));
    }
    // Keys were given but no entry was a ciphered APDU; the note sits at the end of the input.
    if (FOptions.Keys && !FUsedKeys) {
        TReadoutEntry entry;
        entry.Offset = FInputSize;
        entry.Text = "The keys given were not used: the input holds no ciphered DLMS APDU";
        FSink(std::move(entry));
    }
}

void TReadoutReader::Decide(bool final)
{
    // While the kind is unknown nothing has been taken from FPending, so it holds the input from
    // its start and only its first 256 bytes are tested. A binary byte decides at once; text is
    // settled only at 256 bytes or at the end, since a later byte of the sample could still be
    // binary.
    if (LooksBinary(BytesOf(FPending).first(std::min(FPending.size(), SampleSize)))) {
        FKind = TKind::Binary;
        FBinary = std::make_unique<TBinaryScanner>(BinaryFormats(FOptions), FSink);
        // The scanner gets the held bytes from the start, and every later Feed goes straight to
        // it.
        FBinary->Feed(BytesOf(FPending));
        FPending.clear();
    } else if (final || FPending.size() >= SampleSize) {
        FKind = TKind::Text;
    }
}

// Every whole line of what is pending; at the end of the input the rest is a line too. A CR at the
// end of what came so far waits: an LF may follow it.
void TReadoutReader::ReadLines(bool final)
{
    std::size_t at = 0;
    while (at < FPending.size()) {
        const std::size_t end = FPending.find_first_of("\r\n", at);
        // No line end yet means a line not whole; a CR as the last byte waits unless the input has
        // ended, so a CR LF split between two feeds is not read as two line ends.
        if (end == std::string::npos || (!final && FPending[end] == '\r' && end + 1 == FPending.size()))
            break;
        // CR LF is one line end of two bytes, a lone CR or LF one of one byte: "A\r\nB\rC" gives
        // "A" with "\r\n", "B" with "\r", and at the end "C" with no line end.
        const std::size_t next = end + (FPending.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        const std::string_view pending(FPending);
        ReadLine(pending.substr(at, end - at), pending.substr(end, next - end), FPendingOffset + at);
        at = next;
    }
    if (final && at < FPending.size()) {
        ReadLine(std::string_view(FPending).substr(at), {}, FPendingOffset + at);
        at = FPending.size();
    }
    // FPendingOffset stays the input offset of FPending's first byte, so each line's offset is
    // counted from the start of the input.
    FPendingOffset += at;
    FPending.erase(0, at);
}

void TReadoutReader::ReadLine(std::string_view line, std::string_view lineEnd, std::size_t offset)
{
    if (ReadPastedBytes(line)) {
        // FText is still told of a line it does not read.
        FText.PassLine();
        return;
    }
    // A line of text ends an offset dump, so IsDumpEndOffset no longer takes lines in.
    FOffsetDump = false;
    FSink(FText.ReadLine(line, lineEnd, offset));
}

// Whether the line is bytes pasted as text, fed to the frames.
bool TReadoutReader::ReadPastedBytes(std::string_view line)
{
    // After a dump whose lines began with an offset, a line IsDumpEndOffset accepts is taken in
    // here and feeds no bytes.
    if (FOffsetDump && IsDumpEndOffset(line))
        return true;
    // Taken before this line is fed, so it tells whether the line goes on with a frame of earlier
    // lines.
    const bool goesOn = FHex && FHex->HoldsPartOfFrame();
    bool offsetColumn = false;
    if (const std::optional<std::vector<std::uint8_t>> bytes = HexDumpLine(line, &offsetColumn)) {
        // A short line of octets counts as bytes only when it has an offset column, goes on with a
        // frame, or may begin one: "01 00 01 08 00 ff" alone stays a text line, the code of an SML
        // dump.
        if (bytes->size() >= FewestOctetsOfADump || offsetColumn || goesOn
            || HexFrames().MayBeginFrame(*bytes)) {
            FOffsetDump = offsetColumn;
            HexFrames().Feed(*bytes);
            return true;
        }
    }
    if (const std::optional<std::vector<std::uint8_t>> bytes = Base64Line(line)) {
        // Whatever Base64Line accepts is fed only when it goes on with or may begin a frame;
        // anything else stays a text line.
        if (goesOn || HexFrames().MayBeginFrame(*bytes)) {
            HexFrames().Feed(*bytes);
            return true;
        }
    }
    return false;
}

TBinaryScanner& TReadoutReader::HexFrames()
{
    // Made at the first line of bytes, so FHex stays null for text with none and Finish then has
    // nothing to finish there.
    if (!FHex)
        FHex = std::make_unique<TBinaryScanner>(BinaryFormats(FOptions), FSink);
    return *FHex;
}
