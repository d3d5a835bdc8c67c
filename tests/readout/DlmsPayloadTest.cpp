// The four layouts in which meters lay out the values of a notification, and the list profiles
// that name and scale the values of lists that carry no codes or scalers.

#include "DlmsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dlms;
using dlms::TBytes;

std::vector<TReadoutEntry> ReadBody(const TBytes& body)
{
    return Read(HdlcFrames(Notification(body)).at(0));
}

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
    const TBytes dateTime = DateTimeBytes(2026, 12, 13, 7, 59, 40, -60);
    const std::pair<TTimeForm, const char*> forms[]
        = {{TTimeForm::Plain, "date-time 2026-12-13 07:59:40, deviation -60 min"},
            {TTimeForm::AsOctetString,
                "date-time 2026-12-13 07:59:40, deviation -60 min (sent as an octet-string)"}};
    for (const auto& [form, note] : forms) {
        const std::vector<TReadoutEntry> entries
            = Read(HdlcFrames(Notification(CodedBody(), form, dateTime)).at(0));
        EXPECT_TRUE(Contains(Notes(entries, 1), note)) << note;
        EXPECT_EQ(ValueTexts(entries), CodedValues);
        EXPECT_TRUE(HasNoProblems(entries));
    }
}

TEST(Payload, CodeStructuresScaleByTheirScalerAndUnit)
{
    const std::vector<TReadoutEntry> entries
        = ReadBody(Array({Structure({Code({1, 0, 31, 7, 0, 255}), Long(-75), ScalerUnit(-1, A)}),
            Structure({Code({0, 0, 96, 1, 0, 255}), Visible("7359992890941742")}),
            Structure({Code({1, 0, 1, 7, 0, 255}), DoubleLongUnsigned(5), Unsigned(3)}),
            Structure({Code({1, 0, 2, 7, 0, 255}), DoubleLongUnsigned(6)})}));
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {"1-0:31.7.0*255 = -7.5 A", "0-0:96.1.0*255 = \"7359992890941742\"",
            "1-0:1.7.0*255 = 5", "1-0:2.7.0*255 = 6"}));
    EXPECT_EQ(ValueAt(entries, 0).Notes, std::vector<std::string> {});
    EXPECT_EQ(ValueAt(entries, 2).Notes,
        (std::vector<std::string> {
            "its third element is no {scaler, unit}: not read", "sent without scaler or unit"}));
    EXPECT_EQ(ValueAt(entries, 3).Notes, (std::vector<std::string> {"sent without scaler or unit"}));
    EXPECT_TRUE(HasNoProblems(entries));
}

// Codes and values in pairs after a list name, without scalers; the currents of this list are
// in 0.01 A by its maker's description.
TEST(Payload, PairsOfCodeAndValueTakeTheScaleOfTheirListProfile)
{
    const std::vector<TReadoutEntry> entries = ReadBody(Structure({Visible("Kamstrup_V0001"),
        Code({1, 1, 0, 0, 5, 255}), Visible("5706567000000000"), Code({1, 1, 31, 7, 0, 255}),
        DoubleLongUnsigned(123), Code({1, 1, 32, 7, 0, 255}), LongUnsigned(230)}));
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {"position 1 = \"Kamstrup_V0001\"", "1-1:0.0.5*255 = \"5706567000000000\"",
            "1-1:31.7.0*255 = 1.23 A", "1-1:32.7.0*255 = 230"}));
    EXPECT_TRUE(Contains(Notes(entries, 1), "codes and values in pairs"));
    EXPECT_EQ(ValueAt(entries, 2).Notes,
        (std::vector<std::string> {"scaler -2 and unit A from the list profile \"Kamstrup_V0001\""}));
    EXPECT_EQ(ValueAt(entries, 2).Scaler, -2);
    EXPECT_EQ(ValueAt(entries, 3).Notes, (std::vector<std::string> {"sent without scaler or unit"}));
    // a pair's entry spans the code and the value
    EXPECT_EQ(ValueAt(entries, 2).Length, 8u + 5u);
}

TBytes CaptureObject(
    std::uint16_t objectClass, const std::array<std::uint8_t, 6>& code, std::int8_t attribute)
{
    return Structure({LongUnsigned(objectClass), Code(code), Integer(attribute), LongUnsigned(0)});
}

TEST(Payload, APushObjectListNamesTheValuesThatFollow)
{
    const std::array<std::uint8_t, 6> energy {1, 0, 1, 8, 0, 255};
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Array({CaptureObject(8, {0, 0, 1, 0, 0, 255}, 2), CaptureObject(3, energy, 2),
                                  CaptureObject(3, energy, 3)}),
            Octets(DateTimeBytes(2026, 12, 13, 8, 0, 0)), DoubleLongUnsigned(123456), ScalerUnit(-1, Wh)}));
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {"0-0:1.0.0*255 = 2026-12-13 08:00:00", "1-0:1.8.0*255 = 12345.6 Wh",
            "1-0:1.8.0*255 = a structure of 2"}));
    // the elements of a value that is a list, one level deeper
    EXPECT_EQ(Texts(entries, 3), (std::vector<std::string> {"element 1 = -1", "element 2 = 30"}));
    EXPECT_TRUE(Contains(Notes(entries, 1), "a push object list names the 3 values that follow"));
    EXPECT_EQ(ValueAt(entries, 1).Notes,
        (std::vector<std::string> {"attribute 2 of class 3, by the push object list"}));
    EXPECT_TRUE(HasNoProblems(entries));
}

