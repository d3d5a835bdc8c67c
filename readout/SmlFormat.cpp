/*
 * Finds SML transport files in a byte stream and decodes them into entries. Fit tells the scanner
 * where a file that begins at the first byte ends, walking escape sequences from the start
 * sequence to an end sequence, a new start sequence or 64 KiB; Decode drops the start and end
 * sequences, undoes the doubled escapes, checks the file CRC and removes the fill bytes, then
 * hands the messages to ReadSmlMessages. It passes a function that maps an offset in the unescaped
 * messages back to the input, so every entry and problem points into the input. The file's entry
 * goes to the sink before the entries of its messages.
 */
#include "readout/SmlFormat.h"

#include "readout/ByteText.h"
#include "readout/Crc.h"
#include "readout/SmlMessages.h"

#include <algorithm>
#include <array>

namespace {

// Fit searches no further than this for an end; a longer file is cut here and read as truncated.
constexpr std::size_t LargestFile = 64 * 1024;
constexpr std::size_t SequenceSize = 8;
constexpr std::size_t EscapeSize = 4;
constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t EndMark = 0x1A;
constexpr std::array<std::uint8_t, SequenceSize> StartSequence {
    0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01};
constexpr std::size_t MostFillBytes = 3;

bool IsEscape(TBytes bytes, std::size_t at)
{
    // False when fewer than four bytes remain at at, so callers need not check the length first.
    return at + EscapeSize <= bytes.size()
        && std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at + EscapeSize),
            [](std::uint8_t byte) { return byte == Escape; });
}

