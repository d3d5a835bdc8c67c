// A-XDR Data as DLMS APDUs carry it, written from the documented encoding and read back: every
// type meters send, shown as a readout entry shows it, and the damage that ends a reading.

#include "DlmsWriter.h"
#include "readout/AxdrData.h"
#include "readout/DlmsValue.h"
#include "tests/readout/ReadoutTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using dlms::TBytes;

// The unit code the cases print as " V".
constexpr int V = 35;

// The element the bytes hold, read to their end; damage fails the test, saying where and what.
TAxdrNode ReadWhole(const TBytes& bytes)
{
    std::size_t at = 0;
    std::optional<EDlmsDamage> damage;
    // Given the damage out-parameter, the reader stores damage there instead of throwing, and
    // returns what it read so far.
    TAxdrNode node = ReadAxdrData(bytes, at, damage);
    if (damage)
        ADD_FAILURE() << ProblemKindName(damage->Kind) << " at byte " << damage->Offset << ": "
                      << damage->Message;
    else
        EXPECT_EQ(at, bytes.size());
    return node;
}

struct ValueCase
{
    const char* Name;
    TBytes Data;
    TScale Scale;
    const char* Shown; // as the entry's text shows the value
    // The value before scaling, or the bytes in hex for strings and date-times. It is empty for
    // the null, boolean, enum and structure cases.
    const char* Raw;
};

class AxdrValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(AxdrValues, AreShownAsSentAndScaled)
{
    const ValueCase& c = GetParam();
    const TAxdrNode node = ReadWhole(c.Data);
    TReadoutEntry entry;
    // The scale changes only the shown text; Raw keeps the value as sent.
    SetEntryValue(node, c.Scale, entry);
    EXPECT_EQ(ShownValue(entry, node), c.Shown);
    EXPECT_EQ(entry.Raw, c.Raw);
}

// Twelve date-time bytes, used inside an octet-string to check that such contents are shown as a
// date-time.
const TBytes Dec16 = dlms::DateTimeBytes(2019, 12, 16, 7, 59, 40);

