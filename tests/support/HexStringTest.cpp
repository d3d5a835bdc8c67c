#include "support/HexString.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// The message HexStrToByteStr raises, or the empty string with the bytes it returns.
std::pair<std::string, std::string> Convert(const std::string& text)
{
    try {
        return {HexStrToByteStr(text), std::string()};
    } catch (const Exception& e) {
        return {std::string(), e.Message()};
    }
}

struct HexCase
{
    std::string Name;
    std::string Text; // UTF-8
    std::string Expected;
    std::string Error;
};

class HexStrToByteStrTest : public testing::TestWithParam<HexCase>
{
};

TEST_P(HexStrToByteStrTest, ConvertsOrRaises)
{
    const HexCase& c = GetParam();
    const auto [bytes, error] = Convert(c.Text);
    EXPECT_EQ(bytes, c.Expected);
    if (c.Error.empty())
        EXPECT_TRUE(error.empty()) << error;
    else
        EXPECT_TRUE(error.starts_with(c.Error)) << error;
}

const std::string Illegal = "Illegal hex-character";
const std::string Missing = "HexStrToByteStr: Hex-character missing";
const std::string TrailingBlanks = "HexStrToByteStr:";

INSTANTIATE_TEST_SUITE_P(Cases, HexStrToByteStrTest,
    testing::Values(HexCase {"Empty", "", "", ""}, HexCase {"Pairs", "4142", "AB", ""},
        HexCase {"BlanksBetweenPairs", "41 42", "AB", ""}, HexCase {"BlankInsideAPair", "4 1", "A", ""},
        HexCase {"LeadingBlank", " 4142", "AB", ""},
        HexCase {"EitherLetterCase", "0a0B", Bytes({0x0A, 0x0B}), ""},
        HexCase {"SixBytes", "0102030405FF", Bytes({1, 2, 3, 4, 5, 0xFF}), ""},
        HexCase {"OddLastDigit", "123", "", Missing}, HexCase {"OddLastDigitIsNotTested", "12G", "", Missing},
        HexCase {"IllegalFirstPair", "G123", "", Illegal}, HexCase {"TabIsNoBlank", "41\t42", "", Illegal},
        HexCase {"NonAscii", "4\xC3\xA9", "", Illegal},
        // Characters pair as UTF-16 units: a letter of the BMP is one unit, left alone at the end;
        // one beyond it is two units, which pair with each other.
        HexCase {"NonAsciiLeftOver", "12\xC3\xA9", "", Missing},
        HexCase {"SurrogatePair", "12\xF0\x9F\x98\x80", "", Illegal},
        HexCase {"TrailingBlank", "4142 ", "", TrailingBlanks},
        HexCase {"OnlyBlanks", "  ", "", TrailingBlanks}),
    [](const testing::TestParamInfo<HexCase>& tested) { return tested.param.Name; });

TEST(HexCharToValue, CoversTheHexDigitsOnly)
{
    EXPECT_EQ(HexCharToValue(u'0'), 0);
    EXPECT_EQ(HexCharToValue(u'9'), 9);
    EXPECT_EQ(HexCharToValue(u'A'), 10);
    EXPECT_EQ(HexCharToValue(u'f'), 15);
    for (const char16_t c : {u'G', u'g', u' ', u'/', u':', u'@', u'`', u'\u0660'})
        EXPECT_TRUE(RaisesMessage([c] { HexCharToValue(c); }, u"Illegal hex-character"))
            << static_cast<int>(c);
}

TEST(HexCharsToByte, ChecksTheHighDigitFirst)
{
    EXPECT_EQ(HexCharsToByte(u'F', u'e'), 0xFE);
    EXPECT_EQ(HexCharsToByte(u'0', u'0'), 0);
    EXPECT_TRUE(RaisesMessage([] { HexCharsToByte(u'0', u'x'); }, u"Illegal hex-character"));
    EXPECT_TRUE(RaisesMessage([] { HexCharsToByte(u'x', u'y'); }, u"Illegal hex-character"));
}

} // namespace
