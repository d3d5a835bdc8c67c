// SML files written from the documented layout, read back: transport, messages, every kind of
// value, and the damage meters and copies do to files.

#include "SmlWriter.h"
#include "readout/Crc.h"
#include "tests/readout/ReadoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using sml::TBytes;

// Code groups of the energy register, written as the octet string of an entry's code.
const TBytes ElectricityEnergy {1, 0, 1, 8, 0, 255};
const TBytes ElectricityPower {1, 0, 16, 7, 0, 255};
// A server ID with media 1, a three-letter maker, block 0 and serial 123456, which the first test
// expects to be noted as a meter number.
const TBytes ServerId = sml::MeterNumber(1, "KES", 0, 123456);

// Unit codes that the reader renders as Wh and W, as the expected texts of the first test show.
constexpr int Wh = 30;
constexpr int W = 27;

// With a pieceSize of 0 the whole input goes in at once; a smaller size splits it over several
// Feed calls.
std::vector<TReadoutEntry> ReadBytes(const TBytes& bytes, std::size_t pieceSize = 0)
{
    return ReadEntries(TBytes(bytes), pieceSize);
}

TEST(SmlFile, ReadsAPushOfOpenValueListAndClose)
{
    // The status 0x00000182 comes back as a note. The second entry has no status, unit or scaler
    // and holds a text value.
    const TBytes file = sml::Push(ServerId,
        {{ElectricityEnergy, sml::Unsigned(133124849, 4), Wh, -1, 0x00000182},
            {{129, 129, 199, 130, 3, 255}, sml::Text("KES"), {}, {}, {}},
            {ElectricityPower, sml::Signed(1394, 2), W, -1, {}}});
    const std::vector<TReadoutEntry> entries = ReadBytes(file);
    // Seven entries in byte order: the whole file, then the open response, the get-list response,
    // its three list entries, and the close response.
    ASSERT_EQ(entries.size(), 7u);

    const TReadoutEntry& whole = entries[0];
    EXPECT_EQ(whole.Text, "SML file, " + std::to_string(file.size()) + " bytes");
    EXPECT_EQ(whole.Offset, 0u);
    EXPECT_EQ(whole.Length, file.size());
    // The file carries one check, its CRC-16/X.25 over the whole frame.
    ASSERT_EQ(whole.Checks.size(), 1u);
    EXPECT_EQ(whole.Checks[0].Name, "CRC-16/X.25");
    EXPECT_TRUE(whole.Checks[0].Holds);

    const std::vector<std::string> messages {entries[1].Text, entries[2].Text, entries[6].Text};
    EXPECT_EQ(messages, (std::vector<std::string> {"open response", "get-list response", "close response"}));
    // Messages sit at depth 1, with one CRC check each, and list entries sit at depth 2.
    for (const TReadoutEntry* message : {&entries[1], &entries[2], &entries[6]}) {
        EXPECT_EQ(message->Depth, 1);
        ASSERT_EQ(message->Checks.size(), 1u);
        EXPECT_TRUE(message->Checks[0].Holds) << message->Text;
    }
    EXPECT_EQ(
        entries[2].Notes.front(), "server ID 0A 01 4B 45 53 00 00 01 E2 40: meter number 1KES0000123456");

    const TReadoutEntry& energy = entries[3];
    EXPECT_EQ(energy.Depth, 2);
    EXPECT_EQ(energy.CodeText, "1-0:1.8.0*255");
    EXPECT_EQ(energy.Code, (TCodeGroups {1, 0, 1, 8, 0, 255}));
    // The raw 133124849 with scaler -1 gives 13312484.9, because the scaler moves the decimal
    // point one place to the left.
    EXPECT_EQ(energy.Values, (std::vector<TEntryValue> {{"13312484.9", "Wh", {}}}));
    EXPECT_EQ(energy.Raw, "133124849");
    EXPECT_EQ(energy.Scaler, -1);
    EXPECT_EQ(energy.Text, "1-0:1.8.0*255 = 13312484.9 Wh");
    EXPECT_EQ(energy.Notes, (std::vector<std::string> {"status 0x00000182"}));
    // the entry's bytes are where its list begins in the file
    EXPECT_EQ(file[energy.Offset], 0x77);

    // An octet value reads as hexadecimal pairs and its spelled text. Its code keeps the groups
    // 129-129 as written.
    EXPECT_EQ(entries[4].Values, (std::vector<TEntryValue> {{"4B 45 53", "", std::string("KES")}}));
    EXPECT_EQ(entries[4].Text, "129-129:199.130.3*255 = \"KES\"");
    EXPECT_EQ(entries[5].Values, (std::vector<TEntryValue> {{"139.4", "W", {}}}));
}

