#pragma once

#include "readout/ApduSegments.h"
#include "readout/BinaryScanner.h"
#include "readout/DlmsApdu.h"

// M-Bus long frames around DLMS data, as Austrian meters push them:
//   68 | L | L | 68 | C | A | CI | STSAP | DTSAP | DLMS data | CS | 16
// L counts the bytes from C to the end of the data, CS is their sum modulo 256. A CI of 00 to 1F
// carries DLMS: bit 4 marks an APDU's last segment, the low four bits number its segments from 0,
// and the data of the segments is joined up to the last. One maker sends a first segment whose L
// holds only the low byte of its length: such a frame ends where the stop byte follows data whose
// checksum holds, 256 bytes (or a multiple) further on.
class TMbusFormat : public TBinaryFormat
{
public:
    explicit TMbusFormat(const TReadoutOptions& options);

    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;
    void Finish(const TEntrySink& sink) override;

private:
    void ReadSegment(
        TBytes data, std::size_t offset, std::uint8_t ci, TReadoutEntry& frame, const TEntrySink& sink);

    TApduReader FApdus;
    TApduSegments FSegments; // of an APDU whose last segment has not come
    unsigned FNextSegment = 0;
};
