// The layouts in which meters lay out the values of a notification, and the list profiles that
// name and scale the values of lists that carry no codes or scalers.

#include "DlmsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dlms;
using dlms::TBytes;

// Builds a notification around the body with the defaults of Notification, frames it with
// HdlcFrames and reads only the first frame, so a body is expected to fit in one frame; at throws
// if HdlcFrames returns no frame.
std::vector<TReadoutEntry> ReadBody(const TBytes& body)
{
    return Read(HdlcFrames(Notification(body)).at(0));
}

// Finds the value entry (depth 2) with the given zero-based index, counting value entries only and
// skipping frame and APDU entries; the post-increment compares seen before counting the match, so
// index 0 returns the first depth-2 entry. Throws std::out_of_range when fewer values were read.
const TReadoutEntry& ValueAt(const std::vector<TReadoutEntry>& entries, std::size_t index)
{
    std::size_t seen = 0;
    for (const TReadoutEntry& entry : entries) {
        if (entry.Depth == 2 && seen++ == index)
            return entry;
    }
    throw std::out_of_range("no such value");
}

TEST(Notification, GivesItsDateTimeInEitherForm)
{
    // DateTimeBytes writes the deviation of -60 minutes as FF C4, its 16-bit two's complement,
    // inside a 12-byte date-time.
    const TBytes dateTime = DateTimeBytes(2026, 12, 13, 7, 59, 40, -60);
    // Each form is paired with the note expected on the APDU entry: Plain puts the date-time after
    // a 0x0C byte, AsOctetString after 0x09 0x0C, and only the second note says so.
    const std::pair<TTimeForm, const char*> forms[]
        = {{TTimeForm::Plain, "date-time 2026-12-13 07:59:40, deviation -60 min"},
            {TTimeForm::AsOctetString,
                "date-time 2026-12-13 07:59:40, deviation -60 min (sent as an octet-string)"}};
    for (const auto& [form, note] : forms) {
        const std::vector<TReadoutEntry> entries
            = Read(HdlcFrames(Notification(CodedBody(), form, dateTime)).at(0));
        // The note sits on the depth-1 (APDU) entry, and the streamed note names the form that
        // failed; the values and the absence of problems must not depend on how the date-time was
        // sent.
        EXPECT_TRUE(Contains(Notes(entries, 1), note)) << note;
        EXPECT_EQ(ValueTexts(entries), CodedValues);
        EXPECT_TRUE(HasNoProblems(entries));
    }
}

// One entry of a push object list: a structure of class, code, attribute and a fourth
// long-unsigned that is always 0 here. The expected texts show each such entry naming, in order,
// one value of the body.
TBytes CaptureObject(
    std::uint16_t objectClass, const std::array<std::uint8_t, 6>& code, std::int8_t attribute)
{
    return Structure({LongUnsigned(objectClass), Code(code), Integer(attribute), LongUnsigned(0)});
}

// One row of the layout table: a label streamed into failure messages, a body, and the texts its
// values must read as.
struct LayoutCase
{
    const char* Layout;
    TBytes Body;
    std::vector<std::string> Values; // the entries of the values, in order
};