// Every width of integer meters send, scaled to exact decimal text.
struct ValueCase
{
    TBytes Value;
    int Scaler;
    // The value after scaling, as exact decimal text.
    const char* Scaled;
    // The integer before scaling.
    const char* Raw;
};

class SmlValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(SmlValues, AreScaledExactly)
{
    const ValueCase& c = GetParam();
    // WithCode drops the file and message entries, so only the one value entry is left.
    const std::vector<TReadoutEntry> values
        = WithCode(ReadBytes(sml::Push(ServerId, {{ElectricityEnergy, c.Value, Wh, c.Scaler, {}}})));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].Values.at(0).Value, c.Scaled);
    EXPECT_EQ(values[0].Raw, c.Raw);
}

// The extremes at width 8 show that scaling covers the full 64-bit range: UINT64_MAX with scaler
// -1 is 1844674407370955161.5. A positive scaler appends zeros (255 with 2 gives 25500), and a raw
// 0 with -1 still gets one fractional digit, 0.0.
INSTANTIATE_TEST_SUITE_P(Widths, SmlValues,
    testing::Values(ValueCase {sml::Signed(-5, 1), -1, "-0.5", "-5"},
        ValueCase {sml::Signed(-32768, 2), 0, "-32768", "-32768"},
        ValueCase {sml::Signed(-1, 3), -2, "-0.01", "-1"},
        ValueCase {sml::Signed(2147483647, 4), -3, "2147483.647", "2147483647"},
        ValueCase {sml::Signed(-219324321, 5), -1, "-21932432.1", "-219324321"},
        ValueCase {sml::Signed(INT64_MIN, 8), -1, "-922337203685477580.8", "-9223372036854775808"},
        ValueCase {sml::Unsigned(255, 1), 2, "25500", "255"},
        ValueCase {sml::Unsigned(65535, 2), -4, "6.5535", "65535"},
        ValueCase {sml::Unsigned(0xFFFFFF, 3), 0, "16777215", "16777215"},
        ValueCase {sml::Unsigned(7, 4), -3, "0.007", "7"},
        ValueCase {sml::Unsigned(UINT64_MAX, 8), -1, "1844674407370955161.5", "18446744073709551615"},
        ValueCase {sml::Unsigned(0, 4), -1, "0.0", "0"}, ValueCase {sml::Boolean(true), 0, "true", "true"}));

// The time of a value in each form SML_Time takes: a second index, a UTC time stamp, and a local
// time stamp whose second element is the offset of the time zone and whose third is the offset of
// daylight saving time, both in minutes and both added.
TEST(SmlFile, ReadsTheTimeOfAValueInEachForm)
{
    constexpr std::uint32_t Noon24June2026 = 1782302400;
    // Builds the local form: tag 3, then a list of the time stamp, the zone offset and the
    // daylight offset, each offset in minutes.
    const auto local = [](int zoneMinutes, int seasonMinutes) {
        return sml::List({sml::Unsigned(3, 1),
            sml::List({sml::Unsigned(Noon24June2026, 4), sml::Signed(zoneMinutes, 2),
                sml::Signed(seasonMinutes, 2)})});
    };
    // A bare unsigned reads as a second index, just as tag 1 does. Zone 60 plus season 60 adds two
    // hours to 12:00 to give 14:00, and -300 plus 60 takes four hours off to give 08:00.
    struct
    {
        TBytes Time;
        const char* Note;
    } const cases[] = {{sml::List({sml::Unsigned(1, 1), sml::Unsigned(1234, 4)}), "time: second index 1234"},
        {sml::Unsigned(1234, 4), "time: second index 1234"},
        {sml::List({sml::Unsigned(2, 1), sml::Unsigned(Noon24June2026, 4)}), "time: 2026-06-24 12:00:00 UTC"},
        {local(60, 0), "time: 2026-06-24 13:00:00 local time"},
        {local(60, 60), "time: 2026-06-24 14:00:00 local time"},
        {local(-300, 60), "time: 2026-06-24 08:00:00 local time"},
        // offsets wider than their 16 bits, which would overflow the sum
        {sml::List({sml::Unsigned(3, 1),
             sml::List({sml::Unsigned(Noon24June2026, 4), sml::Signed(INT64_MAX, 8), sml::Signed(60, 2)})}),
            "time: a time of a form not read"}};
    // Each case must give exactly one note, the time, since the entry carries no status.
    for (const auto& c : cases) {
        const std::vector<TReadoutEntry> values = WithCode(
            ReadBytes(sml::Push(ServerId, {{ElectricityEnergy, sml::Unsigned(5, 4), Wh, 0, {}, c.Time}})));
        ASSERT_EQ(values.size(), 1u) << c.Note;
        EXPECT_EQ(values[0].Notes, (std::vector<std::string> {c.Note}));
    }
}

