#pragma once

#include "readout/BinaryScanner.h"
#include "readout/TextReadout.h"

// Text readouts inside binary captures, read by the text reader.

// The bytes of a frame read by the text reader.
class TTextFrameFormat : public TBinaryFormat
{
public:
    explicit TTextFrameFormat(const TMediaGroups& media);
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;

private:
    TMediaGroups FMedia;
};

// A P1 telegram: from "/" and an identification line up to the line of its "!" and CRC, or up to
// the first byte that no text holds (an STX begins a data block).
class TTelegramFormat : public TTextFrameFormat
{
public:
    using TTextFrameFormat::TTextFrameFormat;
    TFitting Fit(TBytes bytes, bool final) const override;
};

// An IEC 62056-21 data block: STX, text lines, ETX and the BCC.
class TDataBlockFormat : public TTextFrameFormat
{
public:
    using TTextFrameFormat::TTextFrameFormat;
    TFitting Fit(TBytes bytes, bool final) const override;
};