// Worked examples: -5 with scaler -1 shows -0.5 V, and the lowest double_long times 10^2 gives
// -214748364800, past 32 bits. The lowest long64 shifted one place keeps every digit. The seven
// bits 1011001, padded with a zero, give the raw byte B2. An enum is left unscaled, and 1e21 is
// written out in full. Invalid UTF-8 and twelve 0x99 bytes fall back to hex. Time byte 0x19 gives
// 25 hundredths, all-FF time shows --:--:--, and 300 elements need a long-form count.
INSTANTIATE_TEST_SUITE_P(EveryType, AxdrValues,
    testing::Values(ValueCase {"null", dlms::Null(), {}, "null", ""},
        ValueCase {"boolean", dlms::Boolean(true), {}, "true", ""},
        ValueCase {"bit_string", dlms::BitString("1011001"), {}, "1011001", "B2"},
        ValueCase {"integer", dlms::Integer(-5), {-1, V}, "-0.5 V", "-5"},
        ValueCase {"long", dlms::Long(-32768), {}, "-32768", "-32768"},
        ValueCase {"double_long", dlms::DoubleLong(-2147483647 - 1), {2, {}}, "-214748364800", "-2147483648"},
        ValueCase {"long64", dlms::Long64(std::numeric_limits<std::int64_t>::min()), {-1, {}},
            "-922337203685477580.8", "-9223372036854775808"},
        ValueCase {"unsigned", dlms::Unsigned(255), {2, {}}, "25500", "255"},
        ValueCase {"long_unsigned", dlms::LongUnsigned(2307), {-1, V}, "230.7 V", "2307"},
        ValueCase {"double_long_unsigned", dlms::DoubleLongUnsigned(7), {-3, 30}, "0.007 Wh", "7"},
        ValueCase {"long64_unsigned", dlms::Long64Unsigned(std::numeric_limits<std::uint64_t>::max()), {},
            "18446744073709551615", "18446744073709551615"},
        ValueCase {"enum", dlms::Enum(35), {-1, V}, "35", ""},
        ValueCase {"float32", dlms::Float32(230.7f), {}, "230.7", "230.7"},
        ValueCase {"float32_scaled", dlms::Float32(230.7f), {-1, V}, "23.07 V", "230.7"},
        ValueCase {"float64", dlms::Float64(-0.125), {}, "-0.125", "-0.125"},
        ValueCase {
            "float64_large", dlms::Float64(1e21), {}, "1000000000000000000000", "1000000000000000000000"},
        ValueCase {"float64_nan", dlms::Float64(std::nan("")), {}, "NaN", "NaN"},
        ValueCase {"octets_spelling_text", dlms::Octets({'K', 'F', 'M', '_', '0', '0', '1'}), {},
            "\"KFM_001\"", "4B 46 4D 5F 30 30 31"},
        ValueCase {"octets_of_a_date_time", dlms::Octets(Dec16), {}, "2019-12-16 07:59:40",
            "07 E3 0C 10 FF 07 3B 28 FF 80 00 FF"},
        ValueCase {"octets_of_12_bytes_that_are_no_date", dlms::Octets(TBytes(12, 0x99)), {},
            "99 99 99 99 99 99 99 99 99 99 99 99", "99 99 99 99 99 99 99 99 99 99 99 99"},
        ValueCase {"octets", dlms::Octets({0x01, 0x02, 0xFF}), {}, "01 02 FF", "01 02 FF"},
        ValueCase {
            "visible_string", dlms::Visible("MA304H3E"), {}, "\"MA304H3E\"", "4D 41 33 30 34 48 33 45"},
        ValueCase {
            "utf8_string", dlms::Utf8("Z\xC3\xA4hler"), {}, "\"Z\xC3\xA4hler\"", "5A C3 A4 68 6C 65 72"},
        ValueCase {"utf8_string_that_is_not", dlms::Utf8("Z\xC3"), {}, "5A C3", "5A C3"},
        ValueCase {"date_time", dlms::Concatenated({{0x19}, dlms::DateTimeBytes(2026, 3, 29, 2, 30, 0, -60)}),
            {}, "2026-03-29 02:30:00", "07 EA 03 1D FF 02 1E 00 FF FF C4 FF"},
        ValueCase {"date", TBytes {0x1A, 0x07, 0xEA, 0x0C, 0x0D, 0xFF}, {}, "2026-12-13", "07 EA 0C 0D FF"},
        ValueCase {"time", TBytes {0x1B, 0x07, 0x3B, 0x28, 0x19}, {}, "07:59:40.25", "07 3B 28 19"},
        ValueCase {
            "time_not_specified", TBytes {0x1B, 0xFF, 0xFF, 0xFF, 0xFF}, {}, "--:--:--", "FF FF FF FF"},
        ValueCase {"structure", dlms::Structure({dlms::Null(), dlms::Null()}), {}, "a structure of 2", ""},
        ValueCase {"array_of_300_long_form", dlms::Array(std::vector<TBytes>(300, dlms::Unsigned(1))), {},
            "an array of 300", ""}),
    [](const testing::TestParamInfo<ValueCase>& tested) { return std::string(tested.param.Name); });

TEST(AxdrData, ReadsLongLengthsOfOneAndTwoBytes)
{
    const TBytes bytes200(200, 0xAB);
    const TBytes short200 = dlms::Octets(bytes200);
    // 0x09 starts an octet-string. A length of 128 or more is written as 0x80 plus the number of
    // length bytes, then those bytes: 0x81 200, or 0x82 0x03 0xE8 for 1000.
    EXPECT_EQ((TBytes(short200.begin(), short200.begin() + 3)), (TBytes {0x09, 0x81, 200}));
    EXPECT_EQ(ReadWhole(short200).Data.size(), 200u);
    const TBytes bytes1000(1000, 0xCD);
    const TBytes long1000 = dlms::Octets(bytes1000);
    EXPECT_EQ((TBytes(long1000.begin(), long1000.begin() + 4)), (TBytes {0x09, 0x82, 0x03, 0xE8}));
    EXPECT_EQ(ReadWhole(long1000).Data.size(), 1000u);
}