bool IsStart(TBytes bytes, std::size_t at)
{
    return at + SequenceSize <= bytes.size()
        && std::equal(
            StartSequence.begin(), StartSequence.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// What follows four escape bytes at at: the escaped data, a start, an end, or none of them.
enum class TSequence { EscapedData, Start, End, Other };

// Called only where four escape bytes are at at with eight bytes in range, as the loop of Fit
// ensures. Doubled escapes are tried first: eight 1B bytes are escaped data, not a start.
TSequence SequenceAt(TBytes bytes, std::size_t at)
{
    if (IsEscape(bytes, at + EscapeSize))
        return TSequence::EscapedData;
    if (IsStart(bytes, at))
        return TSequence::Start;
    return bytes[at + EscapeSize] == EndMark ? TSequence::End : TSequence::Other;
}

bool EndsWithEndSequence(TBytes frame)
{
    // At least two sequences long, so the start sequence cannot be taken for the end; of the last
    // eight bytes only the escape and 1A are checked, not the fill count or the two CRC bytes
    // after them.
    return frame.size() >= 2 * SequenceSize && IsEscape(frame, frame.size() - SequenceSize)
        && frame[frame.size() - SequenceSize + EscapeSize] == EndMark;
}

// The messages of a file with the escapes undone, and where each escape was, to find the input's
// offset of a byte of the messages.
struct TUnescaped
{
    std::vector<std::uint8_t> Bytes;
    std::vector<std::size_t> EscapeEnds; // in Bytes: just after the four bytes each escape gave

    std::size_t InputOffset(std::size_t at) const
    {
        // Each escape that ended at or before at took four more bytes of input than it gave: with
        // one escape giving Bytes 6 to 9 (EscapeEnds {10}), byte 9 is input 9 and byte 10 is input
        // 14, past the eight escape bytes at 6 to 13.
        const auto before = std::upper_bound(EscapeEnds.begin(), EscapeEnds.end(), at) - EscapeEnds.begin();
        return at + EscapeSize * static_cast<std::size_t>(before);
    }
};

TUnescaped Unescaped(TBytes data)
{
    TUnescaped messages;
    messages.Bytes.reserve(data.size());
    for (std::size_t at = 0; at < data.size();) {
        // Only eight 1B bytes in a row become four; four alone are copied as they are.
        if (IsEscape(data, at) && IsEscape(data, at + EscapeSize)) {
            messages.Bytes.insert(messages.Bytes.end(), EscapeSize, Escape);
            messages.EscapeEnds.push_back(messages.Bytes.size());
            at += SequenceSize;
        } else {
            messages.Bytes.push_back(data[at++]);
        }
    }
    return messages;
}

TCheck FileCrc(TBytes frame)
{
    // The frame ends with an end sequence, so its CRC covers everything up to the fill count,
    // start and end sequence included; the last two bytes are the CRC, low byte first.
    const TBytes summed = frame.first(frame.size() - 2);
    const std::uint8_t low = frame[frame.size() - 2];
    const std::uint8_t high = frame[frame.size() - 1];
    TCheck check {
        "CRC-16/X.25", "file", static_cast<std::uint32_t>(low | high << 8), Crc16X25(summed), 4, false, {}};
    check.Holds = check.Written == check.Computed;
    if (check.Holds)
        return check;
    if (Crc16Kermit(summed) == check.Written) {
        check.Holds = true;
        check.Variant = "as CRC-16/KERMIT, which some meters send in its place";
    } else if (check.Computed == static_cast<std::uint32_t>(high | low << 8)) {
        check.Holds = true;
        check.Variant = "with its bytes high first";
    }
    return check;
}

} // namespace

TBinaryFormat::TFitting TSmlFormat::Fit(TBytes bytes, bool final) const
{
    if (bytes.size() < SequenceSize) {
        // An empty or short input that could still grow into the start sequence waits for more; at
        // the end of the input it is no SML file.
        const bool mayBegin = std::equal(bytes.begin(), bytes.end(), StartSequence.begin());
        return {mayBegin && !final ? TFit::More : TFit::None, 0};
    }
    if (!IsStart(bytes, 0))
        return {TFit::None, 0};
    const std::size_t searched = std::min(bytes.size(), LargestFile);
    // A sequence whose eight bytes are not all in range yet is not looked at, so an end sequence
    // split between feeds is found once more bytes come.
    for (std::size_t at = SequenceSize; at + SequenceSize <= searched;) {
        if (!IsEscape(bytes, at)) {
            ++at;
            continue;
        }
        switch (SequenceAt(bytes, at)) {
        case TSequence::EscapedData:
            at += SequenceSize;
            break;
        case TSequence::Start:
            // A new start sequence cuts the file before it; the next file begins there.
            return {TFit::Frame, at};
        case TSequence::End:
            return {TFit::Frame, at + SequenceSize};
        // Not a sequence: after 1B 1B 1B 1B 1B 01 01 01 01 the next step finds the start one byte
        // on.
        case TSequence::Other:
            ++at;
            break;
        }
    }
    // With no end found, the end of the input or 64 KiB of bytes makes the file all that was
    // searched; otherwise more bytes are awaited.
    if (final || bytes.size() >= LargestFile)
        return {TFit::Frame, searched};
    return {TFit::More, 0};
}

void TSmlFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    TReadoutEntry file;
    file.Offset = offset;
    file.Length = frame.size();
    file.Text = "SML file, " + std::to_string(frame.size()) + " bytes";
    const bool ended = EndsWithEndSequence(frame);
    // The messages lie between the start sequence and, when there is one, the end sequence.
    TBytes data = frame.subspan(SequenceSize, frame.size() - SequenceSize - (ended ? SequenceSize : 0));
    TUnescaped messages = Unescaped(data);
    if (ended) {
        file.Checks.push_back(FileCrc(frame));
        // The fill count is the byte after 1B 1B 1B 1B 1A, before the two CRC bytes.
        const std::uint8_t fill = frame[frame.size() - 3];
        // A count above 3, or above the message bytes there are, is reported and no bytes are
        // removed.
        if (fill > MostFillBytes || fill > messages.Bytes.size()) {
            file.Problems.push_back({TProblemKind::Form, offset + frame.size() - 3,
                "the end sequence counts " + std::to_string(fill) + " fill bytes, more than 3"});
        } else {
            messages.Bytes.resize(messages.Bytes.size() - fill);
        }
    } else {
        const bool tooLong = frame.size() >= LargestFile;
        file.Problems.push_back({TProblemKind::Truncated, offset + frame.size(),
            tooLong ? "no end sequence in the first 64 KiB of the file"
                    : "the file ends here, before its end sequence"});
    }
    // Adds the start sequence's eight bytes and the bytes the escapes took to an offset in the
    // messages.
    const auto inputOffset = [&](std::size_t at) { return offset + SequenceSize + messages.InputOffset(at); };
    TSmlMessages read = ReadSmlMessages(messages.Bytes, inputOffset);
    // Problems found outside any message go to the file's entry, which is sent before the entries
    // of its messages.
    file.Problems.insert(file.Problems.end(), read.Problems.begin(), read.Problems.end());
    sink(std::move(file));
    for (TReadoutEntry& entry : read.Entries)
        sink(std::move(entry));
}
