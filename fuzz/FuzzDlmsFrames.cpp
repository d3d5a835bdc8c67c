// The framing of DLMS pushes over arbitrary bytes, HDLC and M-Bus long frames alone: every frame,
// APDU and value lies inside the input, a check holds exactly when its sums agree, a frame begins
// where its format says one may, and the entries do not depend on how the bytes arrive.
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReadoutChecks.h"
#include "readout/HdlcFormat.h"
#include "readout/MbusFormat.h"

#include <memory>
#include <vector>

namespace {

std::vector<TReadoutEntry> Read(TBytes input, std::size_t pieceSize)
{
    std::vector<std::unique_ptr<TBinaryFormat>> formats;
    formats.push_back(std::make_unique<THdlcFormat>(TReadoutOptions {}));
    formats.push_back(std::make_unique<TMbusFormat>(TReadoutOptions {}));
    return ScanInPieces(std::move(formats), input, pieceSize);
}

// An HDLC frame begins with its flag or its format field (A in the top four bits); an M-Bus long
// frame with 68.
void CheckFrameStarts(const std::vector<TReadoutEntry>& entries, TBytes input)
{
    for (const TReadoutEntry& entry : entries) {
        // the lines of a telegram that a frame holds are text, whatever they say
        if (entry.Line != 0 || entry.Depth != 0 || entry.Length == 0)
            continue;
        const std::uint8_t first = input[entry.Offset];
        if (entry.Text.starts_with("HDLC frame"))
            FuzzRequire(first == 0x7E || (first & 0xF0) == 0xA0, "an HDLC frame begins where one may",
                QString::fromStdString(entry.Text));
        else if (entry.Text.starts_with("M-Bus long frame"))
            FuzzRequire(first == 0x68, "an M-Bus frame begins with 68", QString::fromStdString(entry.Text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const TBytes input(data, size);
    const std::vector<TReadoutEntry> whole = Read(input, std::max<std::size_t>(size, 1));
    CheckEntries(whole, size);
    CheckFrameStarts(whole, input);
    FuzzRequire(SameEntries(whole, Read(input, PieceSize(input))),
        "the entries do not depend on how the input arrives");
    return 0;
}
