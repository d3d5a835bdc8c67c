#pragma once

#include "readout/BinaryScanner.h"
#include "readout/DlmsApdu.h"

// APDUs behind the wrapper header of DLMS over TCP and UDP (IEC 62056-47):
//   version 00 01 | source wPort (2) | destination wPort (2) | length (2) | APDU
// A push goes from a logical device of the meter (below 4000 hexadecimal) to a client (below 80
// hexadecimal): frames of other ports are not taken, so that a code such as 00 01 18 02 00 FF is
// never read as a header.
class TWrapperFormat : public TBinaryFormat
{
public:
    explicit TWrapperFormat(const TReadoutOptions& options);

    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;
    void Finish(const TEntrySink& sink) override;

private:
    TApduReader FApdus;
};
