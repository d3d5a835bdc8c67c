/*
 * Turns one worksheet substream of a BIFF workbook stream into a TRangeValue. ReadXlsSheet builds
 * a TSheetReader, whose Read walks the records from the substream's BOF to its matching EOF and
 * passes each top-level record to Record. Each cell record yields a position and a TCell for
 * Store. Store counts the cells against the limit, widens the bounds of the cells seen and keeps
 * each cell at its sheet position. A FORMULA with a text result leaves its position pending until
 * the STRING record that follows it. At the end the stored cells are cropped to the used range,
 * using those bounds and the DIMENSIONS record.
 */
#include "excel/XlsSheetReader.h"

#include "excel/CellReference.h"
#include "excel/Limits.h"
#include "excel/UsedRange.h"

#include <bit>
#include <cmath>
#include <optional>

namespace {

// The text of an error cell by its code.
std::optional<std::string> ErrorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    case 0x2B:
        return "#GETTING_DATA";
    default:
        return std::nullopt;
    }
}

// The number an RK value stands for: a 30-bit integer or the high 30 bits of a double,
// divided by 100 when its lowest bit says so.
double RkValue(std::uint32_t rk)
{
    // Example: rk 402 has bit 1 set, so it is the integer 402 >> 2 = 100; rk 403 also has bit 0
    // set and gives 100 / 100 = 1. The shift works on a signed value, so negative integers keep
    // their sign. Without bit 1, the masked 32 bits become the high half of the double's bits.
    const double value = (rk & 0x02)
        ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
        : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32);
    return (rk & 0x01) ? value / 100 : value;
}

// The cached result of a FORMULA record marks a non-number by 0xFFFF in its last two bytes;
// its first byte then tells the kind.
enum TFormulaResult : std::uint8_t { frString = 0, frBoolean = 1, frError = 2, frEmpty = 3 };

class TSheetReader
{
public:
    TSheetReader(const std::string& stream, const TXlsFormat& format,
        const std::vector<TSharedText>& sharedStrings, std::int64_t maxCells)
        : FStream(stream)
        , FFormat(format)
        , FSharedStrings(sharedStrings)
        , FMaxCells(maxCells)
    { }

    TRangeValue Read(std::uint32_t offset);

private:
    void Record(const TBiffRecord& record);
    void Dimensions(TBiffReader& reader);
    void MulRk(const TBiffRecord& record);
    void Formula(TBiffReader& reader, TCellPosition position);
    TCellPosition Position(TBiffReader& reader);
    std::string String(TBiffReader& reader) const;
    TCell Number(TBiffReader& reader, double value) const;
    TCell BoolErr(TBiffReader& reader, std::uint8_t value, std::uint8_t isError) const;
    void Store(TBiffReader& reader, TCellPosition position, TCell cell);

    const std::string& FStream;
    const TXlsFormat& FFormat;
    const std::vector<TSharedText>& FSharedStrings;
    const std::int64_t FMaxCells;
    // The cells at their sheet positions, cropped to the used range at the end.
    TRangeValue FCells {ExcelLimits::MaxSheetRows, ExcelLimits::MaxSheetColumns};
    // Counts every stored cell against FMaxCells, including a second value stored at a position
    // that already holds one.
    std::int64_t FCellCount = 0;
    // The smallest area holding every stored cell; it stays empty until the first cell is stored.
    std::optional<TCellArea> FBounds;
    // The last row and column the DIMENSIONS record declares, if it declares any cell.
    std::optional<TCellPosition> FDeclaredLast;
    // A FORMULA record whose text result follows in a STRING record.
    std::optional<TCellPosition> FPendingString;
};

TRangeValue TSheetReader::Read(std::uint32_t offset)
{
    TBiffRecordWalk walk(FStream, offset);
    TBiffRecord record;
    if (!walk.Next(record) || record.Id != briBof)
        throw Exception(
            "its substream at byte " + std::to_string(offset) + " does not begin with a BOF record");
    // Embedded substreams (charts) lie between BOF and EOF records of their own.
    int depth = 1;
    // depth counts the open BOF records: a nested BOF raises it and each EOF lowers it. Only
    // records at depth 1 belong to the worksheet, and a stream that ends early simply ends the
    // walk.
    while (depth > 0 && walk.Next(record)) {
        if (record.Id == briBof)
            ++depth;
        else if (record.Id == briEof)
            --depth;
        else if (depth == 1)
            Record(record);
    }
    // A sheet with no stored cell gives a one-cell range whose single cell is empty.
    if (!FBounds)
        return TRangeValue(1, 1);
    // The used range starts at the first cell holding a value and ends where the sheet's
    // dimensions end, unless a cell lies beyond them.
    const std::optional<TCellArea> declared
        = FDeclaredLast ? std::optional<TCellArea>(TCellArea {FBounds->First, *FDeclaredLast}) : std::nullopt;
    // The declared area starts at the first stored cell, because Dimensions keeps only the last
    // row and column of the DIMENSIONS record.
    return CroppedToUsedRange(std::move(FCells), *FBounds, declared);
}

