/*
 * Opens an .xls workbook. ReadWorkbook takes the workbook stream out of the compound file.
 * ReadGlobals walks the global records up to their EOF to get the BIFF version, the code page, the
 * sheet list and the shared strings. Each BOUNDSHEET entry of worksheet type becomes a
 * TXlsWorkSheet, which refers to the single TXlsSource the workbook owns and reads its cells
 * through ReadXlsSheet. Errors inside the globals gain a prefix naming them, and every failure
 * while opening becomes a WorkbookError naming the file.
 */
#include "excel/XlsWorkbook.h"

#include "excel/BiffRecords.h"
#include "excel/CachedWorkSheet.h"
#include "excel/CompoundFile.h"
#include "excel/WorkbookError.h"
#include "excel/XlsSheetReader.h"

#include <string>

namespace {

constexpr std::uint16_t Biff8Version = 0x0600;
constexpr std::uint16_t Biff5Version = 0x0500; // also BIFF 7
constexpr std::uint8_t WorksheetType = 0x00; // of a BOUNDSHEET record
// The fewest bytes a shared string takes: its character count and its flags.
constexpr std::uint64_t SmallestSharedString = 3;

struct TSheetEntry
{
    std::string Name;
    std::uint32_t Offset;
    std::uint8_t Type;
};

} // namespace

// What the worksheets of a workbook read from.
struct TXlsSource
{
    std::string FileName;
    TWorkbookLimits Limits;
    // The workbook stream, into which each sheet's offset points.
    std::string Stream;
    // Set from the BOF record and, for BIFF 5/7, from the CODEPAGE record, before any sheet is
    // read.
    TXlsFormat Format;
    // Stays empty unless the globals hold an SST record; LABELSST cells index into it.
    std::vector<TSharedText> SharedStrings;
};

namespace {

TXlsFormat ReadBof(const TBiffRecord& record)
{
    if (record.Id != briBof)
        throw BiffRecordError(record, "the workbook stream does not begin with a BOF record");
    TBiffReader reader(record);
    const std::uint16_t version = reader.U16();
    if (version == Biff8Version)
        return TXlsFormat {true, {}};
    if (version == Biff5Version)
        return TXlsFormat {false, {}};
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    // An unsupported version is named by four hex digits; for example, 0x0400 gives "0400".
    for (int shift = 12; shift >= 0; shift -= 4)
        hex += digits[(version >> shift) & 0xF];
    throw BiffRecordError(
        record, "the BIFF version 0x" + hex + " is not supported (only that of Excel 5.0 and later)");
}

std::vector<TSharedText> ReadSharedStrings(std::vector<TBiffRecord> records, std::int64_t maxStrings)
{
    TBiffReader reader(std::move(records));
    reader.U32(); // the number of references to the strings
    const std::uint32_t count = reader.U32();
    // count comes from the file and is checked before room is reserved for it.
    if (count > maxStrings)
        throw reader.Error("the shared string table claims " + std::to_string(count) + " strings, more than "
            + std::to_string(maxStrings));
    // Example: 1000 strings need at least 3000 bytes, so a table claiming them in fewer bytes is
    // refused before any memory is reserved.
    if (std::uint64_t {count} * SmallestSharedString > reader.BytesLeft())
        throw reader.Error("the shared string table claims " + std::to_string(count)
            + " strings, more than its " + std::to_string(reader.BytesLeft()) + " bytes hold");
    std::vector<TSharedText> strings;
    strings.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        strings.push_back(std::make_shared<const std::string>(reader.Biff8String(2)));
    return strings;
}

TSheetEntry ReadBoundSheet(const TBiffRecord& record, const TXlsFormat& format)
{
    TBiffReader reader(record);
    const std::uint32_t offset = reader.U32();
    reader.U8(); // hidden or visible: both are read
    const std::uint8_t type = reader.U8();
    std::string name = format.Biff8 ? reader.Biff8String(1) : reader.Biff5String(1, format.CodePage);
    return TSheetEntry {std::move(name), offset, type};
}

struct TGlobals
{
    std::vector<TSheetEntry> Sheets;
    bool Encrypted = false;
};

// The records of the workbook globals, from the first BOF record to its EOF record.
TGlobals ReadGlobals(TXlsSource& source)
{
    TBiffRecordWalk walk(source.Stream, 0);
    TBiffRecord record;
    if (!walk.Next(record))
        throw Exception("the workbook stream is empty");
    // The format is set first because BOUNDSHEET names are read according to it.
    source.Format = ReadBof(record);
    TGlobals globals;
    while (walk.Next(record) && record.Id != briEof) {
        switch (record.Id) {
        case briFilePass:
            // The walk stops at a FILEPASS record; ReadWorkbook then refuses the workbook,
            // ignoring any sheets gathered so far.
            globals.Encrypted = true;
            return globals;
        case briCodePage:
            // BIFF 8 stores its text as UTF-16 whatever the code page says.
            if (!source.Format.Biff8)
                source.Format.CodePage = TBiffCodePage(TBiffReader(record).U16());
            break;
        case briBoundSheet:
            globals.Sheets.push_back(ReadBoundSheet(record, source.Format));
            break;
        case briSst: {
            std::vector<TBiffRecord> records {record};
            // The table may continue in CONTINUE records directly after the SST record. These are
            // gathered so that one reader reads the strings across all of them.
            while (walk.NextId() == briContinue && walk.Next(record))
                records.push_back(record);
            source.SharedStrings = ReadSharedStrings(std::move(records), source.Limits.MaxSharedStrings);
            break;
        }
        default:
            break;
        }
    }
    return globals;
}

class TXlsWorkSheet final : public TCachedWorkSheet
{
public:
    TXlsWorkSheet(const TXlsSource& source, const TSheetEntry& entry)
        : TCachedWorkSheet(source.FileName, entry.Name)
        , FSource(source)
        , FOffset(entry.Offset)
    { }

private:
    TRangeValue ReadUsedRange() const override
    {
        return ReadXlsSheet(
            FSource.Stream, FOffset, FSource.Format, FSource.SharedStrings, FSource.Limits.MaxCellsPerSheet);
    }

