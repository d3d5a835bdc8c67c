#pragma once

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
    TBytes Bytes() const { return FBytes; }
    const TOffsetMap& Offsets() const { return FOffsets; }

    // The entry of an APDU whose last segment did not come: its segments so far and why.
    TReadoutEntry Unfinished(const std::string& why) const;

private:
    std::vector<std::uint8_t> FBytes;
    TOffsetMap FOffsets;
    std::size_t FCount = 0;
};
