/*
 * Builds BIFF workbook streams record by record with the BiffFiles helpers, wraps them in a
 * compound file, and checks what OpenWorkbook reads from them. The small builders here shape the
 * cell records. Cell writes the row, the column and a fixed third field, and Number, Label and
 * Formula add their values after it. ExcelXlsRecordsTest writes each stream to one path in a
 * temporary directory. Its Error helper reads every sheet, so damage anywhere in the file shows up
 * as a message with the file prefix cut off. Rows and columns passed to the builders count from 0;
 * those read back count from 1.
 */
#include "BiffFiles.h"
#include "TestFiles.h"
#include "excel/Workbook.h"
#include "support/Exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Workbook streams put together record by record, for what the committed fixtures lack.

namespace {

// Passed to WorkbookStream for the older layout, whose text is stored in the code page; streams
// built without it write text that ignores the code page.
constexpr quint16 Biff5 = 0x0500;

// Fields in order: first row 0, the row after the last, first column 0, the column after the last,
// and a zero field. With Dimensions(10, 5) the declared end is row 10, column 5 counted from 1.
QByteArray Dimensions(quint32 rowsAfter, quint16 columnsAfter)
{
    return Record(0x0200, TBody().U32(0).U32(rowsAfter).U16(0).U16(columnsAfter).U16(0));
}

TBody Cell(quint16 row, quint16 column)
{
    // Returns a body, not a record, so callers can append value fields; the third 16-bit field is
    // the same in every cell built here.
    return TBody().U16(row).U16(column).U16(15);
}

QByteArray Number(quint16 row, quint16 column, double value)
{
    return Record(0x0203, Cell(row, column).Double(value));
}

QByteArray Label(quint16 row, quint16 column, const QByteArray& text)
{
    return Record(0x0204, Cell(row, column).Bytes(Biff8Text(text).Bytes()));
}

// A FORMULA record whose cached result is given by its eight bytes.
QByteArray Formula(quint16 row, quint16 column, const TBody& result)
{
    // The eight result bytes follow the cell header directly; the zero fields after them fill out
    // the record.
    return Record(0x0006, Cell(row, column).Bytes(result.Bytes()).U16(0).U32(0).U16(0));
}

TBody NonNumberResult(quint8 kind, quint8 value)
{
    // A kind byte, a zero byte, a value byte, three zero bytes and 0xFFFF. In
    // ReadsEveryKindOfCell, kind 0 takes its text from the record after the formula, kind 1 with
    // value 1 reads TRUE, kind 2 with 0x24 reads #NUM!, and kind 3 reads empty.
    return TBody().U8(kind).U8(0).U8(value).U8(0).U8(0).U8(0).U16(0xFFFF);
}

class ExcelXlsRecordsTest : public testing::Test
{
protected:
    // Opens the workbook of this stream.
    std::unique_ptr<TWorkbook> Open(const QByteArray& stream)
    {
        // Overwrites the same path on each call, so a test can open several streams one after the
        // other.
        WriteFileBytes(Path(), CompoundFile(stream));
        return OpenWorkbook(Path());
    }

    // The used range of the first sheet of one sheet holding these records.
    TRangeValue FirstSheet(const QByteArray& records, const QByteArray& globals = {})
    {
        // Builds the whole stream anew each time: the globals, then the one sheet named "Sheet".
        return Open(WorkbookStream(globals, {{"Sheet", records}}))->Worksheets().Item(1).UsedRangeValue();
    }

    // The message opening the workbook of this stream and reading its sheets fails with,
    // after "Cannot read workbook "<path>": ".
    QString Error(const QByteArray& stream)
    {
        try {
            const std::unique_ptr<TWorkbook> workbook = Open(stream);
            // Reading every sheet also brings out damage in a later sheet, not only damage found
            // while opening.
            for (int index = 1; index <= workbook->Worksheets().Count(); ++index)
                workbook->Worksheets().Item(index).UsedRangeValue();
        } catch (const Exception& e) {
            // mid cuts off the prefix by its length, so the message has to start with exactly this
            // prefix for the rest to line up.
            return QString::fromStdString(e.Message())
                .mid(QStringLiteral("Cannot read workbook \"%1\": ").arg(Path()).size());
        }
        // Stands for no failure at all; none of the expected messages reads like this.
        return QStringLiteral("(read)");
    }

    QString Path() const { return FDir.filePath(QStringLiteral("records.xls")); }

