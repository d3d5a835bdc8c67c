/*
 * Checks how the text bytes of an .xls workbook are decoded by code page. Each supported page is
 * decoded against sample bytes, a workbook that names no page falls back to Windows-1252, and any
 * page that is not handled throws when the decoder is constructed. 1200 is read as big-endian
 * 16-bit units.
 */
#include "excel/CodePages.h"
#include "support/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExcelCodePagesTest, DecodesTheTextOfEachSupportedPage)
{
    // Each case pairs a code page with raw bytes and the UTF-8 text expected from them.
    const struct
    {
        std::uint16_t CodePage;
        std::string Bytes;
        const char* Text;
    } cases[] = {
        {1250, "\x8a\xb9\xe8", "Šąč"},
        {1251, "\xcf\xf0\xe8", "При"},
        {1252, "caf\xe9 \x80\x85", "café €…"},
        {32769, "\x80", "€"},
        {1252, "\x81\x8d", "\u0081\u008d"}, // undefined in the page, kept as controls
        {1253, "\xc1\xd2\xff", "Α\uFFFD\uFFFD"},
        {1254, "\xd0\xfe", "Ğş"},
        {1255, "\xe0\xca", "א\uFFFD"},
        {1256, "\xc7", "ا"},
        {1257, "\xc0\xa1", "Ą\uFFFD"},
        {1258, "\xd2\xf5", "\u0309ơ"},
        {10000, "\x80\x8e", "Äé"},
        {32768, "\x80", "Ä"},
        {367, "a\xe9", "a\uFFFD"},
        {1200, std::string("\x00W\x00\xe4\x00", 5), "Wä"}, // big-endian; the odd byte is dropped
        {1200, std::string("\xd8\x00\x00x", 4), "\uFFFDx"},
    };
    // The page and the expected text go into the failure message, so a failing case can be told
    // apart from the others.
    for (const auto& c : cases)
        EXPECT_EQ(TBiffCodePage(c.CodePage).Decode(c.Bytes), c.Text) << c.CodePage << " " << c.Text;
}

TEST(ExcelCodePagesTest, WithoutACodePageRecordTextIsWindows1252)
{
    EXPECT_EQ(TBiffCodePage().Decode("\x80"), "€");
}

TEST(ExcelCodePagesTest, RefusesPagesItCannotDecode)
{
    // Zero, neighbours of the supported range and 65001 are all refused; ADD_FAILURE is reached
    // only if the constructor accepts one of them.
    for (const int codePage : {0, 437, 874, 932, 1249, 1259, 65001}) {
        try {
            TBiffCodePage page(static_cast<std::uint16_t>(codePage));
            ADD_FAILURE() << codePage << " was taken";
        } catch (const Exception& e) {
            // The message names the page in decimal.
            EXPECT_EQ(e.Message(),
                "its text uses the code page " + std::to_string(codePage) + ", which is not supported");
        }
    }
}

} // namespace