// Every layout meters push, read by one rule: each value under its own code, scaled by the
// {scaler, unit} that goes with it.
TEST(Payload, EveryLayoutGivesEachValueUnderItsOwnCodeScaled)
{
    // One date-time as an octet-string, shared by layouts 4, 5 and 6; it reads back as 2026-12-13
    // 10:00:00.
    const TBytes clock = Octets(DateTimeBytes(2026, 12, 13, 10, 0, 0));
    // Traces of the expected texts: in layout 2 the list name has no code before it, so it reads
    // as position 1; in layout 3 the profile scales 1234 by 10^-3 to 1.234 A and 2301 by 10^-1 to
    // 230.1 V; in layout 4, 12345678 with scaler -3 gives 12345.678 Wh, while 42 has no {scaler,
    // unit} and stays 42; in layout 5, 2334 with scaler -1 is 233.4 V and 5 with scaler 3 is 5000
    // Wh; in layout 6 the clock and the unsigned 1 take no scale.
    const LayoutCase cases[] = {
        {"1: a structure {code, value, {scaler, unit}} per value", CodedBody(), CodedValues},
        {"2: codes and values in pairs after a list name",
            Structure({Visible("LIST_7"), Code({0, 0, 96, 1, 0, 255}), Visible("KES0001"),
                Code({1, 0, 1, 7, 0, 255}), DoubleLongUnsigned(1122), Code({1, 0, 2, 7, 0, 255}), Long(-5)}),
            {"position 1 = \"LIST_7\"", "0-0:96.1.0*255 = \"KES0001\"", "1-0:1.7.0*255 = 1122",
                "1-0:2.7.0*255 = -5"}},
        {"3: values alone, named by a list profile",
            Structure({Octets({'K', 'F', 'M', '_', '0', '0', '1'}), Octets(TBytes(16, '7')),
                Octets({'M', 'A', '1', '0', '5', 'H', '2', 'E'}), DoubleLongUnsigned(1122),
                DoubleLongUnsigned(0), DoubleLongUnsigned(10), DoubleLongUnsigned(0),
                DoubleLongUnsigned(1234), DoubleLongUnsigned(2301)}),
            {"1-1:0.2.129*255 = \"KFM_001\"", "0-0:96.1.0*255 = \"7777777777777777\"",
                "0-0:96.1.7*255 = \"MA105H2E\"", "1-0:1.7.0*255 = 1122 W", "1-0:2.7.0*255 = 0 W",
                "1-0:3.7.0*255 = 10 var", "1-0:4.7.0*255 = 0 var", "1-0:31.7.0*255 = 1.234 A",
                "1-0:32.7.0*255 = 230.1 V"}},
        {"4: a push object list that is the value of its own first entry",
            Structure(
                {Array({CaptureObject(40, {0, 0, 25, 9, 0, 255}, 2),
                     CaptureObject(1, {0, 0, 96, 1, 0, 255}, 2), CaptureObject(8, {0, 0, 1, 0, 0, 255}, 2),
                     CaptureObject(3, {1, 0, 1, 8, 0, 255}, 2), CaptureObject(3, {1, 0, 2, 8, 0, 255}, 2),
                     CaptureObject(3, {1, 0, 1, 7, 0, 255}, 2)}),
                    Octets({'3', '7', '0', '1', '4', '2', '6', '4'}), clock,
                    Structure({DoubleLongUnsigned(12345678), ScalerUnit(-3, Wh)}), DoubleLongUnsigned(42),
                    Structure({Long(-1500), ScalerUnit(0, W)})}),
            {"0-0:25.9.0*255 = the push object list of 6 objects", "0-0:96.1.0*255 = \"37014264\"",
                "0-0:1.0.0*255 = 2026-12-13 10:00:00", "1-0:1.8.0*255 = 12345.678 Wh", "1-0:2.8.0*255 = 42",
                "1-0:1.7.0*255 = -1500 W"}},
        {"5: flat triples after a date-time and the meter number",
            Structure({clock, Visible("KES0001"), Code({1, 0, 32, 7, 0, 255}), LongUnsigned(2334),
                ScalerUnit(-1, V), Code({1, 0, 31, 7, 0, 255}), LongUnsigned(83), ScalerUnit(-2, A),
                Code({1, 0, 1, 8, 0, 255}), DoubleLongUnsigned(5), ScalerUnit(3, Wh)}),
            {"position 1 = 2026-12-13 10:00:00", "position 2 = \"KES0001\"", "1-0:32.7.0*255 = 233.4 V",
                "1-0:31.7.0*255 = 0.83 A", "1-0:1.8.0*255 = 5000 Wh"}},
        {"6: codes with a scale and codes without in one flat list",
            Array({Code({0, 0, 96, 1, 0, 255}), Visible("KES0001"), Code({1, 0, 1, 7, 0, 255}),
                DoubleLongUnsigned(1500), ScalerUnit(0, W), Code({0, 0, 1, 0, 0, 255}), clock,
                Code({1, 0, 32, 7, 0, 255}), LongUnsigned(2301), ScalerUnit(-1, V),
                Code({0, 0, 96, 14, 0, 255}), Unsigned(1)}),
            {"0-0:96.1.0*255 = \"KES0001\"", "1-0:1.7.0*255 = 1500 W", "0-0:1.0.0*255 = 2026-12-13 10:00:00",
                "1-0:32.7.0*255 = 230.1 V", "0-0:96.14.0*255 = 1"}},
    };
    // Every case is held to the same three checks, each failure labelled with its layout.
    for (const LayoutCase& c : cases) {
        const std::vector<TReadoutEntry> entries = ReadBody(c.Body);
        EXPECT_EQ(ValueTexts(entries), c.Values) << c.Layout;
        // A supported layout must be read without a single problem.
        EXPECT_TRUE(AllProblems(entries).empty()) << c.Layout;
        for (const TReadoutEntry& entry : entries) {
            // A value entry that ends up with a scaler, whether from the frame or from a list
            // profile, must not also claim it was sent without one.
            if (entry.Depth == 2 && entry.Scaler) {
                EXPECT_FALSE(Contains(entry.Notes, "sent without scaler or unit")) << c.Layout << entry.Text;
            }
        }
    }
}

