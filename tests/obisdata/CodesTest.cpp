/*
 * Tests TOBISData's conversions between OBIS code text and TOBISCode, the TValue byte patterns,
 * the deep copy of TValues, and the media names and labels. OBISStrToOBISCode is stricter than the
 * notation reader: it refuses blanks, separated or "0x" hexadecimal, and reduced codes, and every
 * refusal carries one "Unrecognized OBIS code" message. The TValue tests cover the kind and text
 * that AddRange produces as ranges accumulate, and HasElement over every byte value.
 */
#include "obisdata/Codes.h"
#include "TestDatabase.h"
#include "obisdata/Model.h"
#include "support/Exception.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct CodeTextCase
{
    const char* Text;
    // Compared as a whole against TOBISCode::Items, so all six bytes must match.
    std::array<quint8, 6> Expected;
};

class OBISStrToOBISCodeAccepts : public testing::TestWithParam<CodeTextCase>
{
};

TEST_P(OBISStrToOBISCodeAccepts, ReadsAllSixFields)
{
    const TOBISCode code = TOBISData::OBISStrToOBISCode(QString::fromLatin1(GetParam().Text));
    EXPECT_EQ(code.Items, GetParam().Expected);
}

// "$1F" reads as 31. Eleven hexadecimal digits are accepted, with the last single digit read as F,
// so "0100010800F" gives F = 15.
INSTANTIATE_TEST_SUITE_P(Texts, OBISStrToOBISCodeAccepts,
    testing::Values(CodeTextCase {"1.0.1.8.0.255", {1, 0, 1, 8, 0, 255}},
        CodeTextCase {"1.0.1.8.0.255.", {1, 0, 1, 8, 0, 255}},
        CodeTextCase {"1.$1F.1.8.0.255", {1, 31, 1, 8, 0, 255}},
        CodeTextCase {"0100010800ff", {1, 0, 1, 8, 0, 255}},
        CodeTextCase {"0100010800FF", {1, 0, 1, 8, 0, 255}},
        CodeTextCase {"0100010800F", {1, 0, 1, 8, 0, 15}},
        CodeTextCase {"0.0.96.1.0.255", {0, 0, 96, 1, 0, 255}}));

class OBISStrToOBISCodeRejects : public testing::TestWithParam<const char*>
{
};

TEST_P(OBISStrToOBISCodeRejects, NamesTheInput)
{
    const QString text = QString::fromLatin1(GetParam());
    try {
        TOBISData::OBISStrToOBISCode(text);
        FAIL() << "accepted " << GetParam();
    } catch (const Exception& e) {
        EXPECT_EQ(
            QString::fromStdString(e.Message()), QStringLiteral("Unrecognized OBIS code \"%1\"").arg(text));
    }
}

// Each text is refused: five or seven groups, 256, an empty group, a sign, empty text, two closing
// dots, wrong hexadecimal lengths, a blank inside the digits, a "0x" prefix, a blank before a
// group, and a letter.
INSTANTIATE_TEST_SUITE_P(Texts, OBISStrToOBISCodeRejects,
    testing::Values("1.0.1.8.0", "1.0.1.8.0.256", "1..1.8.0.255", "1.0.1.8.0.-1", "", "1.0.1.8.0.255..",
        "1.0.1.8.0.255.7", "0100010800FF0", "01000108", "0100010800", "01 0010800FF", "0x00010800FF",
        "1.0.1.8.0. 255", "1.0.1.8.0.x"));

TEST(OBISCodeToOBISStr, WritesDecimalFieldsThatReadBack)
{
    const TOBISCode code {{1, 0, 1, 8, 0, 255}};
    EXPECT_EQ(TOBISData::OBISCodeToOBISStr(code), QStringLiteral("1.0.1.8.0.255"));
    // Writing and then reading back must give the same code, so the two conversions are inverse
    // for this decimal form.
    EXPECT_EQ(TOBISData::OBISStrToOBISCode(TOBISData::OBISCodeToOBISStr(code)), code);
}

struct PatternCase
{
    // Labels the case.
    const char* Name;
    TValue Pattern;
    const char* Text;
    TValueKind Kind;
};

class PatternText : public testing::TestWithParam<PatternCase>
{
};

TEST_P(PatternText, HasKindAndText)
{
    EXPECT_EQ(GetParam().Pattern.Kind, GetParam().Kind);
    EXPECT_EQ(GetParam().Pattern.ToString(), QString::fromLatin1(GetParam().Text));
}

// Takes the pattern by value, so the caller's copy is untouched, and adds the ranges in the order
// given.
TValue Added(TValue value, std::initializer_list<std::pair<quint8, quint8>> ranges)
{
    for (const auto& [lo, hi] : ranges)
        value.AddRange(lo, hi);
    return value;
}

