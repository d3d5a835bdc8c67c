#pragma once

#include "readout/DlmsApdu.h"
#include "readout/Entry.h"
#include "readout/OffsetMap.h"

#include <string>
#include <vector>

// The segments of an APDU that comes in several frames, joined as they come, with where each came
// from in the input. An APDU is at most 64 KiB.
class TApduSegments
{
public:
    // Adds the next segment; false when the APDU would grow beyond its largest size (the segments
    // so far are then dropped).
    bool Add(TBytes segment, std::size_t inputOffset);
    void Clear();

    bool Empty() const { return FCount == 0; }
    std::size_t Count() const { return FCount; }

    // The frame of the last segment has come: it says so when there were more, goes to the sink,
    // and the APDU the segments make is read after it. The segments are then cleared.
    void ReadApdu(unsigned lastSegment, TReadoutEntry& frame, TApduReader& apdus, const TEntrySink& sink);
    // An APDU whose last segment will not come: an entry of its segments so far and why, and the
    // segments cleared.
    void Drop(const std::string& why, const TEntrySink& sink);

private:
    std::vector<std::uint8_t> FBytes;
    TOffsetMap FOffsets;
    std::size_t FCount = 0;
};
