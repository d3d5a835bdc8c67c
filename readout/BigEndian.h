#pragma once

#include "readout/Entry.h"

#include <cstdint>

// Numbers as the binary readouts send them: most significant byte first.

// The unsigned number the bytes write (at most 8 of them count).
inline std::uint64_t BigEndian(TBytes bytes)
{
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes)
        value = value << 8 | byte;
    return value;
}

// The number the bytes write in two's complement; 0 for no bytes.
inline std::int64_t SignedBigEndian(TBytes bytes)
{
    std::uint64_t value = !bytes.empty() && (bytes.front() & 0x80) != 0 ? ~std::uint64_t {0} : 0;
    for (const std::uint8_t byte : bytes)
        value = value << 8 | byte;
    return static_cast<std::int64_t>(value);
}

// The two bytes from at on as an unsigned number.
inline std::uint16_t WordAt(TBytes bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(BigEndian(bytes.subspan(at, 2)));
}
