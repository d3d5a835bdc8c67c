#pragma once

#include "readout/BinaryScanner.h"
#include "readout/DlmsApdu.h"

// APDUs sent without a frame around them, after the LLC header or without it, as some P1 ports
// send ciphered APDUs: a ciphered APDU, ended by its length; a data-notification whose body is an
// array or a structure, ended by its last element; a block of a block transfer, ended by its
// length. A data-notification is taken only when it reads whole within 4 KiB, since nothing but
// its content says where it ends.
class TApduFormat : public TBinaryFormat
{
public:
    explicit TApduFormat(const TReadoutOptions& options);

    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;
    void Finish(const TEntrySink& sink) override;

private:
    TApduReader FApdus;
};