TEST(Payload, APushObjectListThatNamesMoreValuesThanFollowIsAProblem)
{
    const std::vector<TReadoutEntry> entries = ReadBody(Structure(
        {Array({CaptureObject(3, {1, 0, 1, 8, 0, 255}, 2), CaptureObject(3, {1, 0, 2, 8, 0, 255}, 2)}),
            DoubleLongUnsigned(1)}));
    EXPECT_EQ(ValueTexts(entries), (std::vector<std::string> {"1-0:1.8.0*255 = 1"}));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message, "the push object list names 2 values, 1 follow");
}

// List 3 of one maker's three-phase meters: the values alone, in the order of its description.
TBytes KaifaList3()
{
    return Structure({Octets({'K', 'F', 'M', '_', '0', '0', '1'}), Octets(TBytes(16, '7')),
        Octets({'M', 'A', '3', '0', '4', 'H', '3', 'E'}), DoubleLongUnsigned(1122), DoubleLongUnsigned(0),
        DoubleLongUnsigned(10), DoubleLongUnsigned(0), DoubleLongUnsigned(1234), DoubleLongUnsigned(567),
        DoubleLongUnsigned(8), DoubleLongUnsigned(2301), DoubleLongUnsigned(2299), DoubleLongUnsigned(2310),
        Octets(DateTimeBytes(2026, 12, 13, 9, 0, 0)), DoubleLongUnsigned(403000), DoubleLongUnsigned(0),
        DoubleLongUnsigned(1500), DoubleLongUnsigned(20)});
}

TEST(Payload, ValuesByPositionTakeCodesAndScalesFromTheirListProfile)
{
    const std::vector<TReadoutEntry> entries = ReadBody(KaifaList3());
    const std::vector<std::string> values = ValueTexts(entries);
    ASSERT_EQ(values.size(), 18u);
    EXPECT_EQ(values[0], "1-1:0.2.129*255 = \"KFM_001\"");
    EXPECT_EQ(values[3], "1-0:1.7.0*255 = 1122 W");
    EXPECT_EQ(values[7], "1-0:31.7.0*255 = 1.234 A");
    EXPECT_EQ(values[10], "1-0:32.7.0*255 = 230.1 V");
    EXPECT_EQ(values[13], "0-0:1.0.0*255 = 2026-12-13 09:00:00");
    EXPECT_EQ(values[14], "1-0:1.8.0*255 = 403000 Wh");
    EXPECT_TRUE(Contains(Notes(entries, 1),
        "values by position: codes and scales from the list profile \"Kaifa KFM_001, list 3, three "
        "phases\""));
    EXPECT_EQ(ValueAt(entries, 7).Notes,
        (std::vector<std::string> {"position 8, double-long-unsigned",
            "code from the list profile \"Kaifa KFM_001, list 3, three phases\"",
            "scaler -3 and unit A from the list profile \"Kaifa KFM_001, list 3, three phases\""}));
}

TEST(Payload, ValuesByPositionOfAnUnknownListSayThatTheyCarryNoCodes)
{
    TBytes shorter = KaifaList3();
    shorter[1] = 17; // a count the profiles do not know; the last element goes unread
    for (const TBytes& body :
        {shorter, Structure({Visible("XYZ_001"), DoubleLongUnsigned(1122), Long(-3)})}) {
        const std::vector<TReadoutEntry> entries = ReadBody(body);
        EXPECT_TRUE(Contains(Notes(entries, 1), "values by position: the payload carries no codes"));
        EXPECT_TRUE(WithCode(entries).empty());
        EXPECT_EQ(ValueAt(entries, 1).Text.substr(0, 13), "position 2 = ");
    }
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Visible("XYZ_001"), DoubleLongUnsigned(1122)}));
    EXPECT_EQ(
        ValueTexts(entries), (std::vector<std::string> {"position 1 = \"XYZ_001\"", "position 2 = 1122"}));
    EXPECT_EQ(ValueAt(entries, 1).Notes,
        (std::vector<std::string> {"double-long-unsigned", "sent without scaler or unit"}));
}

TEST(Payload, APushSetupCodeFirstNamesTheListAndTheRestGoByPosition)
{
    const std::vector<TReadoutEntry> entries
        = ReadBody(Structure({Code({0, 6, 25, 9, 0, 255}), Octets({'1', '2', '3'}), DoubleLongUnsigned(5)}));
    EXPECT_EQ(ValueTexts(entries),
        (std::vector<std::string> {
            "0-6:25.9.0*255: the push setup that sent the list", "position 2 = \"123\"", "position 3 = 5"}));
    EXPECT_EQ(ValueAt(entries, 0).Code, (TCodeGroups {0, 6, 25, 9, 0, 255}));
}

TEST(Payload, ABodyAroundTheListIsReadAsTheList)
{
    const std::vector<TReadoutEntry> entries = ReadBody(Structure({CodedBody()}));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
}

TEST(Payload, ADamagedListKeepsTheValuesBeforeTheDamage)
{
    TBytes body = CodedBody();
    body.push_back(0x00);
    body[1] = 6; // two more elements than it holds: a null, then the end
    const std::vector<TReadoutEntry> entries = ReadBody(body);
    const std::vector<std::string> values = ValueTexts(entries);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 4), CodedValues);
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Kind, TProblemKind::Truncated);
}

} // namespace