void TSheetReader::Record(const TBiffRecord& record)
{
    TBiffReader reader(record);
    // A STRING record belongs only to the FORMULA directly before it. Any other record in between
    // drops the pending position, so a later STRING record is ignored.
    if (record.Id != briString && record.Id != briFormula)
        FPendingString.reset();
    switch (record.Id) {
    case briDimensions:
        Dimensions(reader);
        break;
    case briNumber: {
        const TCellPosition position = Position(reader);
        Store(reader, position, Number(reader, reader.Double()));
        break;
    }
    case briRk: {
        const TCellPosition position = Position(reader);
        Store(reader, position, Number(reader, RkValue(reader.U32())));
        break;
    }
    case briMulRk:
        MulRk(record);
        break;
    case briLabelSst: {
        const TCellPosition position = Position(reader);
        const std::uint32_t index = reader.U32();
        // The index comes from the file, so it is checked against the size of the table before it
        // is used.
        if (index >= FSharedStrings.size())
            throw reader.Error("there is no shared string " + std::to_string(index) + " (the table holds "
                + std::to_string(FSharedStrings.size()) + ")");
        Store(reader, position, TCell::Text(FSharedStrings[index]));
        break;
    }
    case briLabel:
    case briRString: {
        const TCellPosition position = Position(reader);
        Store(reader, position, TCell::Text(String(reader)));
        break;
    }
    case briBoolErr: {
        const TCellPosition position = Position(reader);
        const std::uint8_t value = reader.U8();
        const std::uint8_t isError = reader.U8();
        Store(reader, position, BoolErr(reader, value, isError));
        break;
    }
    case briFormula:
        Formula(reader, Position(reader));
        break;
    case briString:
        // A STRING record with no pending FORMULA is skipped.
        if (FPendingString) {
            const TCellPosition position = *FPendingString;
            FPendingString.reset();
            Store(reader, position, TCell::Text(String(reader)));
        }
        break;
    default:
        break;
    }
}

void TSheetReader::Dimensions(TBiffReader& reader)
{
    // BIFF 8 stores the rows as 32-bit values and BIFF 5/7 as 16-bit ones. The first row and the
    // first column are read only to get past them.
    std::uint32_t lastRowAfter = 0;
    if (FFormat.Biff8) {
        reader.U32();
        lastRowAfter = reader.U32();
    } else {
        reader.U16();
        lastRowAfter = reader.U16();
    }
    reader.U16();
    const std::uint16_t lastColumnAfter = reader.U16();
    // A value of 0 in either field means the record declares no cell; this also undoes what an
    // earlier DIMENSIONS record declared.
    if (lastRowAfter == 0 || lastColumnAfter == 0) {
        FDeclaredLast.reset();
        return;
    }
    // The values are taken as the 1-based last row and last column and clamped to the sheet's
    // limits; for example, a row value of 10 declares rows up to 10.
    FDeclaredLast
        = TCellPosition {static_cast<int>(std::min<std::uint32_t>(lastRowAfter, ExcelLimits::MaxSheetRows)),
            std::min<int>(lastColumnAfter, ExcelLimits::MaxSheetColumns)};
}

// A row, a first column, then six bytes for each cell (an XF index and an RK value), then
// the last column.
void TSheetReader::MulRk(const TBiffRecord& record)
{
    TBiffReader reader(record);
    // Position reads the row, the first column and also the first cell's XF index, so the cells
    // themselves are read by a second reader that starts just after the row and the first column.
    const TCellPosition first = Position(reader);
    const auto bodySize = static_cast<std::int64_t>(record.Body.size());
    // Example: a body of 18 bytes holds (18 - 6) / 6 = 2 cells. The smallest accepted body is 12
    // bytes, one cell. A body of 16 bytes is refused because 10 is not a multiple of 6.
    const std::int64_t cells = (bodySize - 6) / 6;
    if (bodySize < 12 || (bodySize - 6) % 6 != 0)
        throw reader.Error("its length " + std::to_string(bodySize) + " does not hold whole cells");
    TBiffReader values(record);
    values.Skip(4);
    for (std::int64_t i = 0; i < cells; ++i) {
        values.U16(); // the XF index
        const TCellPosition position {first.Row, first.Column + static_cast<int>(i)};
        // Position checks only the first column, so each later column is checked here against the
        // sheet's limit.
        if (position.Column > ExcelLimits::MaxSheetColumns)
            throw reader.Error("its cells go beyond column " + std::to_string(ExcelLimits::MaxSheetColumns));
        Store(values, position, Number(values, RkValue(values.U32())));
    }
}

