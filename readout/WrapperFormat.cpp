/*
 * Measures wrapper frames by their header and reads them. Fit admits a frame only while every
 * header word seen so far is plausible, then takes its size from the length word. Decode reports
 * the header as one entry and hands the bytes after it to the APDU reader. Finish passes the end
 * on to that same reader.
 */
#include "readout/WrapperFormat.h"

#include "readout/BigEndian.h"
#include "readout/ByteText.h"

namespace {

constexpr std::size_t HeaderSize = 8;
constexpr unsigned Version = 1;
constexpr unsigned LastLogicalDevice = 0x3FFF;
constexpr unsigned LastClient = 0x7F;

// Whether the header's bytes so far may begin a push: version, then the ports.
bool MayBeHeader(TBytes bytes)
{
    // Each check applies only once its word has arrived, so a lone 00 still passes. The length
    // must be nonzero, and the byte after the header must be an APDU tag.
    const std::size_t known = std::min(bytes.size(), HeaderSize);
    return (known < 2 || WordAt(bytes, 0) == Version) && (known < 4 || WordAt(bytes, 2) <= LastLogicalDevice)
        && (known < 6 || WordAt(bytes, 4) <= LastClient) && (known < 8 || WordAt(bytes, 6) > 0)
        && (bytes.size() <= HeaderSize || TApduReader::IsApduTag(bytes[HeaderSize]));
}

} // namespace

TWrapperFormat::TWrapperFormat(const TReadoutOptions& options)
    : FApdus(options)
{ }

TBinaryFormat::TFitting TWrapperFormat::Fit(TBytes bytes, bool final) const
{
    if (bytes[0] != 0x00 || !MayBeHeader(bytes))
        return {TFit::None, 0};
    if (bytes.size() <= HeaderSize)
        return {final ? TFit::None : TFit::More, 0};
    // A length word of 0x0020 gives a frame of 40 bytes.
    const std::size_t size = HeaderSize + WordAt(bytes, 6);
    // At the end of input a short frame is taken as it is, and Decode then reports it as
    // truncated.
    if (size > bytes.size())
        return {final ? TFit::Frame : TFit::More, bytes.size()};
    return {TFit::Frame, size};
}

void TWrapperFormat::Decode(TBytes frame, std::size_t offset, const TEntrySink& sink)
{
    TReadoutEntry entry;
    entry.Offset = offset;
    entry.Length = frame.size();
    entry.Text = FrameText("wrapper frame", offset, frame.size());
    const unsigned length = WordAt(frame, 6);
    entry.Notes.push_back("version " + std::to_string(WordAt(frame, 0)) + ", source wPort "
        + std::to_string(WordAt(frame, 2)) + ", destination wPort " + std::to_string(WordAt(frame, 4))
        + ", length " + std::to_string(length));
    // If the header gives 32 bytes and the frame holds 30, this reads "ends after 22 of the 32
    // bytes".
    if (frame.size() < HeaderSize + length)
        entry.Problems.push_back({TProblemKind::Truncated, offset + frame.size(),
            "the frame ends after " + std::to_string(frame.size() - HeaderSize) + " of the "
                + std::to_string(length) + " bytes its header gives"});
    sink(std::move(entry));
    // The header entry goes to the sink before any of the APDU's entries, and the APDU reader is
    // given the input offset of the APDU's first byte.
    FApdus.Read(frame.subspan(HeaderSize), TOffsetMap(offset + HeaderSize), {}, sink);
}

void TWrapperFormat::Finish(const TEntrySink& sink)
{
    FApdus.Finish(sink);
}