TEST(SmlFile, ReadsLongFieldsWithTypeLengthFieldsOfSeveralBytes)
{
    // 48 key bytes make an octet string too long for a type-length field of one byte, and 21
    // entries make a list too long for one as well.
    TBytes key(48);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<sml::TEntry> many;
    for (std::uint8_t rate = 0; rate < 20; ++rate)
        many.push_back({{1, 0, 1, 8, rate, 255}, sml::Unsigned(rate, 2), Wh, 0, {}});
    many.push_back({{129, 129, 199, 130, 5, 255}, sml::Octets(key), {}, {}, {}});
    const std::vector<TReadoutEntry> values = WithCode(ReadBytes(sml::Push(ServerId, many)));
    ASSERT_EQ(values.size(), 21u);
    // Entry 19 is the rate-19 register, whose value is 19.
    EXPECT_EQ(values[19].Values[0].Value, "19");
    EXPECT_EQ(values[20].Raw, HexOctets(key));
    EXPECT_TRUE(HasNoProblems(values));
}

TEST(SmlFile, UndoesTheEscapeOfFourEscapeBytesInAValue)
{
    // The value holds four 0x1B bytes, which File doubles as an escape. The reader must undo that,
    // so the raw value comes back as five bytes.
    const TBytes file = sml::Push(ServerId,
        {{ElectricityEnergy, sml::Octets({0x1B, 0x1B, 0x1B, 0x1B, 0x42}), {}, {}, {}},
            {ElectricityPower, sml::Unsigned(612, 2), W, 0, {}}});
    const std::vector<TReadoutEntry> entries = ReadBytes(file);
    EXPECT_TRUE(HasNoProblems(entries));
    const std::vector<TReadoutEntry> values = WithCode(entries);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].Raw, "1B 1B 1B 1B 42");
    // after the escape, offsets still point at the bytes of the input
    EXPECT_EQ(file[values[1].Offset], 0x77);
    EXPECT_EQ(file[values[1].Offset + 4], 16);
    EXPECT_EQ(values[1].Values[0].Value, "612");
}

TEST(SmlFile, NamesTheVariantWhereAMeterSendsAnotherCrc)
{
    TBytes file = sml::Push(ServerId, {{ElectricityEnergy, sml::Unsigned(1, 1), Wh, 0, {}}});
    // The bytes that each candidate sum covers: the whole file except its last two CRC bytes.
    const TBytes summed(file.begin(), file.end() - 2);
    const std::uint16_t kermit = Crc16Kermit(summed);
    const std::uint16_t x25 = Crc16X25(summed);

    struct
    {
        std::uint8_t First, Second;
        bool Holds;
        const char* Variant;
    } const cases[] = {{static_cast<std::uint8_t>(kermit), static_cast<std::uint8_t>(kermit >> 8), true,
                           "as CRC-16/KERMIT, which some meters send in its place"},
        {static_cast<std::uint8_t>(x25 >> 8), static_cast<std::uint8_t>(x25), true,
            "with its bytes high first"},
        {static_cast<std::uint8_t>(x25 ^ 0x55), static_cast<std::uint8_t>(x25 >> 8), false, ""}};
    // Three tails are written over the last two bytes. The KERMIT sum low byte first holds under
    // its variant name, the X.25 sum high byte first holds as byte-swapped, and a wrong byte fails
    // with no variant.
    for (const auto& c : cases) {
        file[file.size() - 2] = c.First;
        file[file.size() - 1] = c.Second;
        const std::vector<TReadoutEntry> entries = ReadBytes(file);
        ASSERT_EQ(entries[0].Checks.size(), 1u);
        EXPECT_EQ(entries[0].Checks[0].Holds, c.Holds) << c.Variant;
        EXPECT_EQ(entries[0].Checks[0].Variant, c.Variant);
        // the file is read whether its CRC holds or not
        EXPECT_EQ(WithCode(entries).size(), 1u);
    }
}

