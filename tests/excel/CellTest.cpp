/*
 * Checks the cell and range values of the workbook reader: the text each kind of cell turns into,
 * which cells count as empty, and how a range value stores, finds, lists and crops its cells.
 * Range positions count from row 1 and column 1, and a read outside the range or at a position
 * never set gives an empty cell. The row tests compare whole-row reads with cell-by-cell reads, so
 * both paths must keep giving the same texts.
 */
#include "excel/Workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One row of the text table: a cell and the exact text ToText must give for it.
struct TextCase
{
    TCell Cell;
    std::string Expected;
};

class ExcelCellTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(ExcelCellTextTest, ConvertsToText)
{
    EXPECT_EQ(GetParam().Cell.ToText(), GetParam().Expected);
}

// Integral numbers are written in full, never with an exponent: 1e20 gives a 1 and twenty zeros,
// and -1e300 gives a minus, a 1 and 300 zeros. 2^70 is exactly 1180591620717411303424, but the
// expected text keeps only the shortest digits that read back as the same double and pads them
// with zeros. Negative zero loses its sign. A small fraction such as 1e-7 is written in scientific
// form with a two-digit exponent.
INSTANTIATE_TEST_SUITE_P(Values, ExcelCellTextTest,
    testing::Values(TextCase {TCell(), ""}, TextCase {TCell::Number(42), "42"},
        TextCase {TCell::Number(-7), "-7"}, TextCase {TCell::Number(0), "0"},
        TextCase {TCell::Number(-0.0), "0"}, TextCase {TCell::Number(1e15), "1000000000000000"},
        TextCase {TCell::Number(123456789012), "123456789012"},
        TextCase {TCell::Number(9007199254740993.0), "9007199254740992"}, // 2^53 + 1 is not a double
        TextCase {TCell::Number(1e20), "100000000000000000000"},
        TextCase {TCell::Number(-1e20), "-100000000000000000000"},
        TextCase {
            TCell::Number(std::ldexp(1.0, 70)), "1180591620717411300000"}, // shortest digits, no exponent
        TextCase {TCell::Number(-1e300), "-1" + std::string(300, '0')},
        TextCase {TCell::Number(std::ldexp(1.0, 53) + 2), "9007199254740994"},
        TextCase {TCell::Number(1.5), "1.5"}, TextCase {TCell::Number(0.1), "0.1"},
        TextCase {TCell::Number(-2.25), "-2.25"}, TextCase {TCell::Number(1.0 / 3), "0.3333333333333333"},
        TextCase {TCell::Number(45366.520833333336), "45366.520833333336"},
        TextCase {TCell::Number(1e-7), "1e-07"}, TextCase {TCell::Text(std::string("Grüße €")), "Grüße €"},
        TextCase {TCell::Text(std::string(" ")), " "}, TextCase {TCell::Boolean(true), "TRUE"},
        TextCase {TCell::Boolean(false), "FALSE"}, TextCase {TCell::Error(std::string("#N/A")), "#N/A"}));

// Only the default-constructed cell is empty; an empty text, a zero and FALSE are values.
TEST(ExcelCellTest, OnlyTheDefaultCellIsEmpty)
{
    EXPECT_TRUE(TCell().IsEmpty());
    EXPECT_FALSE(TCell::Text(std::string()).IsEmpty());
    EXPECT_FALSE(TCell::Number(0).IsEmpty());
    EXPECT_FALSE(TCell::Boolean(false).IsEmpty());
}

// A range is an array as soon as it has more than one row or more than one column; 1 by 1 is a
// single value.
TEST(ExcelRangeValueTest, SingleCellIsNoArray)
{
    EXPECT_FALSE(TRangeValue(1, 1).IsArray());
    EXPECT_TRUE(TRangeValue(1, 2).IsArray());
    EXPECT_TRUE(TRangeValue(2, 1).IsArray());
}