// A bit-string of whole bytes takes those bytes and no more: the element after it in a
// structure is read from where it ends.
TEST(AxdrData, ABitStringOfWholeBytesEndsWhereItsBytesDo)
{
    const TBytes bytes = dlms::Structure({dlms::BitString("1010000011110000"), dlms::LongUnsigned(2307)});
    const TAxdrNode node = ReadWhole(bytes);
    ASSERT_EQ(node.Items.size(), 2u);
    // Sixteen bits fill two bytes exactly, so the next element begins right after A0 F0.
    EXPECT_EQ(node.Items[0].Bits, 16u);
    EXPECT_EQ(HexOctets(node.Items[0].Data), "A0 F0");
    EXPECT_EQ(node.Items[1].Type, TAxdrType::LongUnsigned);
    EXPECT_EQ(node.Items[1].Unsigned(), 2307u);
}

TEST(AxdrData, ReadsACompactArrayFromItsTypeAndContents)
{
    // elements {long-unsigned, octet-string}: 5 "AB", 6 "C"
    const TBytes compact {
        0x13, 0x02, 0x02, 0x12, 0x09, 0x09, 0x00, 0x05, 0x02, 'A', 'B', 0x00, 0x06, 0x01, 'C'};
    // Tag 0x13 comes first, then the element type: structure 0x02 of two members, 0x12
    // long-unsigned and 0x09 octet-string. Then comes a contents length of 0x09; the untagged 00
    // 05, 02 'A' 'B', 00 06 and 01 'C' add up to those nine bytes.
    const TAxdrNode node = ReadWhole(compact);
    ASSERT_EQ(node.Items.size(), 2u);
    EXPECT_EQ(node.Items[1].Type, TAxdrType::Structure);
    EXPECT_EQ(node.Items[1].Items[0].Unsigned(), 6u);
    EXPECT_EQ(node.Items[0].Items[1].Data.size(), 2u);
    EXPECT_EQ(node.Items[0].Items[1].Data[1], 'B');
    // an array type gives its number of elements in two bytes
    const TBytes arrayElements {0x13, 0x01, 0x00, 0x02, 0x11, 0x04, 1, 2, 3, 4};
    // Array 0x01 of two elements (00 02), each of unsigned 0x11, then four content bytes, so each
    // element holds two of 1, 2, 3, 4.
    const TAxdrNode arrays = ReadWhole(arrayElements);
    ASSERT_EQ(arrays.Items.size(), 2u);
    EXPECT_EQ(arrays.Items[1].Items[1].Unsigned(), 4u);
}

TEST(AxdrData, KeepsWhatWasReadBeforeDamageWhenAskedTo)
{
    const TBytes damaged = dlms::Concatenated(
        {{0x01, 0x03}, dlms::Unsigned(1), dlms::Structure({dlms::Unsigned(2), dlms::Unsigned(3)}), {0x07}});
    std::size_t at = 0;
    std::optional<EDlmsDamage> damage;
    const TAxdrNode node = ReadAxdrData(damaged, at, damage);
    ASSERT_TRUE(damage);
    // The array promises three elements, but the third starts with 0x07, which the reader does not
    // know (as the unknown_tag case shows). So damage is at the last byte, and the first two
    // elements are kept.
    EXPECT_EQ(damage->Offset, damaged.size() - 1);
    ASSERT_EQ(node.Items.size(), 2u);
    EXPECT_EQ(node.Items[1].Items[1].Unsigned(), 3u);
    at = 0;
    // Without the out-parameter, the same bytes throw EDlmsDamage instead.
    EXPECT_THROW(ReadAxdrData(damaged, at), EDlmsDamage);
}

struct DamageCase
{
    const char* Name;
    TBytes Data;
    TProblemKind Kind;
    std::size_t Offset;
};

// gtest prints a failing parameter through PrintTo, so cases show their Name rather than their
// bytes.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.Name;
}

class DamagedAxdr : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedAxdr, IsReportedAtItsOffset)
{
    std::size_t at = 0;
    try {
        ReadAxdrData(GetParam().Data, at);
        FAIL() << "no damage found";
    } catch (const EDlmsDamage& damage) {
        EXPECT_EQ(damage.Kind, GetParam().Kind) << damage.Message;
        EXPECT_EQ(damage.Offset, GetParam().Offset) << damage.Message;
    }
}

TBytes Nested(int depth)
{
    TBytes nested = dlms::Null();
    // Each level wraps the previous bytes in a structure tag and a count of one, two bytes in all.
    for (int level = 0; level < depth; ++level)
        nested = dlms::Structure({nested});
    return nested;
}

