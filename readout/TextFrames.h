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

// An IEC 62056-21 data block: STX, text lines, ETX and the BCC. As optical heads capture it, its
// values may be filled with NUL bytes and noise may follow a closing parenthesis up to the line's
// end: both are part of the block, and the text reader says what they are.
class TDataBlockFormat : public TTextFrameFormat
{
public:
    using TTextFrameFormat::TTextFrameFormat;
    TFitting Fit(TBytes bytes, bool final) const override;
};

// What an optical head's capture holds of IEC 62056-21 before the data block: the sign-on request
// "/?!" (with a device address or none) as the head echoes it, and the acknowledgement that
// selects the protocol, baud rate and mode: ACK, three characters, CR LF.
class TIecHandshakeFormat : public TBinaryFormat
{
public:
    TFitting Fit(TBytes bytes, bool final) const override;
    void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) override;
};
