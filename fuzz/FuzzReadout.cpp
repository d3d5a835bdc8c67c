// The reader of any readout over arbitrary bytes, text or binary: fed whole and fed in pieces it
// gives the same entries; every entry lies inside the input; a code read from a text line is what
// the notation reader makes of its text; a check holds exactly when its sums agree, or when it
// names the variant that made it hold.
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReadoutChecks.h"
#include "readout/ReadoutReader.h"

#include <vector>

namespace {

const TReadoutOptions Options {{7, 1}, nullptr};

// A line's code is what the notation reader makes of its text.
void CheckLineCodes(const std::vector<TReadoutEntry>& entries)
{
    for (const TReadoutEntry& entry : entries) {
        if (entry.Line == 0 || !entry.Code)
            continue;
        const TNotationReading again = ReadNotation(entry.CodeText, {7, 1});
        FuzzRequire(again.Code == entry.Code, "a line's code is what the notation reader makes of its text",
            QString::fromStdString(entry.Text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const TBytes input(data, size);
    const std::vector<TReadoutEntry> whole = ReadInPieces(input, std::max<std::size_t>(size, 1), Options);
    CheckEntries(whole, size);
    CheckLineCodes(whole);
    FuzzRequire(SameEntries(whole, ReadInPieces(input, PieceSize(input), Options)),
        "the entries do not depend on how the input arrives");
    return 0;
}