void TSheetReader::Formula(TBiffReader& reader, TCellPosition position)
{
    const double number = reader.Double();
    const auto bytes = std::bit_cast<std::uint64_t>(number);
    // The result is a number unless its top 16 bits are all set. In that case the lowest byte
    // gives the kind and the third byte gives the boolean or error value.
    if ((bytes >> 48) != 0xFFFF) {
        Store(reader, position, Number(reader, number));
        return;
    }
    const auto kind = static_cast<std::uint8_t>(bytes & 0xFF);
    const auto value = static_cast<std::uint8_t>((bytes >> 16) & 0xFF);
    switch (kind) {
    case frString:
        // The text arrives in the STRING record that follows; Record stores it at this position.
        FPendingString = position;
        break;
    case frBoolean:
        Store(reader, position, BoolErr(reader, value, 0));
        break;
    case frError:
        Store(reader, position, BoolErr(reader, value, 1));
        break;
    case frEmpty:
        break;
    default:
        throw reader.Error("a formula has a result of the unknown kind " + std::to_string(kind));
    }
}

TCellPosition TSheetReader::Position(TBiffReader& reader)
{
    const std::uint16_t row = reader.U16();
    const std::uint16_t column = reader.U16();
    reader.U16(); // the XF index: dates keep the serial numbers they store
    // The column is still 0-based here, so a value equal to MaxSheetColumns already lies beyond
    // the sheet. The row and column are returned 1-based.
    if (column >= ExcelLimits::MaxSheetColumns)
        throw reader.Error("a cell lies in column " + std::to_string(column + 1) + ", beyond the "
            + std::to_string(ExcelLimits::MaxSheetColumns) + " columns of a sheet");
    return TCellPosition {row + 1, column + 1};
}

std::string TSheetReader::String(TBiffReader& reader) const
{
    return FFormat.Biff8 ? reader.Biff8String(2) : reader.Biff5String(2, FFormat.CodePage);
}

TCell TSheetReader::Number(TBiffReader& reader, double value) const
{
    // Infinities and NaNs are refused with an error naming the record, so every stored number is
    // finite.
    if (!std::isfinite(value))
        throw reader.Error("a cell holds a number that is not finite");
    return TCell::Number(value);
}

TCell TSheetReader::BoolErr(TBiffReader& reader, std::uint8_t value, std::uint8_t isError) const
{
    if (!isError)
        return TCell::Boolean(value != 0);
    if (const std::optional<std::string> text = ErrorText(value))
        return TCell::Error(*text);
    // An unknown code is shown as two lowercase hex digits; for example, 0x3C becomes "0x3c".
    constexpr char digits[] = "0123456789abcdef";
    throw reader.Error(
        std::string("a cell holds the unknown error code 0x") + digits[value >> 4] + digits[value & 0xF]);
}

void TSheetReader::Store(TBiffReader& reader, TCellPosition position, TCell cell)
{
    // An empty cell is neither counted nor stored.
    if (cell.IsEmpty())
        return;
    // The count is checked before the cell is stored, so reading stops at the first cell beyond
    // the limit.
    if (++FCellCount > FMaxCells)
        throw reader.Error("more than " + std::to_string(FMaxCells) + " cells hold values");
    // The first stored cell sets the bounds; each later one widens them one coordinate at a time.
    if (!FBounds) {
        FBounds = TCellArea {position, position};
    } else {
        FBounds->First.Row = std::min(FBounds->First.Row, position.Row);
        FBounds->First.Column = std::min(FBounds->First.Column, position.Column);
        FBounds->Last.Row = std::max(FBounds->Last.Row, position.Row);
        FBounds->Last.Column = std::max(FBounds->Last.Column, position.Column);
    }
    FCells.SetCell(position.Row, position.Column, std::move(cell));
}

} // namespace

TRangeValue ReadXlsSheet(const std::string& stream, std::uint32_t offset, const TXlsFormat& format,
    const std::vector<TSharedText>& sharedStrings, std::int64_t maxCells)
{
    // Each call reads with a fresh reader, so nothing carries over from one sheet to the next.
    return TSheetReader(stream, format, sharedStrings, maxCells).Read(offset);
}
