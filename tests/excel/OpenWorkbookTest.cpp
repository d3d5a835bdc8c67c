/*
 * Checks how OpenWorkbook fails on files it cannot read, each failure giving a message of the form
 * Cannot read workbook "<path>": <problem>. Each test writes its file into the fixture's temporary
 * directory, mostly as an .xlsx package built by the TestFiles helpers, and compares the message
 * it catches. Size and ratio bounds are passed through TWorkbookLimits. The damaged-package cases
 * each apply one change to an otherwise valid one-sheet package that has shared strings.
 */
#include "TestFiles.h"
#include "excel/Workbook.h"
#include "support/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ExcelOpenWorkbookTest : public testing::Test
{
protected:
    // Paths point into FDir, which is removed with the fixture, so each test starts from an empty
    // directory.
    QString Path(const char* name) const { return FDir.filePath(QString::fromUtf8(name)); }

    // The message OpenWorkbook fails with.
    static QString OpenError(const QString& path, const TWorkbookLimits& limits = {})
    {
        // A workbook that opens is discarded at once; the sentinel text returned below makes that
        // success show up as a mismatch.
        try {
            OpenWorkbook(path, limits);
        } catch (const Exception& e) {
            return QString::fromStdString(e.Message());
        }
        return QStringLiteral("(opened)");
    }

    static QString Expected(const QString& path, const char* problem)
    {
        return QStringLiteral("Cannot read workbook \"%1\": %2").arg(path, QString::fromUtf8(problem));
    }

    QTemporaryDir FDir;
};

// All limits keep their defaults except the file size bound.
TWorkbookLimits MaxFileBytes(qint64 bytes)
{
    TWorkbookLimits limits;
    limits.MaxFileBytes = bytes;
    return limits;
}

// One worksheet whose A1 holds the number 1, used wherever a readable sheet is needed.
const std::string OneCellSheet = WorksheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");

TEST_F(ExcelOpenWorkbookTest, MissingFile)
{
    EXPECT_EQ(OpenError(Path("missing.xlsx")), Expected(Path("missing.xlsx"), "the file does not exist"));
}

TEST_F(ExcelOpenWorkbookTest, EmptyFile)
{
    WriteFileBytes(Path("empty.xlsx"), {});
    EXPECT_EQ(OpenError(Path("empty.xlsx")), Expected(Path("empty.xlsx"), "the file is empty"));
}

TEST_F(ExcelOpenWorkbookTest, Directory)
{
    // A directory named like a workbook exists but cannot be read as a file; only the start of the
    // message is compared, so anything the reader adds after it may vary.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("folder.xlsx")));
    EXPECT_TRUE(
        OpenError(Path("folder.xlsx")).startsWith(Expected(Path("folder.xlsx"), "the file cannot be opened")))
        << OpenError(Path("folder.xlsx")).toStdString();
}

TEST_F(ExcelOpenWorkbookTest, FileLargerThanTheLimit)
{
    WriteZip(Path("book.xlsx"), XlsxEntries({{"Gas", OneCellSheet}}));
    const qint64 size = ReadFileBytes(Path("book.xlsx")).size();
    // A limit equal to the file size still opens and one byte less fails, so the bound is
    // inclusive.
    EXPECT_EQ(OpenError(Path("book.xlsx"), MaxFileBytes(size)), QStringLiteral("(opened)"));
    EXPECT_EQ(OpenError(Path("book.xlsx"), MaxFileBytes(size - 1)),
        QStringLiteral("Cannot read workbook \"%1\": the file is larger than %2 bytes")
            .arg(Path("book.xlsx"), QString::number(size - 1)));
}

// A device tells no size beforehand; it is read no further than the limit.
TEST_F(ExcelOpenWorkbookTest, EndlessDeviceLargerThanTheLimit)
{
    // The reader has to stop at the limit; reading this device to its end would never finish.
    const QString zeros = QStringLiteral("/dev/zero");
    if (!QFile::exists(zeros))
        GTEST_SKIP() << "this system has no /dev/zero";
    EXPECT_EQ(OpenError(zeros, MaxFileBytes(5000)), Expected(zeros, "the file is larger than 5000 bytes"));
}

TEST_F(ExcelOpenWorkbookTest, FileOfAnotherKind)
{
    // Text that is neither a ZIP archive nor an .xls file.
    WriteFileBytes(Path("notes.xlsx"), "Abstract;Electricity\n1;2\n");
    EXPECT_EQ(OpenError(Path("notes.xlsx")),
        Expected(Path("notes.xlsx"), "the file is neither an .xlsx nor an .xls workbook"));
}

TEST_F(ExcelOpenWorkbookTest, KindIsToldByContentNotByName)
{
    // The .xls extension must not steer the reader: the ZIP content still opens as .xlsx and lists
    // the sheet Gas.
    WriteZip(Path("really-xlsx.xls"), XlsxEntries({{"Gas", OneCellSheet}}));
    EXPECT_EQ(OpenWorkbook(Path("really-xlsx.xls"))->Worksheets().Item(1).Name(), std::string("Gas"));
}

TEST_F(ExcelOpenWorkbookTest, TruncatedZip)
{
    WriteZip(Path("whole.xlsx"), XlsxEntries({{"Gas", OneCellSheet}}));
    const QByteArray whole = ReadFileBytes(Path("whole.xlsx"));
    // Keeping only the first half cuts off the ZIP's central directory at the end of the archive.
    WriteFileBytes(Path("cut.xlsx"), whole.left(whole.size() / 2));
    EXPECT_TRUE(OpenError(Path("cut.xlsx"))
                    .startsWith(Expected(Path("cut.xlsx"), "the file is not a valid ZIP archive")))
        << OpenError(Path("cut.xlsx")).toStdString();
}

