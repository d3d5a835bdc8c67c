/*
 * Keeps sorted runs of buffer offset to input offset, so a byte's input position is its run's
 * start plus its distance into the run.
 */
#include "readout/OffsetMap.h"

#include <algorithm>

TOffsetMap::TOffsetMap(std::size_t inputOffset)
    : FRuns {{0, inputOffset}}
{ }

void TOffsetMap::Append(std::size_t size, std::size_t inputOffset)
{
    FRuns.push_back({FSize, inputOffset});
    FSize += size;
}

void TOffsetMap::Append(const TOffsetMap& other, std::size_t from, std::size_t size)
{
    // Each run of the other map is clipped to from..end. For example, runs at 0 and 10 with from 8
    // and size 5 append 2 bytes, then 3.
    const std::size_t end = from + size;
    for (std::size_t run = 0; run < other.FRuns.size(); ++run) {
        const std::size_t runEnd = run + 1 < other.FRuns.size() ? other.FRuns[run + 1].At : end;
        const std::size_t first = std::max(from, other.FRuns[run].At);
        const std::size_t last = std::min(end, runEnd);
        if (first < last)
            Append(last - first, other.InputOffset(first));
    }
    if (other.FRuns.empty())
        Append(size, from);
}

std::size_t TOffsetMap::InputOffset(std::size_t at) const
{
    if (FRuns.empty())
        return at;
    // The last run that begins at or before at.
    auto run = std::upper_bound(
        FRuns.begin(), FRuns.end(), at, [](std::size_t offset, const TRun& r) { return offset < r.At; });
    if (run != FRuns.begin())
        --run;
    return run->Input + (at - run->At);
}

TOffsetMap TOffsetMap::From(std::size_t at) const
{
    TOffsetMap map;
    map.FRuns.push_back({0, InputOffset(at)});
    for (const TRun& run : FRuns) {
        if (run.At > at)
            map.FRuns.push_back({run.At - at, run.Input});
    }
    map.FSize = FSize > at ? FSize - at : 0;
    return map;
}