    QTemporaryDir FDir;
};

TEST_F(ExcelXlsRecordsTest, ReadsEveryKindOfCell)
{
    // The low two bits flag the value: with both set, the rest is an integer divided by 100, so
    // -25 reads back as -0.25 in row 1, column 3.
    const QByteArray rk = Record(0x027E, Cell(0, 2).U32(static_cast<quint32>(-25) << 2 | 3)); // -25 / 100
    // Row 1 from column 0 to column 1: the first value is an integer (flag 2), the second the high
    // 32 bits of a double with no flag; they read as 7 and 1.5 in row 2.
    const QByteArray mulRk = Record(
        0x00BD, TBody().U16(1).U16(0).U16(15).U32(7u << 2 | 2).U16(15).U32(0x3FF80000).U16(1)); // 7, 1.5
    // The dimensions declare rows 0 to 3 and columns 0 to 3. The kind-0 formula at row 1, column 3
    // is followed by the record that holds its text, "result".
    const QByteArray records = Dimensions(4, 4) + Number(0, 0, 0.1) + Label(0, 1, "caf\xe9") + rk + mulRk
        + Formula(1, 2, TBody().Double(2.5)) + Formula(1, 3, NonNumberResult(0, 0))
        + Record(0x0207, Biff8Text("result")) + Formula(2, 0, NonNumberResult(1, 1))
        + Formula(2, 1, NonNumberResult(2, 0x24)) + Formula(2, 2, NonNumberResult(3, 0))
        + Record(0x0205, Cell(3, 0).U8(0).U8(0)) + Record(0x0205, Cell(3, 1).U8(0x0F).U8(1))
        + Record(0x0201, Cell(3, 2)); // a blank cell
    const TRangeValue range = FirstSheet(records);
    ASSERT_EQ(range.RowCount(), 4);
    ASSERT_EQ(range.ColumnCount(), 4);
    // Laid out as the 1-based grid that is read back; empty strings stand for the blank record,
    // the empty formula result and the cells no record fills.
    const char* expected[4][4] = {{"0.1", "café", "-0.25", ""}, {"7", "1.5", "2.5", "result"},
        {"TRUE", "#NUM!", "", ""}, {"FALSE", "#VALUE!", "", ""}};
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(range.Cell(row, column).ToText(), std::string(expected[row - 1][column - 1]))
                << row << "," << column;
    }
}

// "ab", "cdé€" and "xyz": the second goes on in a CONTINUE record, with its last two
// characters stored 16 bits wide; the third begins the next CONTINUE record.
TEST_F(ExcelXlsRecordsTest, SharedStringsGoOnInContinueRecords)
{
    // Counts 4 references and 3 unique strings. "cdé€" declares 4 characters but the record holds
    // only "cd", so the first continuation starts with a flag byte of 1 and then holds the two
    // remaining characters at 16 bits each.
    const QByteArray sst
        = Record(0x00FC, TBody().U32(4).U32(3).Bytes(Biff8Text("ab").Bytes()).U16(4).U8(0).Bytes("cd"))
        + Record(0x003C, TBody().U8(1).U16(0xE9).U16(0x20AC)) + Record(0x003C, Biff8Text("xyz"));
    // The last field is the 0-based index into the shared string table.
    const auto labelSst = [](quint16 row, quint32 index) { return Record(0x00FD, Cell(row, 0).U32(index)); };
    // Index 1 is used twice, so a string split across records has to read the same each time.
    const TRangeValue range = FirstSheet(
        Dimensions(4, 1) + labelSst(0, 1) + labelSst(1, 0) + labelSst(2, 1) + labelSst(3, 2), sst);
    EXPECT_EQ(range.Cell(1, 1).ToText(), std::string("cdé€"));
    EXPECT_EQ(range.Cell(2, 1).ToText(), std::string("ab"));
    EXPECT_EQ(range.Cell(3, 1).ToText(), std::string("cdé€"));
    EXPECT_EQ(range.Cell(4, 1).ToText(), std::string("xyz"));
}

// A workbook stream shorter than 4096 bytes lies in the mini stream, here after the summary
// that Excel writes next to it; one of 4096 bytes or more lies in regular sectors, although
// the file has a mini stream.
TEST_F(ExcelXlsRecordsTest, ReadsTheWorkbookStreamFromTheMiniStreamOrRegularSectors)
{
    const QByteArray stream
        = WorkbookStream({}, {{"Sheet", Dimensions(1, 2) + Number(0, 0, 1) + Label(0, 1, "text")}});
    // Sizes on both sides of the 4096-byte cutoff: the stream's own length and 4095 go into the
    // mini stream, 4096 and 5000 into regular sectors.
    for (const qsizetype size : {stream.size(), qsizetype {4095}, qsizetype {4096}, qsizetype {5000}}) {
        QByteArray padded = stream;
        padded.resize(size, '\0'); // bytes after the last record are not read
        // A 200-byte summary stream puts data in the mini stream ahead of the workbook's.
        WriteFileBytes(Path(),
            CompoundFileWithMiniStream({{QStringLiteral("\x05SummaryInformation"), QByteArray(200, 's')},
                {QStringLiteral("Workbook"), padded}}));
        // A failure is reported with its size and does not end the loop, so every size is checked.
        try {
            const TRangeValue range = OpenWorkbook(Path())->Worksheets().Item(1).UsedRangeValue();
            EXPECT_EQ(range.Cell(1, 2).ToText(), std::string("text")) << size << " bytes";
        } catch (const Exception& e) {
            ADD_FAILURE() << size << " bytes: " << e.what();
        }
    }
}

