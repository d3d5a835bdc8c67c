/*
 * Buffers fed bytes and, at each position, asks the formats in order whether a frame begins there;
 * the first that fits whole decodes it, a format waiting for more bytes stops the scan until the
 * next Feed, and otherwise the byte is counted into a run of skipped bytes. Decoded and skipped
 * bytes are erased from the front of the buffer, with FBufferOffset keeping input positions right.
 */
#include "readout/BinaryScanner.h"

#include <algorithm>
#include <string>

void TBinaryFormat::Finish(const TEntrySink&) { }

TBinaryScanner::TBinaryScanner(std::vector<std::unique_ptr<TBinaryFormat>> formats, TEntrySink sink)
    : FFormats(std::move(formats))
    , FSink(std::move(sink))
{ }

void TBinaryScanner::Feed(TBytes bytes)
{
    FBuffer.insert(FBuffer.end(), bytes.begin(), bytes.end());
    Scan(false);
}

void TBinaryScanner::Finish()
{
    Scan(true);
    ReportSkipped();
    for (const std::unique_ptr<TBinaryFormat>& format : FFormats)
        format->Finish(FSink);
}

bool TBinaryScanner::MayBeginFrame(TBytes bytes) const
{
    for (const std::unique_ptr<TBinaryFormat>& format : FFormats) {
        if (format->Fit(bytes, false).Fit != TBinaryFormat::TFit::None)
            return true;
    }
    return false;
}

TBinaryScanner::TFound TBinaryScanner::FindFrame(TBytes bytes, bool final) const
{
    TFound found;
    for (const std::unique_ptr<TBinaryFormat>& format : FFormats) {
        const TBinaryFormat::TFitting fitting = format->Fit(bytes, final);
        // A Frame of length 0 counts as no frame, so a decoded frame always moves the scan on; the
        // first format in the list wins when several fit.
        if (fitting.Fit == TBinaryFormat::TFit::Frame && fitting.Length > 0) {
            found.Format = format.get();
            found.Length = std::min(fitting.Length, bytes.size());
            return found;
        }
        // Waiting is reported only when no format found a whole frame here.
        found.Waits = found.Waits || fitting.Fit == TBinaryFormat::TFit::More;
    }
    return found;
}

void TBinaryScanner::Scan(bool final)
{
    std::size_t at = 0;
    while (at < FBuffer.size()) {
        const TBytes rest = TBytes(FBuffer).subspan(at);
        const TFound found = FindFrame(rest, final);
        if (found.Format) {
            // A run of skipped bytes is reported before the frame that ends it, so entries stay in
            // input order.
            ReportSkipped();
            found.Format->Decode(rest.first(found.Length), FBufferOffset + at, FSink);
            at += found.Length;
        } else if (found.Waits) {
            // Nothing from here on is scanned yet: the kept bytes are tried again on the next
            // Feed, or at Finish, where final asks every format for None or Frame.
            break;
        } else {
            if (FSkipped == 0)
                FSkippedFrom = FBufferOffset + at;
            ++FSkipped;
            ++at;
        }
    }
    FBufferOffset += at;
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(at));
}

// Bytes of no frame are common around frames (a capture started mid-frame, noise on the line): a
// note. The reader of the whole input says when no readout at all was found.
void TBinaryScanner::ReportSkipped()
{
    if (FSkipped == 0)
        return;
    TReadoutEntry entry;
    entry.Offset = FSkippedFrom;
    entry.Length = FSkipped;
    entry.Text = std::to_string(FSkipped) + (FSkipped == 1 ? " byte" : " bytes")
        + " of no known frame at byte " + std::to_string(FSkippedFrom);
    FSink(std::move(entry));
    FSkipped = 0;
}