// A triple's entry spans its code, value and scale; the value is scaled exactly.
TEST(Payload, AFlatTripleIsOneEntryWithItsScale)
{
    // Two flat triples in a structure, with no list name in front of them.
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Code({1, 0, 31, 7, 0, 255}), LongUnsigned(83), ScalerUnit(-2, A),
            Code({1, 0, 32, 7, 0, 255}), LongUnsigned(2334), ScalerUnit(-1, V)}));
    const TReadoutEntry& current = ValueAt(entries, 0);
    // The entry covers the whole triple: the code is 8 bytes (tag 0x09, length 6, six groups), the
    // long-unsigned 3 (tag and two bytes) and the {scaler, unit} 6 (structure tag and count, then
    // an integer and an enum of two bytes each), 17 in all.
    EXPECT_EQ(current.Length, 8u + 3u + 6u);
    // Raw keeps the number as sent, before the scaler is applied.
    EXPECT_EQ(current.Raw, "83");
    EXPECT_EQ(current.Scaler, -2);
    ASSERT_EQ(current.Values.size(), 1u);
    // 83 with scaler -2 reads as 0.83; Value holds the scaled text and Unit holds the unit name
    // apart from it.
    EXPECT_EQ(current.Values[0].Value, "0.83");
    EXPECT_EQ(current.Values[0].Unit, "A");
    // The layout is named once, in a note on the APDU entry at depth 1, not on each value.
    EXPECT_TRUE(Contains(Notes(entries, 1),
        "codes and values in a flat list, each value followed by its {scaler, unit} where it has one"));
}

TEST(Payload, APushObjectListWithAValueMissingIsAProblem)
{
    // The list names itself first, then two energy registers, but only one number follows it, so
    // the second register has no value.
    const std::vector<TReadoutEntry> entries = ReadBody(
        Structure({Array({CaptureObject(40, {0, 0, 25, 9, 0, 255}, 2),
                       CaptureObject(3, {1, 0, 1, 8, 0, 255}, 2), CaptureObject(3, {1, 0, 2, 8, 0, 255}, 2)}),
            DoubleLongUnsigned(7)}));
    // The values that were read are kept: the list itself, and 7 under the first register's code;
    // the missing value adds no entry.
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {
            "0-0:25.9.0*255 = the push object list of 3 objects", "1-0:1.8.0*255 = 7"}));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    // Because the list is its own first entry, the values found include the list itself: 3 named,
    // 2 in the body. The wording differs when the list is not its own first entry.
    EXPECT_EQ(problems[0].Message, "the push object list names 3 values, 2 are in the body");
}

// A scale the frame sends holds over the one a list profile gives, and the output says so.
TEST(Payload, AFrameScaleHoldsOverAListProfile)
{
    // The list name comes first and so is value 0; the one pair, with its own {scaler, unit}, is
    // value 1.
    const std::vector<TReadoutEntry> entries = ReadBody(Structure({Visible("Kamstrup_V0001"),
        Code({1, 1, 31, 7, 0, 255}), DoubleLongUnsigned(123), ScalerUnit(-3, A)}));
    // The frame's scaler wins: 123 × 10^-3 = 0.123 A, not the 1.23 A that the profile's -2 would
    // give.
    EXPECT_EQ(ValueAt(entries, 1).Text, "1-1:31.7.0*255 = 0.123 A");
    // The single note gives both scales, so the profile's disagreement stays visible.
    EXPECT_EQ(ValueAt(entries, 1).Notes,
        (std::vector<std::string> {"the list profile \"Kamstrup_V0001\" gives scaler -2 and unit A: shown "
                                   "with the frame's scaler -3 and "
                                   "unit A"}));
}