// The used range starts at the first cell with a value and ends where the dimensions do;
// a cell beyond them widens it.
TEST_F(ExcelXlsRecordsTest, UsedRangeFromFirstCellToDeclaredEnd)
{
    // The first cell is at 0-based row 2, column 1, and the declared end is row 10, column 5
    // counted from 1: rows 3 to 10 give 8, columns 2 to 5 give 4.
    const TRangeValue declared = FirstSheet(Dimensions(10, 5) + Number(2, 1, 1));
    EXPECT_EQ(declared.RowCount(), 8);
    EXPECT_EQ(declared.ColumnCount(), 4);
    EXPECT_EQ(declared.Cell(1, 1).ToText(), std::string("1"));
    // The cell at 0-based row 6, column 3 lies past the declared end, so the range runs from B2 to
    // D7: 6 rows and 3 columns.
    const TRangeValue beyond = FirstSheet(Dimensions(2, 2) + Number(1, 1, 1) + Number(6, 3, 2));
    EXPECT_EQ(beyond.RowCount(), 6);
    EXPECT_EQ(beyond.ColumnCount(), 3);
    EXPECT_EQ(beyond.Cell(6, 3).ToText(), std::string("2"));
    // No declared rows or columns and no cells give a single value.
    EXPECT_FALSE(FirstSheet(Dimensions(0, 0)).IsArray());
}

TEST_F(ExcelXlsRecordsTest, ListsWorksheetsButNoChartSheets)
{
    // Its Number record falls on the same cell as the sheet's own; the test expects the sheet's 1,
    // not 99.
    const QByteArray chart = Bof() + Number(0, 0, 99) + Eof(); // an embedded chart's substream
    const std::unique_ptr<TWorkbook> workbook = Open(WorkbookStream(
        {}, {{"First", Dimensions(1, 1) + chart + Number(0, 0, 1)}, {"chart:Chart", {}}, {"Second", {}}}));
    ASSERT_EQ(workbook->Worksheets().Count(), 2);
    EXPECT_EQ(workbook->Worksheets().Item(1).Name(), std::string("First"));
    EXPECT_EQ(workbook->Worksheets().Item(2).Name(), std::string("Second"));
    EXPECT_EQ(workbook->Worksheets().Item(1).UsedRangeValue().Cell(1, 1).ToText(), std::string("1"));
}

TEST_F(ExcelXlsRecordsTest, ReadsBiff5TextInItsCodePage)
{
    // Code page 1251 in the globals governs both the sheet name and the label text below.
    const QByteArray codePage = Record(0x0042, TBody().U16(1251));
    // A label in the older layout: a 16-bit length of 3, then three single bytes in that code
    // page.
    const QByteArray label = Record(0x0204, Cell(0, 0).U16(3).Bytes("\xcf\xf0\xe8"));
    // Dimensions with 16-bit row fields: first row 0, row after the last 1, first column 0, column
    // after the last 1, then a zero field.
    const QByteArray dimensions = Record(0x0200, TBody().U16(0).U16(1).U16(0).U16(1).U16(0));
    const std::unique_ptr<TWorkbook> workbook
        = Open(WorkbookStream(codePage, {{"\xc0", dimensions + label}}, Biff5));
    EXPECT_EQ(workbook->Worksheets().Item(1).Name(), std::string("А"));
    EXPECT_EQ(workbook->Worksheets().Item(1).UsedRangeValue().Cell(1, 1).ToText(), std::string("При"));
}

