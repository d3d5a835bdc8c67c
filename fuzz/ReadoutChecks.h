#pragma once

#include "readout/Entry.h"
#include "readout/ReadoutReader.h"

#include <memory>
#include <vector>

// What the fuzz targets of readouts share.

// The entries the reader of any readout gives for the input, fed in pieces of the given size.
std::vector<TReadoutEntry> ReadInPieces(TBytes input, std::size_t pieceSize, const TReadoutOptions& options);

// The entries binary formats give for the input, fed to a scanner of them in pieces of the given size.
std::vector<TReadoutEntry> ScanInPieces(
    std::vector<std::unique_ptr<TBinaryFormat>> formats, TBytes input, std::size_t pieceSize);

// The size of the pieces an input chooses to be fed in: data from a port arrives in any pieces.
std::size_t PieceSize(TBytes input);

// What every reader of readouts must give for any input, checked by the fuzz targets: every entry
// and problem lies inside the input, and a check holds exactly when its sums agree or a variant
// it names made it hold.
void CheckEntries(const std::vector<TReadoutEntry>& entries, std::size_t inputSize);

// Whether two readings gave the same entries: the same texts, places, codes, values, checks and
// problems.
bool SameEntries(const std::vector<TReadoutEntry>& one, const std::vector<TReadoutEntry>& other);