// Nested(40) hits the limit at byte 32, where the seventeenth structure starts. 0x82 FF FF asks
// for 65535 elements with no bytes behind them, a Length fault at the tag. 0x85 asks for five
// length bytes, a Form fault at the length byte. A compact array may not hold elements of no bytes
// or another compact array, and empty input is truncated at 0.
INSTANTIATE_TEST_SUITE_P(Faults, DamagedAxdr,
    testing::Values(DamageCase {"unknown_tag", {0x02, 0x01, 0x07}, TProblemKind::Form, 2},
        DamageCase {"count_of_thousands", {0x01, 0x82, 0xFF, 0xFF, 0x00}, TProblemKind::Length, 0},
        DamageCase {"string_past_the_end", {0x09, 0x0A, 'a', 'b', 'c'}, TProblemKind::Truncated, 0},
        DamageCase {"integer_cut_short", {0x06, 0x00, 0x01}, TProblemKind::Truncated, 0},
        DamageCase {"length_of_five_bytes", {0x09, 0x85, 0, 0, 0, 0, 1}, TProblemKind::Form, 1},
        DamageCase {"nested_without_end", Nested(40), TProblemKind::Limit, 32},
        DamageCase {"compact_elements_of_no_bytes", {0x13, 0x00, 0x02, 0x00, 0x00}, TProblemKind::Form, 0},
        DamageCase {"compact_array_in_a_compact_array", {0x13, 0x13, 0x00}, TProblemKind::Form, 1},
        DamageCase {"compact_contents_past_the_end", {0x13, 0x11, 0x05, 0x01}, TProblemKind::Truncated, 0},
        DamageCase {"nothing", {}, TProblemKind::Truncated, 0}),
    [](const testing::TestParamInfo<DamageCase>& tested) { return std::string(tested.param.Name); });

TEST(DlmsValue, ACodeIsSixBytesThatSpellNoText)
{
    // A code is an octet-string of exactly six bytes; printable bytes such as MA105H, a five-byte
    // string or a visible-string are refused.
    EXPECT_EQ(ReadCode(ReadWhole(dlms::Code({1, 0, 1, 8, 0, 255}))), (TCodeGroups {1, 0, 1, 8, 0, 255}));
    EXPECT_FALSE(ReadCode(ReadWhole(dlms::Octets({'M', 'A', '1', '0', '5', 'H'}))));
    EXPECT_FALSE(ReadCode(ReadWhole(dlms::Octets({1, 0, 1, 8, 0}))));
    EXPECT_FALSE(ReadCode(ReadWhole(dlms::Visible("\x01\x02\x03\x04\x05\x06"))));
}

TEST(DlmsValue, AScalerUnitIsAnIntegerAndAnEnum)
{
    // An integer scaler and an enum unit in a two-member structure.
    const std::optional<TScale> scale = ReadScalerUnit(ReadWhole(dlms::ScalerUnit(-2, 33)));
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->Scaler, -2);
    EXPECT_EQ(scale->Unit, 33);
    EXPECT_FALSE(ReadScalerUnit(ReadWhole(dlms::Structure({dlms::Integer(-2)}))));
    EXPECT_FALSE(ReadScalerUnit(ReadWhole(dlms::Structure({dlms::Visible("x"), dlms::Enum(33)}))));
    // a scaler beyond a byte's range would write thousands of zeros
    EXPECT_FALSE(ReadScalerUnit(ReadWhole(dlms::Structure({dlms::Long(30000), dlms::Enum(33)}))));
}

TEST(DlmsValue, ADateTimeNotesItsDeviationAndClockStatus)
{
    TBytes dateTime = dlms::DateTimeBytes(2026, 7, 1, 12, 0, 0, -120);
    dateTime[11] = 0x81; // daylight saving and an invalid value
    TReadoutEntry entry;
    // The shown time is the one sent; the deviation of -120 minutes and the status byte go only to
    // Notes.
    SetEntryValue(ReadWhole(dlms::Octets(dateTime)), {}, entry);
    EXPECT_EQ(entry.Values.at(0).Value, "2026-07-01 12:00:00");
    EXPECT_EQ(entry.Notes,
        (std::vector<std::string> {"deviation -120 min, daylight saving time, clock status 0x81"}));
}

} // namespace
