#pragma once

#include "readout/ApduSegments.h"
#include "readout/BinaryScanner.h"
#include "readout/DlmsApdu.h"

// HDLC frames of format type 3 (IEC 62056-46), as the customer ports of Nordic meters push them:
//   7E | format (2) | destination address | source address | control | HCS (2) | information |
//   FCS (2) | 7E
// The format field holds A in its top four bits, the segmentation bit 0x0800 (more frames of the
// APDU follow) and in its low 11 bits the length of the frame without its flags. An address is 1
// to 4 bytes and ends with the byte whose bit 0 is set. HCS is CRC-16/X.25 over format to control,
// FCS over format to the end of the information, both sent low byte first; a frame without
// information has only the FCS. Frames repeat the flag between them or share one.
//
// A frame begins at its flag; one that shares the flag of the frame before begins at its format
// field, and is taken only where its HCS holds. A frame whose closing flag is not where its length
// says ends at the next flag that begins a frame with a header that holds, or at the length. The
// information of the frames of a segmented APDU is joined up to the frame without the
// segmentation bit; the first begins with the LLC header.
class THdlcFormat : public TBinaryFormat
{
public:
    explicit THdlcFormat(const TReadoutOptions& options);

    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;
    void Finish(const TEntrySink& sink) override;

private:
    void ReadInformation(
        TBytes information, std::size_t offset, bool more, TReadoutEntry& frame, const TEntrySink& sink);

    TApduReader FApdus;
    TApduSegments FSegments; // of an APDU whose last frame has not come
};
