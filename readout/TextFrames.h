#pragma once

#include "readout/BinaryScanner.h"
#include "readout/TextReadout.h"

// Text readouts inside binary captures, read by the text reader.

// A P1 telegram: from "/" and an identification line up to the line of its "!" and CRC, or up to
// the first byte that no text holds (an STX begins a data block).
class TTelegramFormat : public TBinaryFormat
{
public:
    explicit TTelegramFormat(const TMediaGroups& media);
    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;

private:
    TMediaGroups FMedia;
};

// An IEC 62056-21 data block: STX, text lines, ETX and the BCC.
class TDataBlockFormat : public TBinaryFormat
{
public:
    explicit TDataBlockFormat(const TMediaGroups& media);
    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;

private:
    TMediaGroups FMedia;
};
