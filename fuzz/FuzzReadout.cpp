// The reader of any readout over arbitrary bytes, text or binary: fed whole and fed in pieces it
// gives the same entries; every entry lies inside the input; a code read from a text line is what
// the notation reader makes of its text; a check holds exactly when its sums agree, or when it
// names the variant that made it hold.
#include "fuzz/FuzzCheck.h"
#include "readout/ByteText.h"
#include "readout/ReadoutReader.h"

#include <string>
#include <vector>

namespace {

std::vector<TReadoutEntry> Read(TBytes input, std::size_t pieceSize)
{
    std::vector<TReadoutEntry> entries;
    TReadoutReader reader(
        TReadoutOptions {{7, 1}}, [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    for (std::size_t at = 0; at < input.size(); at += pieceSize)
        reader.Feed(input.subspan(at, std::min(pieceSize, input.size() - at)));
    reader.Finish();
    return entries;
}

QString Detail(const TReadoutEntry& entry)
{
    return QString::fromStdString(entry.Text);
}

void CheckEntry(const TReadoutEntry& entry, std::size_t inputSize)
{
    FuzzRequire(entry.Offset + entry.Length <= inputSize, "an entry lies inside the input", Detail(entry));
    for (const TProblem& problem : entry.Problems)
        FuzzRequire(problem.Offset <= inputSize, "a problem lies inside the input",
            QString::fromStdString(problem.Message));
    for (const TCheck& check : entry.Checks)
        FuzzRequire(check.Holds == (check.Written == check.Computed)
                || (check.Holds && !check.Variant.empty())
                || (!check.Holds && check.Variant.starts_with("with CR LF")),
            "a check holds when its sums agree or a named variant makes it hold", Detail(entry));
    if (entry.Line != 0 && entry.Code) {
        const TNotationReading again = ReadNotation(entry.CodeText, {7, 1});
        FuzzRequire(again.Code == entry.Code, "a line's code is what the notation reader makes of its text",
            Detail(entry));
    }
}

bool SameEntries(const std::vector<TReadoutEntry>& one, const std::vector<TReadoutEntry>& other)
{
    if (one.size() != other.size())
        return false;
    for (std::size_t i = 0; i < one.size(); ++i) {
        if (one[i].Text != other[i].Text || one[i].Offset != other[i].Offset || one[i].Code != other[i].Code
            || one[i].Values != other[i].Values || one[i].Problems != other[i].Problems
            || one[i].Checks != other[i].Checks)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const TBytes input(data, size);
    const std::vector<TReadoutEntry> whole = Read(input, std::max<std::size_t>(size, 1));
    for (const TReadoutEntry& entry : whole)
        CheckEntry(entry, size);
    // Pieces of a size the input chooses: data from a port arrives in any pieces.
    const std::size_t pieceSize = size == 0 ? 1 : 1 + data[0] % 64;
    FuzzRequire(
        SameEntries(whole, Read(input, pieceSize)), "the entries do not depend on how the input arrives");
    return 0;
}
