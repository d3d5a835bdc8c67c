#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The operations the workbook import is written against: a worksheet collection with a
// count, worksheets by 1-based index with a name, and a worksheet's used range value as a
// 1-based two-dimensional array of cells that convert to text. Texts are UTF-8.

// A text that many cells may show (an entry of a shared string table), held once.
using TSharedText = std::shared_ptr<const std::string>;

// One cell value as the workbook stores it.
class TCell
{
public:
    struct TError
    {
        TSharedText Text;
    }; // an error cell, e.g. "#N/A"

    TCell() = default;
    static TCell Number(double value) { return TCell(TValue(value)); }
    static TCell Text(std::string text) { return Text(std::make_shared<const std::string>(std::move(text))); }
    static TCell Text(TSharedText text) { return TCell(TValue(std::move(text))); }
    static TCell Boolean(bool value) { return TCell(TValue(value)); }
    static TCell Error(std::string text)
    {
        return TCell(TValue(TError {std::make_shared<const std::string>(std::move(text))}));
    }

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(FValue); }

    // Empty cell: empty text; number: its NumberText (integral: decimal without a decimal part;
    // other: the shortest text that reads back to the same value); text: unchanged; boolean:
    // TRUE or FALSE; error: its error text.
    std::string ToText() const;
    // Calls visit(std::string_view) with the same text, without copying a text the cell holds.
    template<class TVisit> void VisitText(TVisit&& visit) const
    {
        if (const TSharedText* text = std::get_if<TSharedText>(&FValue))
            visit(std::string_view(**text));
        else if (const TError* error = std::get_if<TError>(&FValue))
            visit(std::string_view(*error->Text));
        else
            visit(std::string_view(ToText()));
    }

private:
    using TValue = std::variant<std::monostate, double, TSharedText, bool, TError>;
    explicit TCell(TValue value)
        : FValue(std::move(value))
    { }

    TValue FValue;
};

// The value of a worksheet's used range. Row 1 and column 1 are the used range's first row
// and column, wherever the range starts on the sheet. Cells are stored sparsely, so a large
// but mostly empty range costs memory only for the cells that hold values.
class TRangeValue
{
public:
    TRangeValue() = default;
    TRangeValue(int rowCount, int columnCount);

    int RowCount() const { return FRowCount; }
    int ColumnCount() const { return FColumnCount; }
    // A used range of one cell is a single value, not an array.
    bool IsArray() const { return FRowCount * static_cast<std::int64_t>(FColumnCount) > 1; }

    // Rows and columns count from 1; a cell outside the range or without a value is empty.
    const TCell& Cell(int row, int column) const;
    // The texts of columns 1..columnCount of a row, empty where a cell has no value: the row
    // found once, its cells read in order (what a reader of whole rows wants).
    std::vector<std::string> RowTexts(int row, int columnCount) const;
    // The same texts handed to visit(std::string_view) one after the other, none copied.
    template<class TVisit> void ForEachRowText(int row, int columnCount, TVisit&& visit) const
    {
        auto it = FirstCellFrom(row, 1);
        for (int column = 1; column <= columnCount; ++column) {
            if (it != FCells.cend() && it->Row == row && it->Column == column)
                (it++)->Value.VisitText(visit);
            else
                visit(std::string_view());
        }
    }
    // The rows that hold at least one non-empty cell, ascending.
    std::vector<int> RowsWithValues() const;

    // Stores a non-empty cell inside the range (row and column from 1); the last store wins.
    void SetCell(int row, int column, TCell cell);
    // Makes room for that many stored cells in one go.
    void Reserve(std::int64_t cellCount);
    // Narrows the range to the rowCount x columnCount cells starting at (firstRow, firstColumn),
    // which becomes cell (1, 1); stored cells outside that area are dropped. Lets a reader
    // store cells at their sheet positions and decide on the used range afterwards.
    void Crop(int firstRow, int firstColumn, int rowCount, int columnCount);

private:
    struct TStoredCell
    {
        int Row;
        int Column;
        TCell Value;
    };
    void SortCells() const;
    // The first stored cell at or after (row, column) in row order.
    std::vector<TStoredCell>::const_iterator FirstCellFrom(int row, int column) const;

    int FRowCount = 0;
    int FColumnCount = 0;
    // Kept in the order stored, and sorted by (row, column) on the first read when that order
    // was not already row by row.
    mutable std::vector<TStoredCell> FCells;
    mutable bool FSorted = true;
};

class TWorkSheet
{
public:
    virtual ~TWorkSheet() = default;
    virtual std::string Name() const = 0;
    // The value of the used range; read from the file on first use and kept.
    virtual const TRangeValue& UsedRangeValue() = 0;
};

class TWorkSheets
{
public:
    virtual ~TWorkSheets() = default;
    virtual int Count() const = 0;
    virtual TWorkSheet& Item(int index) = 0; // 1-based
};