TEST(Payload, CodeStructuresScaleByTheirScalerAndUnit)
{
    // Four code structures: one scaled, one string, one whose third element is a plain unsigned
    // rather than a {scaler, unit} structure, and one with no third element.
    const std::vector<TReadoutEntry> entries
        = ReadBody(Array({Structure({Code({1, 0, 31, 7, 0, 255}), Long(-75), ScalerUnit(-1, A)}),
            Structure({Code({0, 0, 96, 1, 0, 255}), Visible("7359992890941742")}),
            Structure({Code({1, 0, 1, 7, 0, 255}), DoubleLongUnsigned(5), Unsigned(3)}),
            Structure({Code({1, 0, 2, 7, 0, 255}), DoubleLongUnsigned(6)})}));
    // -75 × 10^-1 gives -7.5 A; the third structure's 3 is not taken as a scaler, so its value 5
    // stays unscaled.
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {"1-0:31.7.0*255 = -7.5 A", "0-0:96.1.0*255 = \"7359992890941742\"",
            "1-0:1.7.0*255 = 5", "1-0:2.7.0*255 = 6"}));
    // A value scaled by its own {scaler, unit} carries no note at all.
    EXPECT_EQ(ValueAt(entries, 0).Notes, std::vector<std::string> {});
    EXPECT_EQ(ValueAt(entries, 2).Notes,
        (std::vector<std::string> {
            "its third element is no {scaler, unit}: not read", "sent without scaler or unit"}));
    EXPECT_EQ(ValueAt(entries, 3).Notes, (std::vector<std::string> {"sent without scaler or unit"}));
    // A third element of the wrong shape yields notes, not problems.
    EXPECT_TRUE(HasNoProblems(entries));
}

// Codes and values in pairs after a list name, without scalers; the currents of this list are
// in 0.01 A by its maker's description.
TEST(Payload, PairsOfCodeAndValueTakeTheScaleOfTheirListProfile)
{
    // The list name, then three code and value pairs, with no scaler anywhere in the frame.
    const std::vector<TReadoutEntry> entries = ReadBody(Structure({Visible("Kamstrup_V0001"),
        Code({1, 1, 0, 0, 5, 255}), Visible("5706567000000000"), Code({1, 1, 31, 7, 0, 255}),
        DoubleLongUnsigned(123), Code({1, 1, 32, 7, 0, 255}), LongUnsigned(230)}));
    // Only the current gets a scale from the profile, 123 × 10^-2 = 1.23 A; the voltage 230 gets
    // none and stays as sent.
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {"position 1 = \"Kamstrup_V0001\"", "1-1:0.0.5*255 = \"5706567000000000\"",
            "1-1:31.7.0*255 = 1.23 A", "1-1:32.7.0*255 = 230"}));
    EXPECT_TRUE(Contains(Notes(entries, 1), "codes and values in pairs"));
    // A scale taken from a profile is both noted and stored in Scaler, like one from the frame.
    EXPECT_EQ(ValueAt(entries, 2).Notes,
        (std::vector<std::string> {"scaler -2 and unit A from the list profile \"Kamstrup_V0001\""}));
    EXPECT_EQ(ValueAt(entries, 2).Scaler, -2);
    EXPECT_EQ(ValueAt(entries, 3).Notes, (std::vector<std::string> {"sent without scaler or unit"}));
    // a pair's entry spans the code and the value
    EXPECT_EQ(ValueAt(entries, 2).Length, 8u + 5u);
}

// The list does not name itself, so its three objects name the three values after it: the clock,
// attribute 2 of the energy register and attribute 3 of the same register.
TEST(Payload, APushObjectListNamesTheValuesThatFollow)
{
    const std::array<std::uint8_t, 6> energy {1, 0, 1, 8, 0, 255};
    // The trailing {scaler, unit} is a value of its own here, attribute 3 of the register, yet it
    // also scales the attribute-2 value before it: 123456 × 10^-1 = 12345.6 Wh.
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Array({CaptureObject(8, {0, 0, 1, 0, 0, 255}, 2), CaptureObject(3, energy, 2),
                                  CaptureObject(3, energy, 3)}),
            Octets(DateTimeBytes(2026, 12, 13, 8, 0, 0)), DoubleLongUnsigned(123456), ScalerUnit(-1, Wh)}));
    // The attribute-3 value shows as a structure of 2 under the same code, and its elements appear
    // at depth 3.
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {"0-0:1.0.0*255 = 2026-12-13 08:00:00", "1-0:1.8.0*255 = 12345.6 Wh",
            "1-0:1.8.0*255 = a structure of 2"}));
    // the elements of a value that is a list, one level deeper
    EXPECT_EQ(Texts(entries, 3), (std::vector<std::string> {"element 1 = -1", "element 2 = 30"}));
    // The APDU note gives how many values the list names.
    EXPECT_TRUE(Contains(Notes(entries, 1), "a push object list names the 3 values that follow"));
    // The note ties the value to the class and attribute of the capture object that named it.
    EXPECT_EQ(ValueAt(entries, 1).Notes,
        (std::vector<std::string> {"attribute 2 of class 3, by the push object list"}));
    EXPECT_TRUE(HasNoProblems(entries));
}