// Some meters of one maker send an unsigned power as a signed integer: the other reading is noted.
TEST(SmlFile, NotesTheUnsignedReadingOfANegativePowerOfThatMaker)
{
    // Builds a file whose server ID names the given maker and which holds one power entry with
    // scaler -2, and returns that entry's notes.
    const auto noteOf = [](const std::string& maker, const TBytes& value, int unit) {
        const std::vector<TReadoutEntry> values = WithCode(ReadBytes(
            sml::Push(sml::MeterNumber(1, maker, 0, 1), {{ElectricityPower, value, unit, -2, {}}})));
        return values.at(0).Notes;
    };
    // -1 in 2 bytes read unsigned is 65535, which with scaler -2 is 655.35 W. -100 in 3 bytes is
    // 16777116, which gives 167771.16 W.
    EXPECT_EQ(noteOf("DZG", sml::Signed(-1, 2), W),
        (std::vector<std::string> {
            "some meters of this maker send an unsigned power as signed: read unsigned it is 655.35 W"}));
    EXPECT_EQ(noteOf("DZG", sml::Signed(-100, 3), W),
        (std::vector<std::string> {
            "some meters of this maker send an unsigned power as signed: read unsigned it is 167771.16 W"}));
    // No note is given for a positive value, a 4-byte value, an energy unit, or another maker.
    EXPECT_TRUE(noteOf("DZG", sml::Signed(100, 2), W).empty());
    EXPECT_TRUE(noteOf("DZG", sml::Signed(-1, 4), W).empty());
    EXPECT_TRUE(noteOf("DZG", sml::Signed(-1, 2), Wh).empty());
    EXPECT_TRUE(noteOf("EMH", sml::Signed(-1, 2), W).empty());
}

TEST(SmlFile, ReadsAFileFedAByteAtATimeAsAWhole)
{
    const TBytes file = sml::Push(ServerId, {{ElectricityEnergy, sml::Unsigned(5, 4), Wh, 0, {}}});
    const TBytes twice = sml::Concatenated({file, file});
    const std::vector<TReadoutEntry> whole = ReadBytes(twice);
    // Two copies fed a byte at a time must give the same entries at the same offsets as the input
    // fed whole.
    const std::vector<TReadoutEntry> bytewise = ReadBytes(twice, 1);
    ASSERT_EQ(whole.size(), bytewise.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].Text, bytewise[i].Text);
        EXPECT_EQ(whole[i].Offset, bytewise[i].Offset);
    }
    // The second file's value lies exactly one file length after the first's.
    EXPECT_EQ(WithCode(whole).at(1).Offset, WithCode(whole).at(0).Offset + file.size());
}

TEST(SmlFile, SaysWhichBytesBeforeTheFirstFileBelongToNoFile)
{
    const TBytes file = sml::Push(ServerId, {{ElectricityEnergy, sml::Unsigned(5, 4), Wh, 0, {}}});
    const std::vector<TReadoutEntry> entries
        = ReadBytes(sml::Concatenated({{0x00, 0xFF, 0x1B, 0x1B, 0x07}, file}));
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text, "5 bytes of no known frame at byte 0");
    EXPECT_TRUE(HasNoProblems({entries[0]}));
    EXPECT_EQ(entries[1].Offset, 5u);
    EXPECT_TRUE(HasNoProblems(entries));
}

// Damage of every kind: a problem names its byte offset, and the next file is still read.
struct DamageCase
{
    const char* Name;
    TBytes Damaged;
    TProblemKind Kind;
};

// Prints only the case name, which keeps the failure output short.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.Name;
}

TBytes WithListHead(std::uint8_t listHead, const TBytes& rest)
{
    // File still adds the start sequence, the end sequence and a correct CRC, so only the inner
    // element is damaged.
    return sml::File({sml::Concatenated({{listHead}, rest})});
}