    // Refers to the TXlsSource that TXlsWorkbook owns through a unique_ptr, so its address stays
    // fixed. The workbook's sheet list is declared after that pointer and is therefore destroyed
    // first.
    const TXlsSource& FSource;
    std::uint32_t FOffset;
};

void ReadWorkbook(TXlsSource& source, const std::string& content, TWorkSheetList& sheets)
{
    source.Stream = ReadWorkbookStream(content);
    TGlobals globals;
    try {
        globals = ReadGlobals(source);
    } catch (const Exception& e) {
        // Once ReadWorkbookPart adds the file name, the message reads, for example, Cannot read
        // workbook "a.xls": the workbook globals: followed by the problem.
        throw Exception("the workbook globals: " + e.Message());
    }
    if (globals.Encrypted)
        throw Exception("the workbook is protected by a password");
    for (const TSheetEntry& entry : globals.Sheets) {
        if (entry.Type == WorksheetType)
            sheets.Add(std::make_unique<TXlsWorkSheet>(source, entry));
    }
    // A workbook whose sheets are all of other types is refused.
    if (sheets.Count() == 0)
        throw Exception("it holds no worksheet");
}

} // namespace

TXlsWorkbook::TXlsWorkbook(
    const std::string& fileName, const std::string& content, const TWorkbookLimits& limits)
    : FSource(std::make_unique<TXlsSource>(TXlsSource {fileName, limits, {}, {}, {}}))
{
    ReadWorkbookPart(fileName, [&] { ReadWorkbook(*FSource, content, FSheets); });
}

// Defined here, where TXlsSource is a complete type, as destroying the unique_ptr requires.
TXlsWorkbook::~TXlsWorkbook() = default;

TWorkSheets& TXlsWorkbook::Worksheets()
{
    return FSheets;
}
