#pragma once

#include <cstddef>
#include <vector>

// Where the bytes of a buffer put together from pieces of the input (the segments of an APDU, a
// deciphered text) came from in the input: a run of bytes at a time.
class TOffsetMap
{
public:
    TOffsetMap() = default;
    // All bytes from inputOffset on, in one run.
    explicit TOffsetMap(std::size_t inputOffset);

    // The next bytes of the buffer, from its end so far on, come from inputOffset on.
    void Append(std::size_t size, std::size_t inputOffset);
    // The next bytes of the buffer are the bytes from..from + size of another buffer.
    void Append(const TOffsetMap& other, std::size_t from, std::size_t size);
    // Where the byte at in the buffer is in the input; the end of the buffer maps to just after
    // its last byte.
    std::size_t InputOffset(std::size_t at) const;
    // The map of the bytes of the buffer from at on.
    TOffsetMap From(std::size_t at) const;

private:
    struct TRun
    {
        std::size_t At; // in the buffer
        std::size_t Input;
    };
    std::vector<TRun> FRuns;
    std::size_t FSize = 0; // the bytes appended so far; the last run of a map built whole has no end
};
