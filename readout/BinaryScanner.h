#pragma once

#include "readout/Entry.h"

#include <memory>
#include <vector>

// How the frames of one binary format are found in a stream of bytes and decoded.
class TBinaryFormat
{
public:
    enum class TFit {
        None, // no frame of this format begins here
        More, // the bytes so far may begin one: wait for more
        Frame, // a frame of Length bytes begins here
    };
    struct TFitting
    {
        TFit Fit = TFit::None;
        std::size_t Length = 0;
    };

    virtual ~TBinaryFormat() = default;

    // Whether a frame begins at the first byte. At the end of the input (final) the answer is None
    // or Frame: a frame cut short is a frame whose decoder says so.
    virtual TFitting Fit(TBytes bytes, bool final) const = 0;
    // Decodes a frame that Fit found; offset is where it begins in the input.
    virtual void Decode(TBytes frame, std::size_t offset, const TEntrySink& sink) = 0;
    // The end of the input: what is still pending (segments still waiting for their last one).
    virtual void Finish(const TEntrySink& sink);
};

// Finds the frames of the given formats in bytes as they arrive, decodes each as soon as it is
// whole, and reports bytes that belong to no frame as one entry per run. It keeps only the bytes
// of the frame not yet whole, so memory stays bounded by the largest frame a format takes.
class TBinaryScanner
{
public:
    TBinaryScanner(std::vector<std::unique_ptr<TBinaryFormat>> formats, TEntrySink sink);

    void Feed(TBytes bytes);
    void Finish();

    // Whether a frame may begin at the first byte of these bytes.
    bool MayBeginFrame(TBytes bytes) const;
    // Whether bytes of a frame not yet whole are kept.
    bool HoldsPartOfFrame() const { return !FBuffer.empty(); }

private:
    struct TFound
    {
        TBinaryFormat* Format = nullptr; // the format of the frame that begins here, if any
        std::size_t Length = 0;
        bool Waits = false; // a format needs more bytes to tell
    };
    TFound FindFrame(TBytes bytes, bool final) const;
    void Scan(bool final);
    void ReportSkipped();

    std::vector<std::unique_ptr<TBinaryFormat>> FFormats;
    TEntrySink FSink;
    std::vector<std::uint8_t> FBuffer; // bytes not yet decoded
    std::size_t FBufferOffset = 0; // where FBuffer[0] is in the input
    std::size_t FSkippedFrom = 0; // the run of bytes of no frame that ends at FBufferOffset
    std::size_t FSkipped = 0;
};
