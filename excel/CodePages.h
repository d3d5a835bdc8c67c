#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The code pages in which older workbooks (BIFF 5/7) store 8-bit text, as their CODEPAGE
// record names them: US-ASCII (367), UTF-16 (1200, big-endian), the Windows pages 1250 to 1258
// (32769 is 1252), and Mac Roman (10000, 32768). A byte that a page leaves undefined becomes
// U+FFFD.
class TBiffCodePage
{
public:
    // Windows-1252, which a workbook without a CODEPAGE record uses.
    TBiffCodePage();
    // Raises Exception "its text uses the code page <n>, which is not supported" for any other.
    explicit TBiffCodePage(std::uint16_t codePage);

    // The text of the bytes, in UTF-8.
    std::string Decode(std::string_view bytes) const;

private:
    std::uint16_t FCodePage;
};
