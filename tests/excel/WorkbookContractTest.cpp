/*
 * Runs one set of typed tests against both the .xlsx and the .xls reader, so that the two formats
 * give the same names, used ranges and cell text. Each test builds a TSampleWorkbook, and the
 * fixture writes it through the format's Write into a fresh temporary directory and reopens it
 * with OpenWorkbook. The checks then read the file back through TWorkSheets and TRangeValue.
 * Because one expectation runs for TXlsxSample and for TXlsSample, a change that makes one
 * reader's output differ from the other's fails here. Sheet, row and column numbers in the checks
 * count from 1.
 */
#include "SampleWorkbooks.h"
#include "TestFiles.h"
#include "excel/Workbook.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// What every workbook reader gives for the same content, whichever file format holds it.

namespace {

// One instance per format and test; TFormat has to supply Extension and a static Write(path,
// workbook).
template<class TFormat> class ExcelWorkbookContractTest : public testing::Test
{
protected:
    QString Path() const
    {
        // FDir is a new temporary directory for each test, so the file name can stay fixed; the
        // directory and its file go away with the fixture.
        return FDir.filePath(QStringLiteral("sample") + QString::fromLatin1(TFormat::Extension));
    }

    std::unique_ptr<TWorkbook> Open(const TSampleWorkbook& workbook)
    {
        TFormat::Write(Path(), workbook);
        // Reopens what Write just produced at the same path; the limits test writes for itself
        // instead, so that it can pass its own limits.
        return OpenWorkbook(Path());
    }

    QTemporaryDir FDir;
};

using TFormats = testing::Types<TXlsxSample, TXlsSample>;

class TFormatNames
{
public:
    // Names each instantiation after Extension minus its first character, the one the path puts
    // right after "sample".
    template<class TFormat> static std::string GetName(int) { return std::string(TFormat::Extension + 1); }
};

TYPED_TEST_SUITE(ExcelWorkbookContractTest, TFormats, TFormatNames);

TYPED_TEST(ExcelWorkbookContractTest, ListsTheWorksheetsInOrderWithoutChartSheets)
{
    // Four sheets go in, the second a chart sheet; worksheet numbering skips it, so "Electricity
    // (AC)" is item 2 and the UTF-8 name is item 3.
    const std::unique_ptr<TWorkbook> workbook = this->Open({{"Abstract", {{1, 1, 1.0}}},
        {"Chart", {}, TSampleSheet::Chart}, {"Electricity (AC)", {}}, {"W\xc3\xa4rme", {}}});
    TWorkSheets& sheets = workbook->Worksheets();
    ASSERT_EQ(sheets.Count(), 3);
    EXPECT_EQ(sheets.Item(1).Name(), std::string("Abstract"));
    EXPECT_EQ(sheets.Item(2).Name(), std::string("Electricity (AC)"));
    EXPECT_EQ(sheets.Item(3).Name(), std::string("Wärme"));
    // Both sides of the 1-based range fail, and the message gives the count.
    EXPECT_TRUE(RaisesMessage([&] { sheets.Item(0); }, u"There is no worksheet 0 (the workbook has 3)"));
    EXPECT_TRUE(RaisesMessage([&] { sheets.Item(4); }, u"There is no worksheet 4 (the workbook has 3)"));
}

// Each kind of value in a row of its own; the text is what the import sees.
TYPED_TEST(ExcelWorkbookContractTest, EveryKindOfValueReadsAsTheSameText)
{
    // Value takes TSampleCell's own value type, so doubles, strings, booleans, errors and blanks
    // fit one table. The worked texts: -0.0 reads as "0", 1e20 keeps all its digits with no
    // exponent, and the date serial keeps 17 significant digits.
    const struct
    {
        decltype(TSampleCell::Value) Value;
        const char* Text;
    } cases[] = {
        {42.0, "42"},
        {-7.0, "-7"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {1e15, "1000000000000000"},
        {123456789012.0, "123456789012"},
        {1e20, "100000000000000000000"},
        {45366.520833333336, "45366.520833333336"}, // a date and time
        {std::string("Gr\xc3\xbc\xc3\x9f"
                     "e \xe2\x82\xac"),
            "Grüße €"},
        {std::string("1.8.0 <&>"), "1.8.0 <&>"},
        {true, "TRUE"},
        {false, "FALSE"},
        {TSampleError {"#NULL!"}, "#NULL!"},
        {TSampleError {"#DIV/0!"}, "#DIV/0!"},
        {TSampleError {"#VALUE!"}, "#VALUE!"},
        {TSampleError {"#REF!"}, "#REF!"},
        {TSampleError {"#NAME?"}, "#NAME?"},
        {TSampleError {"#NUM!"}, "#NUM!"},
        {TSampleError {"#N/A"}, "#N/A"},
        {TSampleBlank {}, ""},
    };
    TSampleSheet sheet {"Values", {}};
    int row = 0;
    for (const auto& c : cases)
        sheet.Cells.push_back(TSampleCell {++row, 2, c.Value});
    // The loop leaves row at 21, one row per case, so "last" lands in A21 next to the blank in
    // B21; without it the range would end at row 20.
    sheet.Cells.push_back(TSampleCell {row, 1, std::string("last")}); // keeps the blank cell inside the range

    const std::unique_ptr<TWorkbook> workbook = this->Open({sheet});
    const TRangeValue& range = workbook->Worksheets().Item(1).UsedRangeValue();
    // 21 rows, and two columns because "last" sits in column 1.
    ASSERT_EQ(range.RowCount(), row);
    ASSERT_EQ(range.ColumnCount(), 2);
    row = 0;
    for (const auto& c : cases) {
        ++row;
        EXPECT_EQ(range.Cell(row, 2).ToText(), std::string(c.Text)) << "row " << row;
    }
    // row has counted back up to 21, the blank case's row.
    EXPECT_TRUE(range.Cell(row, 2).IsEmpty());
}

TYPED_TEST(ExcelWorkbookContractTest, UsedRangeStartsAtItsFirstCell)
{
    // Cells at C3, D4 (blank) and E6.
    const std::unique_ptr<TWorkbook> workbook = this->Open({{"Offset",
        {{3, 3, std::string("top-left")}, {4, 4, TSampleBlank {}}, {6, 5, std::string("bottom-right")}}}});
    const TRangeValue& range = workbook->Worksheets().Item(1).UsedRangeValue(); // C3:E6
    EXPECT_EQ(range.RowCount(), 4);
    EXPECT_EQ(range.ColumnCount(), 3);
    EXPECT_EQ(range.Cell(1, 1).ToText(), std::string("top-left"));
    EXPECT_TRUE(range.Cell(2, 2).IsEmpty());
    EXPECT_EQ(range.Cell(4, 3).ToText(), std::string("bottom-right"));
    // Row 2 holds only the blank D4 and row 3 holds nothing, so only rows 1 and 4 of the range
    // count as holding values.
    EXPECT_EQ(range.RowsWithValues(), (std::vector<int> {1, 4}));
}

TYPED_TEST(ExcelWorkbookContractTest, EmptyAndOneCellSheetsAreSingleValues)
{
    const std::unique_ptr<TWorkbook> workbook
        = this->Open({{"Empty", {}}, {"One", {{2, 2, std::string("only")}}}});
    const TRangeValue& empty = workbook->Worksheets().Item(1).UsedRangeValue();
    // A sheet with no cells and a sheet with one cell both give a value that is not an array, with
    // Cell(1, 1) as its only cell.
    EXPECT_FALSE(empty.IsArray());
    EXPECT_TRUE(empty.Cell(1, 1).IsEmpty());
    const TRangeValue& one = workbook->Worksheets().Item(2).UsedRangeValue();
    EXPECT_FALSE(one.IsArray());
    EXPECT_EQ(one.Cell(1, 1).ToText(), std::string("only"));
}

// A damaged worksheet fails, naming the file and the worksheet, each time it is asked for,
// and does not keep the other worksheets from being read.
TYPED_TEST(ExcelWorkbookContractTest, ADamagedSheetFailsAlone)
{
    const std::unique_ptr<TWorkbook> workbook = this->Open(
        {{"Good", {{1, 1, 7.0}}}, {"Bad", {{1, 1, 1.0}}, TSampleSheet::Damaged}, {"After", {{1, 1, 8.0}}}});
    TWorkSheets& sheets = workbook->Worksheets();
    EXPECT_EQ(sheets.Item(1).UsedRangeValue().Cell(1, 1).ToText(), std::string("7"));
    const QString prefix
        = QStringLiteral("Cannot read workbook \"%1\": worksheet \"Bad\": ").arg(this->Path());
    // Asked twice: the second call has to fail the same way and not return something left over
    // from the first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            sheets.Item(2).UsedRangeValue();
            ADD_FAILURE() << "attempt " << attempt << ": no exception";
        } catch (const Exception& e) {
            EXPECT_TRUE(QString::fromStdString(e.Message()).startsWith(prefix)) << e.what();
        }
    }
    // Sheets after and before the damaged one still read their values.
    EXPECT_EQ(sheets.Item(3).UsedRangeValue().Cell(1, 1).ToText(), std::string("8"));
    EXPECT_EQ(sheets.Item(1).UsedRangeValue().Cell(1, 1).ToText(), std::string("7"));
}

