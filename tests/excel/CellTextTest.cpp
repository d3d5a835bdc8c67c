/*
 * Checks the text helpers the cell reader uses: repairing UTF-8 so that each invalid byte becomes
 * U+FFFD, turning each Latin-1 byte into the character of the same code point, and trimming the
 * toolkit's white space at the ends only.
 */
#include "excel/CellText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExcelCellTextTest, ValidUtf8IsKeptAndEachBadByteReplaced)
{
    EXPECT_EQ(ValidUtf8("Grüße € \xf0\x9f\x98\x80"), "Grüße € \xf0\x9f\x98\x80");
    EXPECT_EQ(ValidUtf8("a\xff"
                        "b"),
        "a\uFFFD"
        "b");
    // Each byte of a cut sequence is replaced on its own, and the byte that follows it is kept.
    EXPECT_EQ(ValidUtf8("\xc3(\xe2\x82"), "\uFFFD(\uFFFD\uFFFD"); // cut sequences
    EXPECT_EQ(ValidUtf8("\xc0\xaf"), "\uFFFD\uFFFD"); // overlong
    EXPECT_EQ(ValidUtf8("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD"); // a surrogate
}

TEST(ExcelCellTextTest, Latin1BytesBecomeTheirCharacters)
{
    EXPECT_EQ(Latin1ToUtf8("caf\xe9 \xff"), "café ÿ");
}

TEST(ExcelCellTextTest, TrimsTheWhiteSpaceOfTheToolkitAtBothEnds)
{
    EXPECT_EQ(TrimmedText(" \t#N/A\r\n"), "#N/A");
    EXPECT_EQ(TrimmedText("\u00a0\u3000#REF!\u2028\u0085"), "#REF!");
    // White space inside the text is kept.
    EXPECT_EQ(TrimmedText("a \u00a0 b"), "a \u00a0 b");
    EXPECT_EQ(TrimmedText("\u200b#x\u00e9"), "\u200b#x\u00e9"); // a zero width space is no white space
    // The text is trimmed to nothing when it holds only white space.
    EXPECT_EQ(TrimmedText(" \u2000 "), "");
}

} // namespace
