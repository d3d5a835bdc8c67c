/*
 * Runs a readout reader or a binary scanner over an input fed in chunks and collects every entry
 * its callback delivers into a vector, in delivery order. PieceSize derives the chunk size from
 * the input's first byte. CheckEntries tests each entry's position, its problems and its checks
 * against the input size. SameEntries compares two such vectors entry by entry.
 */
#include "fuzz/ReadoutChecks.h"

#include "fuzz/FuzzCheck.h"

namespace {

// Feeds the input to the reader or scanner piece by piece, then ends it.
template<typename TReader> void FeedInPieces(TReader& reader, TBytes input, std::size_t pieceSize)
{
    // Each piece is pieceSize long except the last, which takes the rest: 10 bytes in pieces of 4
    // go as 4, 4 and 2. An empty input feeds nothing and only finishes.
    for (std::size_t at = 0; at < input.size(); at += pieceSize)
        reader.Feed(input.subspan(at, std::min(pieceSize, input.size() - at)));
    reader.Finish();
}

} // namespace

std::vector<TReadoutEntry> ReadInPieces(TBytes input, std::size_t pieceSize, const TReadoutOptions& options)
{
    std::vector<TReadoutEntry> entries;
    TReadoutReader reader(options, [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    FeedInPieces(reader, input, pieceSize);
    return entries;
}

std::vector<TReadoutEntry> ScanInPieces(
    std::vector<std::unique_ptr<TBinaryFormat>> formats, TBytes input, std::size_t pieceSize)
{
    std::vector<TReadoutEntry> entries;
    TBinaryScanner scanner(
        std::move(formats), [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    FeedInPieces(scanner, input, pieceSize);
    return entries;
}

std::size_t PieceSize(TBytes input)
{
    // The result ranges from 1 to 64. A first byte of 130 gives 1 + 130 % 64 = 3, and an empty
    // input is fed in pieces of 1.
    return input.empty() ? 1 : 1 + input[0] % 64;
}

void CheckEntries(const std::vector<TReadoutEntry>& entries, std::size_t inputSize)
{
    for (const TReadoutEntry& entry : entries) {
        const QString detail = QString::fromStdString(entry.Text);
        FuzzRequire(entry.Offset + entry.Length <= inputSize, "an entry lies inside the input", detail);
        for (const TProblem& problem : entry.Problems)
            FuzzRequire(problem.Offset <= inputSize, "a problem lies inside the input",
                QString::fromStdString(problem.Message));
        for (const TCheck& check : entry.Checks)
            FuzzRequire(check.Holds == (check.Written == check.Computed)
                    || (check.Holds && !check.Variant.empty())
                    || (!check.Holds && check.Variant.starts_with("with CR LF")),
                "a check holds when its sums agree or a named variant makes it hold", detail);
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