TEST(Payload, APushObjectListThatNamesMoreValuesThanFollowIsAProblem)
{
    // Two registers are named but only one value follows, and the list is not its own first entry.
    const std::vector<TReadoutEntry> entries = ReadBody(Structure(
        {Array({CaptureObject(3, {1, 0, 1, 8, 0, 255}, 2), CaptureObject(3, {1, 0, 2, 8, 0, 255}, 2)}),
            DoubleLongUnsigned(1)}));
    EXPECT_EQ(ValueTexts(entries), (std::vector<std::string> {"1-0:1.8.0*255 = 1"}));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    // Here the wording is "follow", because the list is not counted among the values.
    EXPECT_EQ(problems[0].Message, "the push object list names 2 values, 1 follow");
}

// List 3 of one maker's three-phase meters: the values alone, in the order of its description.
TBytes KaifaList3()
{
    // Eighteen elements: three octet strings, ten double-long-unsigned numbers, an octet-string
    // date-time and four more numbers, with no codes or scalers, only positions.
    return Structure({Octets({'K', 'F', 'M', '_', '0', '0', '1'}), Octets(TBytes(16, '7')),
        Octets({'M', 'A', '3', '0', '4', 'H', '3', 'E'}), DoubleLongUnsigned(1122), DoubleLongUnsigned(0),
        DoubleLongUnsigned(10), DoubleLongUnsigned(0), DoubleLongUnsigned(1234), DoubleLongUnsigned(567),
        DoubleLongUnsigned(8), DoubleLongUnsigned(2301), DoubleLongUnsigned(2299), DoubleLongUnsigned(2310),
        Octets(DateTimeBytes(2026, 12, 13, 9, 0, 0)), DoubleLongUnsigned(403000), DoubleLongUnsigned(0),
        DoubleLongUnsigned(1500), DoubleLongUnsigned(20)});
}

TEST(Payload, ValuesByPositionTakeCodesAndScalesFromTheirListProfile)
{
    // The profile is found from the body itself; the next test shows that changing the element
    // count alone loses it.
    const std::vector<TReadoutEntry> entries = ReadBody(KaifaList3());
    const std::vector<std::string> values = ValueTexts(entries);
    ASSERT_EQ(values.size(), 18u);
    EXPECT_EQ(values[0], "1-1:0.2.129*255 = \"KFM_001\"");
    // Index 3 is position 4; 1122 takes scaler 0 and unit W from the profile.
    EXPECT_EQ(values[3], "1-0:1.7.0*255 = 1122 W");
    // 1234 with the profile's scaler -3 gives 1.234 A; at index 10, 2301 with -1 gives 230.1 V.
    EXPECT_EQ(values[7], "1-0:31.7.0*255 = 1.234 A");
    EXPECT_EQ(values[10], "1-0:32.7.0*255 = 230.1 V");
    // The octet-string at position 14 is read as a date-time under the profile's clock code.
    EXPECT_EQ(values[13], "0-0:1.0.0*255 = 2026-12-13 09:00:00");
    // 403000 has scaler 0, so it keeps its digits, with unit Wh.
    EXPECT_EQ(values[14], "1-0:1.8.0*255 = 403000 Wh");
    EXPECT_TRUE(Contains(Notes(entries, 1),
        "values by position: codes and scales from the list profile \"Kaifa KFM_001, list 3, three "
        "phases\""));
    // Values of a known profile note their 1-based position and type, then where the code and the
    // scale came from; index 7 is position 8.
    EXPECT_EQ(ValueAt(entries, 7).Notes,
        (std::vector<std::string> {"position 8, double-long-unsigned",
            "code from the list profile \"Kaifa KFM_001, list 3, three phases\"",
            "scaler -3 and unit A from the list profile \"Kaifa KFM_001, list 3, three phases\""}));
}

