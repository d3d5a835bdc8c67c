/*
 * Turns hexadecimal text into bytes, reading it as UTF-16 so each character is checked as a hex
 * digit.
 */
#include "support/HexString.h"

#include "support/Exception.h"
#include "support/IntegerText.h"
#include "support/Utf8.h"

std::uint8_t HexCharToValue(char32_t C)
{
    const int value = HexDigitValue(C);
    if (value < 0)
        throw Exception("Illegal hex-character");
    return static_cast<std::uint8_t>(value);
}

std::uint8_t HexCharsToByte(char32_t Hi, char32_t Lo)
{
    const std::uint8_t high = HexCharToValue(Hi);
    // The digits 4 and 2 give 4 * 16 + 2 = 66.
    return static_cast<std::uint8_t>(high * 16 + HexCharToValue(Lo));
}

std::string HexStrToByteStr(std::string_view S)
{
    const std::u16string units = Utf8ToUtf16(S);
    std::string result;
    std::size_t i = 0;
    while (i < units.size()) {
        std::u16string pair;
        // Blanks are skipped anywhere, even inside a byte, so "1 2 34" gives 0x12 0x34.
        for (; i < units.size() && pair.size() < 2; ++i) {
            if (units[i] != u' ')
                pair.push_back(units[i]);
        }
        // An odd number of digits throws. So do trailing blanks after the last complete byte: "12
        // " throws.
        if (pair.size() == 1)
            throw Exception("HexStrToByteStr: Hex-character missing");
        if (pair.empty())
            throw Exception("HexStrToByteStr: blanks after the last hex-character");
        result.push_back(static_cast<char>(HexCharsToByte(pair[0], pair[1])));
    }
    return result;
}
