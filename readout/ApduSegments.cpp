#include "readout/ApduSegments.h"

namespace {

constexpr std::size_t LargestApdu = 64 * 1024;

} // namespace

bool TApduSegments::Add(TBytes segment, std::size_t inputOffset)
{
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

TReadoutEntry TApduSegments::Unfinished(const std::string& why) const
{
    TReadoutEntry entry;
    entry.Depth = 1;
    entry.Offset = FOffsets.InputOffset(0);
    entry.Length = FOffsets.InputOffset(FBytes.size()) - entry.Offset;
    entry.Text
        = "APDU of " + std::to_string(FCount) + (FCount == 1 ? " segment" : " segments") + ", unfinished";
    entry.Problems.push_back({TProblemKind::Truncated, entry.Offset + entry.Length, why});
    return entry;
}