TEST(Payload, ValuesByPositionOfAnUnknownListSayThatTheyCarryNoCodes)
{
    // The same bytes as list 3, but announcing one element fewer.
    TBytes shorter = KaifaList3();
    // Byte 0 is the structure tag and byte 1 its count, a single byte because 18 is below 0x80.
    shorter[1] = 17; // a count the profiles do not know; the last element goes unread
    // An unrecognised count and an unrecognised name both fall back to reading by position,
    // without codes.
    for (const TBytes& body :
        {shorter, Structure({Visible("XYZ_001"), DoubleLongUnsigned(1122), Long(-3)})}) {
        const std::vector<TReadoutEntry> entries = ReadBody(body);
        EXPECT_TRUE(Contains(Notes(entries, 1), "values by position: the payload carries no codes"));
        // No entry carries a code when the list is unknown.
        EXPECT_TRUE(WithCode(entries).empty());
        // The first 13 characters, "position 2 = ", show that the value is named only by its
        // position, whatever its text.
        EXPECT_EQ(ValueAt(entries, 1).Text.substr(0, 13), "position 2 = ");
    }
    // Two elements, to check the notes of a value read by position under no profile.
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Visible("XYZ_001"), DoubleLongUnsigned(1122)}));
    EXPECT_EQ(
        ValueTexts(entries), (std::vector<std::string> {"position 1 = \"XYZ_001\"", "position 2 = 1122"}));
    // Without a profile the notes give only the type, not a position, and that no scale came with
    // it.
    EXPECT_EQ(ValueAt(entries, 1).Notes,
        (std::vector<std::string> {"double-long-unsigned", "sent without scaler or unit"}));
}

TEST(Payload, APushSetupCodeFirstNamesTheListAndTheRestGoByPosition)
{
    // A push setup code with no value of its own opens the list, and the two values after it have
    // no codes.
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Code({0, 6, 25, 9, 0, 255}), Octets({'1', '2', '3'}), DoubleLongUnsigned(5)}));
    // The code takes position 1, so the values count from position 2.
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {
            "0-6:25.9.0*255: the push setup that sent the list", "position 2 = \"123\"", "position 3 = 5"}));
    // The heading entry keeps the six groups of the push setup code.
    EXPECT_EQ(ValueAt(entries, 0).Code, (TCodeGroups {0, 6, 25, 9, 0, 255}));
}

TEST(Payload, APushSetupCodeFirstHeadsAListOfPairsToo)
{
    // A push setup code again heads the body, but codes and values in pairs follow it.
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Code({0, 0, 25, 9, 0, 255}), Code({1, 0, 1, 8, 0, 255}), DoubleLongUnsigned(5),
            Code({1, 0, 2, 8, 0, 255}), DoubleLongUnsigned(6)}));
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {
            "0-0:25.9.0*255: the push setup that sent the list", "1-0:1.8.0*255 = 5", "1-0:2.8.0*255 = 6"}));
    // The pairs layout is the last note of the APDU and the by-position note is absent, so a
    // heading code does not force reading by position.
    EXPECT_EQ(Notes(entries, 1).back(), "codes and values in pairs");
    EXPECT_FALSE(Contains(Notes(entries, 1), "values by position: the payload carries no codes"));
}

TEST(Payload, ABodyAroundTheListIsReadAsTheList)
{
    // A structure of one element around the coded array reads the same as the array alone.
    const std::vector<TReadoutEntry> entries = ReadBody(Structure({CodedBody()}));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
}

TEST(Payload, ADamagedListKeepsTheValuesBeforeTheDamage)
{
    // CodedBody is an array tag, a one-byte count of 4, then four structures.
    TBytes body = CodedBody();
    // A 0x00 byte, a null value, is appended after the four structures.
    body.push_back(0x00);
    // With the count raised to 6, the reader gets the four values, then the null as a fifth, then
    // runs out of bytes for the sixth.
    body[1] = 6; // two more elements than it holds: a null, then the end
    const std::vector<TReadoutEntry> entries = ReadBody(body);
    const std::vector<std::string> values = ValueTexts(entries);
    // Five value entries: the four coded values and the null.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 4), CodedValues);
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    // Running out of bytes is reported once, as Truncated, and the values before it stay.
    EXPECT_EQ(problems[0].Kind, TProblemKind::Truncated);
}

} // namespace
