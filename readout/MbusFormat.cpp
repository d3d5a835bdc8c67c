/*
 * Cuts M-Bus long frames out of the input, reports each frame's header and checksum, and joins the
 * DLMS segments of an APDU until its last one. Fit only finds where a frame ends, and Decode reads
 * it. ReadSegment keeps the pending segments and the expected segment number between calls, so
 * frames must be decoded in input order. A whole APDU goes to FApdus, and Finish reports segments
 * still pending when the input ends.
 */
#include "readout/MbusFormat.h"

#include "readout/ByteText.h"
#include "readout/Crc.h"

namespace {

constexpr std::uint8_t Start = 0x68;
constexpr std::uint8_t Stop = 0x16;
constexpr std::size_t HeadSize = 4; // 68 L L 68
constexpr std::size_t FrameOverhead = HeadSize + 2; // and CS 16
constexpr std::size_t ShortestL = 3; // C, A, CI
constexpr std::size_t DataOffset = HeadSize + 5; // C, A, CI, STSAP, DTSAP
constexpr std::size_t LongestFrame = 1024;
constexpr std::uint8_t LastDlmsCi = 0x1F;
constexpr std::uint8_t LastSegment = 0x10;
constexpr unsigned SegmentBits = 0x0F;

// Whether a frame of that size ends the bytes with its stop byte after a checksum that holds.
bool EndsFrame(TBytes bytes, std::size_t size)
{
    // The checksum covers C through the end of the data: everything between the four head bytes
    // and the last two.
    return bytes[size - 1] == Stop
        && ByteSum(bytes.subspan(HeadSize, size - FrameOverhead)) == bytes[size - 2];
}

} // namespace

TMbusFormat::TMbusFormat(const TReadoutOptions& options)
    : FApdus(options)
{ }

// Needs at least one byte, since it reads bytes[0] first.
TBinaryFormat::TFitting TMbusFormat::Fit(TBytes bytes, bool final) const
{
    if (bytes[0] != Start)
        return {TFit::None, 0};
    if (bytes.size() < HeadSize) {
        // With fewer than four bytes, the frame may still begin only if the two L bytes seen so
        // far agree.
        const bool mayBegin = bytes.size() < 3 || bytes[1] == bytes[2];
        return {mayBegin && !final ? TFit::More : TFit::None, 0};
    }
    if (bytes[1] != bytes[2] || bytes[3] != Start)
        return {TFit::None, 0};
    // An L too small for C, A and CI is the low byte of a longer length, or no frame.
    const std::size_t declared = bytes[1] + FrameOverhead;
    const bool mayBeWhole = bytes[1] >= ShortestL;
    // Tries the declared size, then each step of 256 up to 1024. For example, L 0x10 gives 22,
    // 278, 534 and 790; an L below 3 cannot be a whole frame and starts at +256.
    for (std::size_t size = mayBeWhole ? declared : declared + 256; size <= LongestFrame; size += 256) {
        if (size > bytes.size()) {
            // Before the input is final, a candidate size beyond the bytes received so far means
            // waiting for more rather than giving up.
            if (!final)
                return {TFit::More, 0};
            break;
        }
        if (EndsFrame(bytes, size))
            return {TFit::Frame, size};
    }
    if (!mayBeWhole)
        return {TFit::None, 0};
    // With no stop byte and checksum at any size, the L-sized frame is still taken, so Decode can
    // report its bad checksum or truncation.
    return {TFit::Frame, std::min(declared, bytes.size())};
}

void TMbusFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    TReadoutEntry entry;
    entry.Offset = offset;
    entry.Length = frame.size();
    entry.Text = FrameText("M-Bus long frame", offset, frame.size());
    const std::size_t declared = frame[1] + FrameOverhead;
    std::size_t dataEnd = frame.size();
    if (frame.size() < declared) {
        entry.Problems.push_back({TProblemKind::Truncated, offset + frame.size(),
            "the frame ends after " + std::to_string(frame.size()) + " of the " + std::to_string(declared)
                + " bytes its L field gives"});
    } else {
        // Fit accepted a size 256 or more past L, so the bytes before the checksum give the length
        // instead.
        if (frame.size() > declared)
            entry.Notes.push_back("its L field holds only the low byte of its length, "
                + std::to_string(frame.size() - FrameOverhead) + ", as one maker sends a first segment");
        const TBytes summed = frame.subspan(HeadSize, frame.size() - FrameOverhead);
        const std::uint8_t written = frame[frame.size() - 2];
        const std::uint8_t computed = ByteSum(summed);
        entry.Checks.push_back({"checksum", "frame", written, computed, 2, written == computed, {}});
        if (frame.back() != Stop)
            entry.Problems.push_back(
                {TProblemKind::Form, offset + frame.size() - 1, "no stop byte 16 at the end of the frame"});
        dataEnd = frame.size() - 2;
    }
    // Bytes 4 to 8 (C, A, CI, STSAP, DTSAP) must all be present before the DLMS data begins at
    // DataOffset.
    if (dataEnd < DataOffset) {
        entry.Problems.push_back(
            {TProblemKind::Truncated, offset + dataEnd, "the frame ends before its data"});
        sink(std::move(entry));
        return;
    }
    const std::uint8_t ci = frame[6];
    entry.Notes.push_back(
        "C " + HexDigits(frame[4], 2) + ", A " + HexDigits(frame[5], 2) + ", CI " + HexDigits(ci, 2));
    if (ci > LastDlmsCi) {
        entry.Notes.push_back("no DLMS data: not read further");
        sink(std::move(entry));
        return;
    }
    entry.Notes.push_back("STSAP " + HexDigits(frame[7], 2) + ", DTSAP " + HexDigits(frame[8], 2));
    ReadSegment(frame.subspan(DataOffset, dataEnd - DataOffset), offset + DataOffset, ci, entry, sink);
}

void TMbusFormat::ReadSegment(
    TBytes data, std::size_t offset, std::uint8_t ci, TReadoutEntry& frame, const TEntrySink& sink)
{
    const unsigned segment = ci & SegmentBits;
    // A segment out of sequence discards whatever segments are pending, with the reason, before
    // this one is considered.
    if (segment != FNextSegment)
        FSegments.Drop(segment == 0 ? "a new APDU begins before the last segment of this one"
                                    : "segment " + std::to_string(segment) + " follows where segment "
                    + std::to_string(FNextSegment) + " should",
            sink);
    // Only segment 0 may start an APDU. A later number with nothing pending cannot be joined.
    if (FSegments.Empty() && segment != 0) {
        frame.Problems.push_back({TProblemKind::Form, offset,
            "segment " + std::to_string(segment) + " without the segments before it: not read"});
        sink(std::move(frame));
        return;
    }
    if (!FSegments.Add(data, offset)) {
        frame.Problems.push_back(
            {TProblemKind::Limit, offset, "an APDU of more than 64 KiB: its segments are dropped"});
        sink(std::move(frame));
        return;
    }
    // Wraps after 15, so the segment following 15 is expected to be 0.
    FNextSegment = (segment + 1) & SegmentBits;
    if ((ci & LastSegment) == 0) {
        frame.Notes.push_back("segment " + std::to_string(segment) + ", more follow");
        sink(std::move(frame));
        return;
    }
    // For example, CI 00, 01, then 12 (bit 4 set, segment 2) joins three segments into one APDU
    // here.
    FSegments.ReadApdu(segment, frame, FApdus, sink);
}

void TMbusFormat::Finish(const TEntrySink& sink)
{
    FSegments.Drop("the input ends before the last segment of an APDU", sink);
    FApdus.Finish(sink);
}