TEST(ExcelRangeValueTest, HugeMostlyEmptyRangeStaysSparse)
{
    // A range the size of a whole .xlsx sheet with only two cells set must still answer reads and
    // list only those two rows.
    TRangeValue range(1'048'576, 16'384);
    range.SetCell(1'048'576, 16'384, TCell::Text(std::string("corner")));
    range.SetCell(1, 1, TCell::Number(1));
    EXPECT_TRUE(range.IsArray());
    EXPECT_EQ(range.Cell(1'048'576, 16'384).ToText(), std::string("corner"));
    EXPECT_TRUE(range.Cell(500'000, 8'000).IsEmpty());
    // Rows come back ascending, whatever order SetCell was called in.
    EXPECT_EQ(range.RowsWithValues(), (std::vector<int> {1, 1'048'576}));
}

TEST(ExcelRangeValueTest, CellsOutsideTheRangeAreEmpty)
{
    TRangeValue range(2, 2);
    range.SetCell(2, 2, TCell::Number(4));
    // Row 0, negative positions and positions past the last row or column all read as empty rather
    // than failing.
    EXPECT_TRUE(range.Cell(0, 1).IsEmpty());
    EXPECT_TRUE(range.Cell(3, 2).IsEmpty());
    EXPECT_TRUE(range.Cell(2, 3).IsEmpty());
    EXPECT_TRUE(range.Cell(-1, -1).IsEmpty());
}

TEST(ExcelRangeValueTest, CellsStoredOutOfOrderAreFoundAndTheLastStoreWins)
{
    TRangeValue range(3, 3);
    range.SetCell(3, 1, TCell::Text(std::string("c")));
    range.SetCell(1, 2, TCell::Text(std::string("first")));
    range.SetCell(2, 3, TCell::Text(std::string("b")));
    // A second store at the same position replaces the first, so the reads below must return
    // "second".
    range.SetCell(1, 2, TCell::Text(std::string("second")));
    EXPECT_EQ(range.Cell(1, 2).ToText(), std::string("second"));
    EXPECT_EQ(range.Cell(2, 3).ToText(), std::string("b"));
    EXPECT_EQ(range.Cell(3, 1).ToText(), std::string("c"));
    // Row 1 is listed once although two stores went to it.
    EXPECT_EQ(range.RowsWithValues(), (std::vector<int> {1, 2, 3}));
    // The read below must see this value, whatever the range did with its cells during the reads
    // above.
    range.SetCell(1, 2, TCell::Text(std::string("third"))); // after the first read
    EXPECT_EQ(range.Cell(1, 2).ToText(), std::string("third"));
}

// A row read whole gives every column asked for, with the gaps, the duplicates and the cells of
// the neighbouring rows where a cell-by-cell read would put them.
TEST(ExcelRangeValueTest, RowTextsAgreeWithTheCellsOfTheRow)
{
    TRangeValue range(3, 5);
    range.SetCell(2, 4, TCell::Number(4));
    range.SetCell(1, 5, TCell::Text(std::string("row above")));
    range.SetCell(2, 2, TCell::Text(std::string("first")));
    range.SetCell(3, 1, TCell::Text(std::string("row below")));
    range.SetCell(2, 2, TCell::Text(std::string("second")));
    // Rows 1 and 3 are checked as well as row 2, so a cell of a neighbouring row must never show
    // up in a row read.
    for (int row = 1; row <= 3; ++row) {
        std::vector<std::string> byCell;
        for (int column = 1; column <= 4; ++column)
            byCell.push_back(range.Cell(row, column).ToText());
        EXPECT_EQ(range.RowTexts(row, 4), byCell) << "row " << row;
    }
    // With all five columns asked for, column 5 of row 2 is empty although row 1 holds text there,
    // and column 2 gives the later of its two stores.
    EXPECT_EQ(range.RowTexts(2, 5), (std::vector<std::string> {"", "second", "", "4", ""}));
    // Row 4 lies beyond the range, yet the read still gives one empty text for each column asked
    // for.
    EXPECT_EQ(range.RowTexts(4, 2), (std::vector<std::string> {"", ""}));
}

TEST(ExcelRangeValueTest, CropMovesTheOriginAndDropsCellsOutside)
{
    TRangeValue range(10, 10);
    range.SetCell(1, 1, TCell::Text(std::string("outside")));
    range.SetCell(3, 3, TCell::Text(std::string("top left")));
    range.SetCell(6, 5, TCell::Text(std::string("bottom right")));
    range.SetCell(6, 6, TCell::Text(std::string("outside too")));
    // Crop(3, 3, 4, 3) keeps rows 3 to 6 and columns 3 to 5 and renumbers them from 1: (3,3)
    // becomes (1,1) and (6,5) becomes (4,3), while (1,1) and (6,6) fall outside and are dropped.
    range.Crop(3, 3, 4, 3);
    EXPECT_EQ(range.RowCount(), 4);
    EXPECT_EQ(range.ColumnCount(), 3);
    EXPECT_EQ(range.Cell(1, 1).ToText(), std::string("top left"));
    EXPECT_EQ(range.Cell(4, 3).ToText(), std::string("bottom right"));
    // After the crop, only new rows 1 and 4 hold cells.
    EXPECT_EQ(range.RowsWithValues(), (std::vector<int> {1, 4}));
}

} // namespace
