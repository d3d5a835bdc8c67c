#pragma once

#include "readout/BinaryScanner.h"

// SML files as meters send them (transport version 1): the start sequence 1B 1B 1B 1B 01 01 01 01,
// the messages, 0 to 3 fill bytes 00 that make the length a multiple of 4, and the end sequence
// 1B 1B 1B 1B 1A, the number of fill bytes and the file's CRC. Four bytes 1B in the messages are
// sent twice. The CRC is CRC-16/X.25 over the file up to the fill count, low byte first; where it
// does not hold, the variants some meters use are tried and named (CRC-16/KERMIT, the bytes high
// first). A file is read whether its CRC holds or not.
//
// A file ends at its end sequence; one that a new start sequence or the end of the input cuts
// short is read as far as it goes and says so, and so is one without an end in its first 64 KiB.
class TSmlFormat : public TBinaryFormat
{
public:
    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;
};
