#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case
{
    const char* Name;
    std::string Bytes;
    std::u16string Units;
};

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8ToUtf16Test, DecodesOrReplaces)
{
    EXPECT_EQ(Utf8ToUtf16(GetParam().Bytes), GetParam().Units);
}

// Each byte that begins no valid sequence becomes one U+FFFD, and decoding goes on after it.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16Test,
    testing::Values(Utf8Case {"Empty", "", u""}, Utf8Case {"Ascii", "a;1", u"a;1"},
        Utf8Case {"TwoBytes", "\xC3\xA9", u"\u00E9"}, Utf8Case {"ThreeBytes", "\xE2\x82\xAC", u"\u20AC"},
        Utf8Case {"FourBytesAreTwoUnits", "\xF0\x9F\x98\x80", u"\U0001F600"},
        Utf8Case {"NulKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        Utf8Case {"StrayContinuation", "a\x80z", u"a\uFFFDz"}, Utf8Case {"CutShort", "\xC3", u"\uFFFD"},
        Utf8Case {"CutByAnotherLead", "\xE2\x82\xC3\xA9", u"\uFFFD\uFFFD\u00E9"},
        Utf8Case {"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case {"Surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case {"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case {"NoLeadByte", "\xFF", u"\uFFFD"}),
    [](const testing::TestParamInfo<Utf8Case>& tested) { return std::string(tested.param.Name); });

TEST(Utf16ToUtf8Test, EncodesEveryPlaneAndReplacesLoneSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string {u'\xD83D'}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string {u'\xDE00', u'a'}), std::string("\xEF\xBF\xBD") + 'a');
    EXPECT_EQ(Utf16ToUtf8(std::u16string {u'\xD83D', u'\xD83D', u'\xDE00'}), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

} // namespace