// Damage is reported with the worksheet (or the globals), the record type and its offset
// in the workbook stream; counts are checked against the bytes left before use.
TEST_F(ExcelXlsRecordsTest, DamageNamesSheetRecordAndOffset)
{
    // A BOF followed by one sheet entry: substream offset 0, two zero bytes, a one-character
    // single-byte name "S". Its size is the offset of whatever record comes next.
    const QByteArray globalsEnd = Bof() + Record(0x0085, TBody().U32(0).U8(0).U8(0).U8(1).U8(0).Bytes("S"));
    const qsizetype sstAt = globalsEnd.size();
    // Each expected message is the first failure the stream runs into. "Its 4 bytes" are the bytes
    // left after the table's two counts, and byte 20 is the size of Bof(), where the header
    // claiming 8000 bytes begins.
    const struct
    {
        QByteArray Stream;
        QString Expected;
    } cases[] = {
        {globalsEnd + Record(0x00FC, TBody().U32(1).U32(1'000'000).Bytes(Biff8Text("a").Bytes())),
            QStringLiteral("the workbook globals: record 0x00fc at byte %1: the shared string table claims "
                           "1000000 strings, more than its 4 bytes hold")
                .arg(sstAt)},
        {globalsEnd + Record(0x00FC, TBody().U32(1).U32(1).U16(60000).U8(0).Bytes("abc")),
            QStringLiteral("the workbook globals: record 0x00fc at byte %1: a string of 60000 characters "
                           "runs past its end")
                .arg(sstAt)},
        {Bof() + TBody().U16(0x0204).U16(8000).Bytes(),
            QStringLiteral("the workbook globals: record 0x0204 at byte 20: its 8000 bytes run past the end "
                           "of the stream")},
        {Bof(0x0200),
            QStringLiteral("the workbook globals: record 0x0809 at byte 0: the BIFF version 0x0200 is not "
                           "supported (only that of Excel 5.0 and later)")},
        {Bof() + Record(0x002F, TBody().U16(1)), QStringLiteral("the workbook is protected by a password")},
        {Bof() + Eof(), QStringLiteral("it holds no worksheet")},
        {Bof() + Record(0x0042, TBody().U16(9999)),
            QStringLiteral("it holds no worksheet")}, // BIFF 8 text ignores the code page
        {WorkbookStream(Record(0x0042, TBody().U16(9999)), {{"S", {}}}, Biff5),
            QStringLiteral("the workbook globals: its text uses the code page 9999, which is not supported")},
    };
    // Compares whole messages after the file prefix, offsets included.
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.Stream), c.Expected) << c.Expected.toStdString();

    // The sheet refers to shared string 3 while the globals hold no table, so the table counts 0.
    const QByteArray sheet = Dimensions(1, 1) + Record(0x00FD, Cell(0, 0).U32(3));
    const QByteArray stream = WorkbookStream({}, {{"Data", sheet}});
    // Finds the record by its type bytes, low byte first, to learn its offset in the stream.
    const qsizetype labelAt = stream.indexOf(QByteArray("\xfd\x00", 2));
    EXPECT_EQ(Error(stream),
        QStringLiteral(
            "worksheet \"Data\": record 0x00fd at byte %1: there is no shared string 3 (the table holds 0)")
            .arg(labelAt));
    // Only the end of each message is compared, because record types and offsets differ by case.
    // 10 bytes is the 6-byte cell header plus 4, short of the 8 a double needs. 14 is row, first
    // column, one 6-byte pair, a lone 16-bit field and the last column, neither 10 nor 16. Column
    // 20000 counted from 0 is 20001. A run that starts at column 16383 with two values reaches
    // 16384 counted from 0.
    const struct
    {
        QByteArray Records;
        QString Expected;
    } sheetCases[] = {
        {Number(0, 0, std::numeric_limits<double>::infinity()),
            QStringLiteral("a cell holds a number that is not finite")},
        {Record(0x0203, Cell(0, 0).U32(0)),
            QStringLiteral("the record is too short for its fields (10 bytes)")},
        {Record(0x0205, Cell(0, 0).U8(0x33).U8(1)),
            QStringLiteral("a cell holds the unknown error code 0x33")},
        {Record(0x00BD, TBody().U16(0).U16(0).U16(15).U32(2).U16(15).U16(0)),
            QStringLiteral("its length 14 does not hold whole cells")},
        {Number(0, 20000, 1),
            QStringLiteral("a cell lies in column 20001, beyond the 16384 columns of a sheet")},
        {Record(0x00BD, TBody().U16(0).U16(16383).U16(15).U32(2).U16(15).U32(2).U16(16384)),
            QStringLiteral("its cells go beyond column 16384")},
        {Record(0x0204, Cell(0, 0).U16(5).U8(0).Bytes("ab")),
            QStringLiteral("a string of 5 characters runs past its end")},
    };
    for (const auto& c : sheetCases) {
        const QString message = Error(WorkbookStream({}, {{"Data", c.Records}}));
        EXPECT_TRUE(message.startsWith(u"worksheet \"Data\": record 0x") && message.endsWith(c.Expected))
            << message.toStdString();
    }
    // The sheet entry points at byte 5000, beyond the end of this short stream, so no BOF can be
    // found there.
    EXPECT_EQ(Error(Bof() + Record(0x0085, TBody().U32(5000).U8(0).U8(0).U8(1).U8(0).Bytes("S")) + Eof()),
        QStringLiteral("worksheet \"S\": its substream at byte 5000 does not begin with a BOF record"));
}

} // namespace
