#pragma once

#include "readout/Entry.h"

#include <stdexcept>

// What AES-GCM takes on every platform: GCM's 12-byte IV and, where a tag is checked, one of 12
// to 16 bytes (the lengths Windows' CNG accepts; DLMS sends 12).
inline void RequireGcmIv(TBytes iv)
{
    if (iv.size() != 12)
        throw std::invalid_argument("AES-GCM takes an IV of 12 bytes");
}

inline void RequireGcmTag(TBytes tag)
{
    if (tag.size() < 12 || tag.size() > 16)
        throw std::invalid_argument("AES-GCM checks a tag of 12 to 16 bytes");
}