// The first range added to an empty pattern gives vkSingle or vkRange, and any further addition
// gives vkSet. For example, Range(1, 3) plus 5 prints "[1-3,5]". Adjacent runs merge, so 1-2 plus
// 3-4 prints "[1-4]". A reversed range stays vkRange and prints "[5-3]", but added to a set it
// adds nothing.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternText,
    testing::Values(PatternCase {"none", TValue {}, "", TValueKind::vkNone},
        PatternCase {"single", Single(96), "96", TValueKind::vkSingle},
        PatternCase {"range", Range(0, 255), "[0-255]", TValueKind::vkRange},
        PatternCase {"emptyRange", Range(5, 3), "[5-3]", TValueKind::vkRange},
        PatternCase {"newPlusOneValue", Added({}, {{5, 5}}), "5", TValueKind::vkSingle},
        PatternCase {"newPlusRange", Added({}, {{1, 3}}), "[1-3]", TValueKind::vkRange},
        PatternCase {"rangePlusValue", Added(Range(1, 3), {{5, 5}}), "[1-3,5]", TValueKind::vkSet},
        PatternCase {"singlePlusSame", Added(Single(5), {{5, 5}}), "[5]", TValueKind::vkSet},
        PatternCase {"adjacentRanges", Added(Range(1, 2), {{3, 4}}), "[1-4]", TValueKind::vkSet},
        PatternCase {"runsOfTwo", Added({}, {{1, 3}, {5, 5}, {7, 8}}), "[1-3,5,7-8]", TValueKind::vkSet},
        PatternCase {"everything", Added({}, {{0, 0}, {1, 255}}), "[0-255]", TValueKind::vkSet},
        PatternCase {"ends", Added({}, {{0, 0}, {255, 255}}), "[0,255]", TValueKind::vkSet},
        PatternCase {"setPlusEmptyRange", Added(Single(5), {{9, 7}}), "[5]", TValueKind::vkSet}),
    CaseName());

// After AddRange turns a range or a single into a set, LoRange/HiRange or ByteValue keep their
// former bytes. TValue::Another copies ByteValue as well.
TEST(TValue, AddRangeKeepsTheBytesOfTheFormerKind)
{
    TValue range = Range(1, 3);
    range.AddRange(5, 5);
    EXPECT_EQ(range.LoRange, 1);
    EXPECT_EQ(range.HiRange, 3);

    TValue single = Single(7);
    single.AddRange(9, 9);
    EXPECT_EQ(single.ByteValue, 7);
    EXPECT_EQ(TValue::Another(single)->ByteValue, 7);
}

// Walks all 256 byte values. The empty pattern and the reversed Range(5, 3) contain none of them.
TEST(TValue, HasElementCoversExactlyThePattern)
{
    TValue set;
    set.AddRange(1, 3);
    set.AddRange(200, 200);
    for (int b = 0; b < 256; ++b) {
        const auto value = static_cast<quint8>(b);
        EXPECT_FALSE(TValue {}.HasElement(value));
        EXPECT_EQ(Single(96).HasElement(value), b == 96);
        EXPECT_EQ(Range(10, 20).HasElement(value), b >= 10 && b <= 20);
        EXPECT_FALSE(Range(5, 3).HasElement(value));
        EXPECT_EQ(set.HasElement(value), (b >= 1 && b <= 3) || b == 200) << b;
    }
}

TEST(TValues, AnotherCopiesDeeplyAndSetValueReplaces)
{
    TValues values;
    for (const TColumn column : AllColumns)
        values.SetValue(column, std::make_unique<TValue>(Single(static_cast<quint8>(column))));
    TValues copy = TValues::Another(values);
    // Replacing C after the copy must leave the copy at "2". Distinct addresses for A show that
    // Another built new TValue objects instead of sharing them.
    values.SetValue(TColumn::C, std::make_unique<TValue>(Range(1, 9)));
    EXPECT_EQ(values.GetValue(TColumn::C).ToString(), QStringLiteral("[1-9]"));
    EXPECT_EQ(copy.GetValue(TColumn::C).ToString(), QStringLiteral("2"));
    EXPECT_NE(&copy.GetValue(TColumn::A), &values.GetValue(TColumn::A));
}

// MediaName gives an empty string for media 3, which has no name, while MediaLabel falls back to
// the number.
TEST(Media, NamesAndLabels)
{
    EXPECT_EQ(MediaName(1), QStringLiteral("Electricity (AC)"));
    EXPECT_EQ(MediaName(6), QStringLiteral("Thermal (hot)"));
    EXPECT_EQ(MediaName(3), QString());
    EXPECT_EQ(MediaLabel(3), QStringLiteral("3"));
    EXPECT_EQ(MediaLabel(9), QStringLiteral("Water (hot)"));
}

} // namespace