// A workbook is read within the limits it is given: up to them, not one cell or string more.
TYPED_TEST(ExcelWorkbookContractTest, CellsAndSharedStringsStayWithinTheLimits)
{
    // Three texts give three cells and three shared strings; A2 holds "c".
    TypeParam::Write(this->Path(),
        {{"Texts", {{1, 1, std::string("a")}, {1, 2, std::string("b")}, {2, 1, std::string("c")}}}});
    const struct
    {
        // A member pointer, so one loop can tighten either limit while the other keeps its
        // default.
        std::int64_t TWorkbookLimits::*Limit;
        const char16_t* Problem;
    } cases[] = {
        {&TWorkbookLimits::MaxCellsPerSheet, u"more than 2 cells hold values"},
        {&TWorkbookLimits::MaxSharedStrings, u"more than 2"},
    };
    for (const auto& c : cases) {
        const auto readWithin = [this, &c](std::int64_t limit) {
            TWorkbookLimits limits;
            limits.*c.Limit = limit;
            return OpenWorkbook(this->Path(), limits)
                ->Worksheets()
                .Item(1)
                .UsedRangeValue()
                .Cell(2, 1)
                .ToText();
        };
        // A limit equal to the count still reads; one below it fails, and the message gives the
        // limit.
        EXPECT_EQ(readWithin(3), "c");
        EXPECT_TRUE(RaisesMessage([&] { readWithin(2); }, c.Problem));
    }
}

} // namespace
