/*
 * Checks TIniFile byte for byte against a file in a temporary folder. Store writes raw content,
 * and Stored reads the file back as raw bytes or gives an empty array when there is none. Ini is
 * built on the path before any content exists, and reads see content stored after that, so each
 * test can Store first and then use the same Ini. The cases cover a missing file, letter case,
 * line ends, where writes land, erasing a section, number parsing, booleans, long and non-ASCII
 * text, and a failing write.
 */
#include "ui/support/IniFile.h"
#include "support/Exception.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public testing::Test
{
protected:
    // The one file all tests share, inside this test's temporary folder.
    QString Path() const { return Directory.filePath(QStringLiteral("settings.ini")); }

    // Replaces the whole file with content, so a test starts from exact bytes.
    void Store(const QByteArray& content) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray Stored() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Directory comes before Ini because Ini's initialiser calls Path(), which needs the folder.
    QTemporaryDir Directory;
    TIniFile Ini {Path()};
};

// Reading a missing file gives the defaults and makes no file. The first write makes it with CR LF
// line ends. Keys keep the order they were written, and a new section follows a blank line; true
// is written as 1, false as 0.
TEST_F(IniFileTest, AMissingFileReadsAsDefaultsAndIsCreatedByTheFirstWrite)
{
    EXPECT_EQ(Ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")),
        QStringLiteral("default"));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7), 7);
    EXPECT_FALSE(QFile::exists(Path()));

    Ini.WriteString(
        QStringLiteral("FormMain"), QStringLiteral("EDITObjDefFile"), QStringLiteral("/data/a b.xlsx"));
    Ini.WriteInteger(QStringLiteral("FormMain"), QStringLiteral("Top"), -20);
    Ini.WriteBool(QStringLiteral("FormMain"), QStringLiteral("CHKHex"), true);
    Ini.WriteBool(QStringLiteral("Other"), QStringLiteral("StayOnTop"), false);
    EXPECT_EQ(Stored(),
        "[FormMain]\r\nEDITObjDefFile=/data/a "
        "b.xlsx\r\nTop=-20\r\nCHKHex=1\r\n\r\n[Other]\r\nStayOnTop=0\r\n");
}

// " top = 12 " reads as 12, so the spaces around keys and values are dropped. The write rewrites
// the line with the key as passed ("Top=13") but keeps the header "[formmain]" as it was.
TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCase)
{
    Store("[formmain]\r\n top = 12 \r\n");
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("TOP"), 0), 12);
    Ini.WriteInteger(QStringLiteral("FORMMAIN"), QStringLiteral("Top"), 13);
    EXPECT_EQ(Stored(), "[formmain]\r\nTop=13\r\n");
}

// A file keeps the line ends it had: LF stays LF, CR LF stays CR LF.
TEST_F(IniFileTest, KeepsTheLineEndsOfTheFile)
{
    // Each pass stores a fresh file. y is added at the end of [A], and [B] is added after a blank
    // line, with the same line end throughout.
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
        Store("[A]" + lineEnd + "x=1" + lineEnd);
        Ini.WriteInteger(QStringLiteral("A"), QStringLiteral("y"), 2);
        Ini.WriteInteger(QStringLiteral("B"), QStringLiteral("z"), 3);
        EXPECT_EQ(Stored(),
            "[A]" + lineEnd + "x=1" + lineEnd + "y=2" + lineEnd + lineEnd + "[B]" + lineEnd + "z=3"
                + lineEnd);
    }
}

// The comment line stays, z goes after the last key of [A] ahead of its blank line, and y in [B]
// is replaced in place.
TEST_F(IniFileTest, WritesGoIntoTheirSectionAndKeepOtherLines)
{
    Store("; settings\n[A]\nx=1\n\n[B]\ny=2\n");
    Ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    Ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("4"));
    EXPECT_EQ(Stored(), "; settings\n[A]\nx=1\nz=3\n\n[B]\ny=4\n");
}

// Erasing "formmain.list" matches "[FormMain.List]" regardless of case and drops its header and
// every key up to the next section; "[FormMain]", whose name is a prefix of it, is untouched.
TEST_F(IniFileTest, EraseSectionRemovesItsKeysOnly)
{
    Store("[FormMain]\nTop=1\n[FormMain.List]\nc=2\n0=a\n1=b\n[Last]\nk=v\n");
    Ini.EraseSection(QStringLiteral("formmain.list"));
    EXPECT_EQ(Stored(), "[FormMain]\nTop=1\n[Last]\nk=v\n");
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("FormMain.List"), QStringLiteral("c"), -1), -1);
}

// Stored is the text after "K=", and Expected is the integer read, or -99 when the text must fall
// back to the default.
struct IntegerCase
{
    const char* Stored;
    int Expected;
};

class IniIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase>
{
};

// The default of -99 shows which cases count as not a number.
TEST_P(IniIntegerTest, ReadsDecimalAndHexOrTheDefault)
{
    Store(QByteArray("[S]\nK=") + GetParam().Stored + "\n");
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), -99), GetParam().Expected)
        << GetParam().Stored;
}

// "$10" and "0x" or "0X" mark hexadecimal, so "$10" gives 16 and "0X1f" gives 31. "0x" with no
// digits, trailing letters as in "12abc", an empty value, and 99999999999, which is beyond the int
// range, all give the default.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest,
    testing::Values(IntegerCase {"42", 42}, IntegerCase {"-7", -7}, IntegerCase {"0x2", 2},
        IntegerCase {"0X1f", 31}, IntegerCase {"$10", 16}, IntegerCase {"0x", -99}, IntegerCase {"abc", -99},
        IntegerCase {"", -99}, IntegerCase {"12abc", -99}, IntegerCase {"99999999999", -99}));

// Five reads as true. "yes" is not an integer, so the default is returned: true with true, false
// with false.
TEST_F(IniFileTest, BooleansAreIntegersAndAnyNonZeroValueIsTrue)
{
    Store("[S]\nFive=5\nZero=0\nYes=yes\n");
    EXPECT_TRUE(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("Five"), false));
    EXPECT_FALSE(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("Zero"), true));
    EXPECT_TRUE(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("Yes"), true));
    EXPECT_FALSE(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("Yes"), false));
}

// The 3000 characters are written, but a read returns only the first 2047.
TEST_F(IniFileTest, ReadsAtMost2047Characters)
{
    const QString longValue(3000, u'x');
    Ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), longValue);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), longValue.left(2047));
}

// ä and € come back unchanged after a write and a read.
TEST_F(IniFileTest, KeepsTextOutsideAscii)
{
    Ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Zähler €"));
    EXPECT_EQ(
        Ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("Zähler €"));
}

// A write fails with "Unable to write to " and the file name. The failure leaves nothing behind,
// so a later read still gives the default of 3.
TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesUnableToWrite)
{
    // A folder below a plain file cannot exist, whoever runs the test.
    Store("plain file");
    TIniFile unwritable(Path() + QStringLiteral("/sub/settings.ini"));
    try {
        unwritable.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()),
            QStringLiteral("Unable to write to ") + unwritable.FileName());
    }
    EXPECT_EQ(unwritable.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 3), 3);
}

} // namespace