TBytes NestedLists(int depth)
{
    // Wraps an absent element in depth lists, innermost first. At depth 40 the test expects the
    // reader's nesting limit to be passed.
    TBytes nested = sml::Absent();
    for (int level = 0; level < depth; ++level)
        nested = sml::List({nested});
    return sml::File({nested});
}

// A value list entry whose scaler is no signed byte: a power of ten with millions of digits.
TBytes HugeScaler()
{
    // The scaler is a 4-byte integer of 2000000000, in the seven-field layout that ListEntry
    // writes.
    const TBytes entry = sml::List({sml::Octets({1, 0, 1, 8, 0, 255}), sml::Absent(), sml::Absent(),
        sml::Unsigned(30, 1), sml::Signed(2000000000, 4), sml::Unsigned(1, 4), sml::Absent()});
    // The same message tag that GetListResponse uses, here with a one-byte server ID.
    return sml::File({sml::Message(0x0701,
        sml::List({sml::Absent(), sml::Octets({1}), sml::Absent(), sml::Absent(), sml::List({entry}),
            sml::Absent(), sml::Absent()}))});
}

TBytes CutShort()
{
    const TBytes file = sml::Push(ServerId, {{ElectricityEnergy, sml::Unsigned(5, 4), Wh, 0, {}}});
    // Keeps only the first 40 bytes, so the file stops before its end sequence.
    return TBytes(file.begin(), file.begin() + 40);
}

class DamagedSmlFiles : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedSmlFiles, AreReportedAtTheirOffsetAndTheNextFileIsRead)
{
    const TBytes next = sml::Push(ServerId, {{ElectricityEnergy, sml::Unsigned(42, 4), Wh, 0, {}}});
    const TBytes input = sml::Concatenated({GetParam().Damaged, next});
    const std::vector<TReadoutEntry> entries = ReadBytes(input);
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Kind, GetParam().Kind) << problems[0].Message;
    // The first problem must lie within the damaged bytes or right at their end.
    EXPECT_LT(problems[0].Offset, GetParam().Damaged.size() + 1) << problems[0].Message;
    const std::vector<TReadoutEntry> values = WithCode(entries);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back().Values.at(0).Value, "42");
    // The next file must read the same as it does alone, shifted by exactly the damaged bytes.
    // This shows that the reader takes up again without losing or skipping bytes.
    EXPECT_EQ(values.back().Offset - GetParam().Damaged.size(), WithCode(ReadBytes(next)).at(0).Offset);
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedSmlFiles,
    testing::Values(DamageCase {"cut short", CutShort(), TProblemKind::Truncated},
        // an octet string of 14 bytes with only 3 there
        DamageCase {"length past the end", WithListHead(0x71, {0x0F, 0x01, 0x02}), TProblemKind::Truncated},
        // a list that says it holds 0xFFFF elements
        DamageCase {"count of millions", WithListHead(0xFF, {0x8F, 0x8F, 0x0F, 0x01}), TProblemKind::Length},
        DamageCase {"lists nested without end", NestedLists(40), TProblemKind::Limit},
        DamageCase {"an unknown type", WithListHead(0x71, {0x21, 0x01}), TProblemKind::Form},
        DamageCase {"no message", sml::File({sml::Unsigned(7, 2)}), TProblemKind::Form},
        DamageCase {"a scaler of millions", HugeScaler(), TProblemKind::Form},
        DamageCase {"an integer of 9 bytes", WithListHead(0x71, {0x6A, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
            TProblemKind::Form}),
    [](const testing::TestParamInfo<DamageCase>& tested) {
        std::string name = tested.param.Name;
        // gtest needs parameter names made of letters, digits and underscores, so the spaces
        // become underscores.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(SmlFile, AFileWithoutEndInItsFirst64KiBIsReadAsFarAsItGoes)
{
    TBytes endless {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01};
    // Only the start sequence and 0x01 filler follow, so no end sequence ever comes.
    endless.resize(200000, 0x01);
    // It is fed in 4096-byte pieces, so the 64 KiB cap must hold across Feed calls; the first
    // entry stops at 65536 bytes.
    const std::vector<TReadoutEntry> entries = ReadBytes(endless, 4096);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].Length, 65536u);
    EXPECT_EQ(AllProblems(entries).at(0).Message, "no end sequence in the first 64 KiB of the file");
}

} // namespace
