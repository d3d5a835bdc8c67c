/*
 * Joins the segments of one APDU into one buffer, with an offset map of where each segment's bytes
 * lie in the input; ReadApdu hands the joined bytes to the APDU reader, Drop reports them
 * unfinished, and both, like an oversize Add, leave it empty for the next APDU.
 */
#include "readout/ApduSegments.h"

namespace {

constexpr std::size_t LargestApdu = 64 * 1024;

} // namespace

bool TApduSegments::Add(TBytes segment, std::size_t inputOffset)
{
    // Checked before inserting, so 60 KiB held plus a 5 KiB segment drops everything.
    if (FBytes.size() + segment.size() > LargestApdu) {
        Clear();
        return false;
    }
    FBytes.insert(FBytes.end(), segment.begin(), segment.end());
    FOffsets.Append(segment.size(), inputOffset);
    ++FCount;
    return true;
}

void TApduSegments::Clear()
{
    FBytes.clear();
    FOffsets = {};
    FCount = 0;
}

void TApduSegments::ReadApdu(
    unsigned lastSegment, TReadoutEntry& frame, TApduReader& apdus, const TEntrySink& sink)
{
    std::vector<std::string> notes;
    if (FCount > 1) {
        frame.Notes.push_back("segment " + std::to_string(lastSegment) + ", the last");
        notes.push_back("joined from " + std::to_string(FCount) + " segments");
    }
    // The frame's entry goes to the sink before the entries of the APDU it completes.
    sink(std::move(frame));
    apdus.Read(FBytes, FOffsets, std::move(notes), sink);
    Clear();
}

void TApduSegments::Drop(const std::string& why, const TEntrySink& sink)
{
    if (Empty())
        return;
    TReadoutEntry entry;
    entry.Depth = 1;
    entry.Offset = FOffsets.InputOffset(0);
    entry.Length = FOffsets.InputOffset(FBytes.size()) - entry.Offset;
    entry.Text
        = "APDU of " + std::to_string(FCount) + (FCount == 1 ? " segment" : " segments") + ", unfinished";
    entry.Problems.push_back({TProblemKind::Truncated, entry.Offset + entry.Length, why});
    sink(std::move(entry));
    Clear();
}