TEST_F(ExcelOpenWorkbookTest, ZipThatIsNoWorkbook)
{
    // A readable ZIP without the workbook part gets its own message, distinct from a file that is
    // no ZIP at all.
    WriteZip(Path("other.xlsx"), {{"readme.txt", "hello"}});
    EXPECT_EQ(OpenError(Path("other.xlsx")), Expected(Path("other.xlsx"), "xl/workbook.xml is missing"));
}

// 1 MiB of zeros deflate to some 1 KiB: far beyond the ratio a worksheet may have, once an
// entry is larger than the size below which no ratio counts (here 64 KiB, not 8 MiB).
TEST_F(ExcelOpenWorkbookTest, ZipBombFailsEarly)
{
    // The sheet part becomes 1 MiB of zero bytes, which is not even XML; the expected message is
    // the ratio one, so the ratio check must act before any parse error could be raised.
    TZipEntries entries = XlsxEntries({{"Bomb", OneCellSheet}});
    entries[0].second = std::string(std::size_t {1} << 20, '\0');
    WriteZip(Path("bomb.xlsx"), entries);
    // The compressed file stays below the 64 KiB floor set next, so only the decompressed size can
    // cross it.
    ASSERT_LT(ReadFileBytes(Path("bomb.xlsx")).size(), 64 << 10);

    TWorkbookLimits limits;
    // Lowering the floor lets a 1 MiB entry be judged by its ratio.
    limits.Zip.RatioFloorBytes = 64 << 10;
    const std::unique_ptr<TWorkbook> workbook
        = OpenWorkbook(Path("bomb.xlsx"), limits); // the sheet is read on first use
    try {
        // Asking for the used range is what decompresses the sheet and raises the error.
        workbook->Worksheets().Item(1).UsedRangeValue();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message names the sheet and its part as well as the ratio of 200.
        EXPECT_EQ(QString::fromStdString(e.Message()),
            Expected(Path("bomb.xlsx"),
                "worksheet \"Bomb\": xl/worksheets/sheet1.xml decompresses to more than 200 times its "
                "compressed size"));
    }
}

// ---- packages whose structure is damaged ----

struct TPackageCase
{
    // Name becomes the test name; Damage edits the entries in place before they are written;
    // Problem is the text expected after the path.
    const char* Name;
    std::function<void(TZipEntries&)> Damage;
    const char* Problem;
};

// Lets gtest print a case by its name rather than its raw contents.
void PrintTo(const TPackageCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Returns a reference so the Damage lambdas edit the entry in place; a missing name throws, which
// fails the test instead of damaging nothing.
std::string& Entry(TZipEntries& entries, const std::string& name)
{
    for (auto& [entryName, content] : entries) {
        if (entryName == name)
            return content;
    }
    throw std::runtime_error("no entry " + name);
}

void Erase(TZipEntries& entries, const std::string& name)
{
    // Removes every entry with that name; no match leaves the list as it was.
    std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
}

// Adds a TPackageCase parameter to the fixture's temporary directory and message helpers.
class ExcelDamagedPackageTest : public ExcelOpenWorkbookTest, public testing::WithParamInterface<TPackageCase>
{
};

TEST_P(ExcelDamagedPackageTest, FailsOnOpening)
{
    TZipEntries entries = XlsxEntries({{"S", OneCellSheet}}, SharedStringsXml("<si><t>a</t></si>"));
    GetParam().Damage(entries);
    WriteZip(Path("damaged.xlsx"), entries);
    EXPECT_EQ(OpenError(Path("damaged.xlsx")), Expected(Path("damaged.xlsx"), GetParam().Problem));
}

// Each case shows in the test output under its Name field.
INSTANTIATE_TEST_SUITE_P(Packages, ExcelDamagedPackageTest,
    testing::Values(
        TPackageCase {"DoctypeInWorkbook",
            [](TZipEntries& e) {
                // The DOCTYPE, with an entity, is put before the XML declaration; the reader has
                // to reject the declaration itself.
                Entry(e, "xl/workbook.xml").insert(0, "<!DOCTYPE workbook [<!ENTITY a \"aaaa\">]>");
            },
            "xl/workbook.xml: a DOCTYPE declaration is not allowed"},
        TPackageCase {"RelationshipsMissing", [](TZipEntries& e) { Erase(e, "xl/_rels/workbook.xml.rels"); },
            "xl/_rels/workbook.xml.rels is missing"},
        TPackageCase {"RelationshipOfTheSheetMissing",
            [](TZipEntries& e) {
                std::string& rels = Entry(e, "xl/_rels/workbook.xml.rels");
                // rId1 becomes rId9 in the relationships only, so the sheet in workbook.xml still
                // points at rId1; 9 is the length of Id="rId1".
                rels.replace(rels.find("Id=\"rId1\""), 9, "Id=\"rId9\"");
            },
            "sheet \"S\" refers to the relationship \"rId1\", which xl/_rels/workbook.xml.rels lacks"},
        TPackageCase {"WorksheetPartMissing", [](TZipEntries& e) { Erase(e, "xl/worksheets/sheet1.xml"); },
            "xl/worksheets/sheet1.xml (worksheet \"S\") is missing"},
        TPackageCase {"SharedStringsOfAnotherKind",
            [](TZipEntries& e) { Entry(e, "xl/sharedStrings.xml") = "<styleSheet/>"; },
            "xl/sharedStrings.xml: the root element is <styleSheet>, not <sst>"}),
    [](const testing::TestParamInfo<TPackageCase>& testCase) { return std::string(testCase.param.Name); });

} // namespace
