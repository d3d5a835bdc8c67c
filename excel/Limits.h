#pragma once

#include <cstdint>

// Bounds that keep an untrusted workbook file from exhausting memory or time.
namespace ExcelLimits {

// Largest workbook file that is read into memory.
inline constexpr std::int64_t MaxFileBytes = std::int64_t {1} << 30;

// Total decompressed size of all .xlsx entries read from one workbook.
inline constexpr std::int64_t MaxTotalDecompressedBytes = std::int64_t {1} << 30;
// An entry may decompress to at most this many times its compressed size...
inline constexpr std::int64_t MaxCompressionRatio = 200;
// ...once it is larger than this; smaller entries are never suspicious.
inline constexpr std::int64_t CompressionRatioFloorBytes = std::int64_t {8} << 20;

// Deepest element nesting accepted in an XML part.
inline constexpr int MaxXmlDepth = 128;
// XML parts are handed to the parser in pieces of about this many nodes (elements and
// attributes)...
inline constexpr std::int64_t XmlPieceNodes = 16'384;
// ...and no single parse may hold more than this many (one very large row or string item).
inline constexpr std::int64_t MaxXmlNodesPerParse = 4'000'000;

// The sheet size of the .xlsx format (the .xls format's is smaller).
inline constexpr int MaxSheetRows = 1'048'576;
inline constexpr int MaxSheetColumns = 16'384;

// Cells holding a value in one worksheet, and entries of the shared string table (both formats).
inline constexpr std::int64_t MaxCellsPerSheet = 20'000'000;
inline constexpr std::int64_t MaxSharedStrings = 10'000'000;

} // namespace ExcelLimits

// Decompression bounds for the entries read from one .xlsx archive.
struct TZipLimits
{
    std::int64_t MaxTotalBytes = ExcelLimits::MaxTotalDecompressedBytes;
    std::int64_t MaxRatio = ExcelLimits::MaxCompressionRatio;
    std::int64_t RatioFloorBytes = ExcelLimits::CompressionRatioFloorBytes;
};

// The bounds one workbook file is read within: those above unless a caller (a test) sets
// others. The sheet size of a format and the XML bounds are fixed.
struct TWorkbookLimits
{
    std::int64_t MaxFileBytes = ExcelLimits::MaxFileBytes;
    std::int64_t MaxCellsPerSheet = ExcelLimits::MaxCellsPerSheet;
    std::int64_t MaxSharedStrings = ExcelLimits::MaxSharedStrings;
    TZipLimits Zip;
};
