#include "readout/TextReadout.h"
#include "readout/Crc.h"
#include "tests/readout/ReadoutTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// What one line of a readout reads as.
struct LineCase
{
    const char* Line;
    const char* CodeText; // "" when the line carries no code
    const char* Code; // the six groups, or "" when none or refused
    const char* Error; // a part of the message, or "" when none
    std::vector<TEntryValue> Values;
};

class ReadoutLines : public testing::TestWithParam<LineCase>
{
};

TEST_P(ReadoutLines, SplitCodeAndValuesAsWritten)
{
    const LineCase& c = GetParam();
    const std::vector<TReadoutEntry> lines = TextEntries(c.Line);
    ASSERT_EQ(lines.size(), 1u);
    const TReadoutEntry& line = lines[0];
    EXPECT_EQ(line.Text, c.Line);
    EXPECT_EQ(line.CodeText, c.CodeText);
    EXPECT_EQ(line.Code ? CodeGroupsText(*line.Code) : std::string(), c.Code);
    if (*c.Error == '\0') {
        EXPECT_TRUE(HasNoProblems({line}));
    } else {
        ASSERT_EQ(line.Problems.size(), 1u);
        EXPECT_EQ(line.Problems[0].Kind, TProblemKind::Code);
        EXPECT_NE(line.Problems[0].Message.find(c.Error), std::string::npos) << line.Problems[0].Message;
    }
    EXPECT_EQ(line.Values, c.Values);
}

INSTANTIATE_TEST_SUITE_P(Readout, ReadoutLines,
    testing::Values(
        // P1 telegrams
        LineCase {"1-0:1.8.1(004512.318*kWh)", "1-0:1.8.1", "1.0.1.8.1.255", "", {{"004512.318", "kWh", {}}}},
        LineCase {"0-0:1.0.0(261210183000W)", "0-0:1.0.0", "0.0.1.0.0.255", "", {{"261210183000W", "", {}}}},
        LineCase {"0-1:24.2.1(261210183000W)(01873.415*m3)", "0-1:24.2.1", "0.1.24.2.1.255", "",
            {{"261210183000W", "", {}}, {"01873.415", "m3", {}}}},
        LineCase {"1-0:99.97.0(2)(0-0:96.7.19)(261001120000S)(0000000240*s)(261105083000W)(0000000301*s)",
            "1-0:99.97.0", "1.0.99.97.0.255", "",
            {{"2", "", {}}, {"0-0:96.7.19", "", {}}, {"261001120000S", "", {}}, {"0000000240", "s", {}},
                {"261105083000W", "", {}}, {"0000000301", "s", {}}}},
        LineCase {"0-0:96.1.1(4B 31 32)", "0-0:96.1.1", "0.0.96.1.1.255", "",
            {{"4B 31 32", "", std::string("K12")}}},
        LineCase {"0-0:96.13.0(0102)", "0-0:96.13.0", "0.0.96.13.0.255", "", {{"0102", "", {}}}},
        LineCase {"1-0:1.8.1(0012.5*kWh)  (extra)", "1-0:1.8.1", "1.0.1.8.1.255", "",
            {{"0012.5", "kWh", {}}, {"extra", "", {}}}},
        LineCase {"0-1:24.3.0(261210180000)(08)(60)(1)(0-1:24.2.1)(m3)", "0-1:24.3.0", "0.1.24.3.0.255", "",
            {{"261210180000", "", {}}, {"08", "", {}}, {"60", "", {}}, {"1", "", {}}, {"0-1:24.2.1", "", {}},
                {"m3", "", {}}}},
        LineCase {"(01873.415)", "", "", "", {{"01873.415", "", {}}}},
        // a value that is itself a code keeps its "*F"; a word without "." or ":" is no code
        LineCase {
            "0-0:96.7.19(1-0:1.8.0*255)", "0-0:96.7.19", "0.0.96.7.19.255", "", {{"1-0:1.8.0*255", "", {}}}},
        LineCase {"1234(5)", "", "", "", {}}, LineCase {"C(5)", "", "", "", {}},
        LineCase {"/KES5\\2KT101-NL", "", "", "", {}}, LineCase {"!", "", "", "", {}},
        // IEC 62056-21 data blocks
        LineCase {"1.8.0(0012345.6*kWh)", "1.8.0", "1.0.1.8.0.255", "", {{"0012345.6", "kWh", {}}}},
        LineCase {"\x02"
                  "F.F(00)",
            "F.F", "0.0.97.97.0.255", "", {{"00", "", {}}}},
        LineCase {"C.1.0(87654321)", "C.1.0", "0.0.96.1.0.255", "", {{"87654321", "", {}}}},
        LineCase {
            "1-1:1.8.0*12(0001234.5*kWh)", "1-1:1.8.0*12", "1.1.1.8.0.12", "", {{"0001234.5", "kWh", {}}}},
        LineCase {"\x03"
                  "A7",
            "", "", "", {}},
        // SML text dumps
        LineCase {
            "1-0:1.8.0*255#12345678.9#Wh", "1-0:1.8.0*255", "1.0.1.8.0.255", "", {{"12345678.9", "Wh", {}}}},
        LineCase {"1-0:96.1.0*255#4b 45 53#", "1-0:96.1.0*255", "1.0.96.1.0.255", "",
            {{"4b 45 53", "", std::string("KES")}}},
        LineCase {"    objName: 01 00 01 08 00 ff", "01 00 01 08 00 ff", "1.0.1.8.0.255", "", {}},
        LineCase {"  serverId: 0a 01 4b 45 53 00 00 01 e2 40", "", "", "", {}},
        // Codes that cannot be read are kept with the reader's message
        LineCase {
            "129-0:1.8.0(0000012.0*kWh)", "129-0:1.8.0", "129.0.1.8.0.255", "", {{"0000012.0", "kWh", {}}}},
        LineCase {"1-0:1.8.300(000218.004*kWh)", "1-0:1.8.300", "", "300", {{"000218.004", "kWh", {}}}},
        LineCase {"1-0:2.8.2(000507", "1-0:2.8.2", "", "no closing", {}},
        // Lines without a code pass through
        LineCase {"Meter (spare) cabinet 3", "", "", "", {}}, LineCase {"  \t", "", "", "", {}},
        LineCase {"e.g.(this)", "", "", "", {}}));

// Text after the last value is noise on the line: the values are read, the noise is a problem
// where it begins.
TEST(ReadoutLines, NoiseAfterTheLastValueIsAProblemAtItsOffset)
{
    const std::vector<TReadoutEntry> lines = TextEntries("x\n1-0:2.8.2(000507.660*kWh) kWh");
    ASSERT_EQ(lines.size(), 2u);
    const TReadoutEntry& line = lines[1];
    EXPECT_EQ(line.Code, (TCodeGroups {1, 0, 2, 8, 2, 255}));
    EXPECT_EQ(line.Values, (std::vector<TEntryValue> {{"000507.660", "kWh", {}}}));
    ASSERT_EQ(line.Problems.size(), 1u);
    EXPECT_EQ(line.Problems[0],
        (TProblem {TProblemKind::Form, 2 + 26, "3 bytes of noise after the closing parenthesis, left out"}));
}

TEST(ReadoutLineEnds, EveryFormEndsALineAndALastLineNeedsNone)
{
    const std::vector<TReadoutEntry> lines = TextEntries("a\nb\r\nc\rd");
    ASSERT_EQ(lines.size(), 4u);
    const std::size_t offsets[] = {0, 2, 5, 7};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].Line, i + 1);
        EXPECT_EQ(lines[i].Offset, offsets[i]);
        EXPECT_EQ(lines[i].Text, std::string(1, static_cast<char>('a' + i)));
    }
}

TEST(ReadoutMedia, GivesTheGroupsOfReducedCodes)
{
    const std::vector<TReadoutEntry> lines = TextEntries("3.8.0(000123*m3)\n7-1:3.8.0(000124*m3)", {7, 2});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CodeGroupsText(*lines[0].Code), "7.2.3.8.0.255");
    EXPECT_EQ(CodeGroupsText(*lines[1].Code), "7.1.3.8.0.255");
}

// A telegram and its CRC-16/ARC, worked out apart from the program.
constexpr std::string_view Telegram = "/KES5 test\r\n\r\n1-0:1.8.1(000001.000*kWh)\r\n!";
constexpr std::string_view TelegramCrc = "2AED";

std::string WithCrc(std::string_view telegram = Telegram, std::string_view crc = TelegramCrc)
{
    return std::string(telegram) + std::string(crc) + "\r\n";
}

TCheck CrcOfLastLine(const std::vector<TReadoutEntry>& lines)
{
    const auto crcLine
        = std::find_if(lines.rbegin(), lines.rend(), [](const auto& l) { return !l.Checks.empty(); });
    if (crcLine == lines.rend())
        throw std::runtime_error("no CRC line");
    return crcLine->Checks.front();
}

TEST(ReadoutCrc, HoldsOverTheTelegramFromItsSlashToItsMark)
{
    const TCheck crc = CrcOfLastLine(TextEntries("text before it\r\n" + WithCrc()));
    EXPECT_EQ(crc.Name, "CRC");
    EXPECT_TRUE(crc.Holds);
    EXPECT_EQ(crc.Written, 0x2AEDu);
    EXPECT_EQ(crc.Variant, "");
}

TEST(ReadoutCrc, DoesNotHoldWhenAValueChanged)
{
    std::string readout = WithCrc();
    readout.replace(readout.find("000001.000"), 10, "000001.001");
    const TCheck crc = CrcOfLastLine(TextEntries(readout));
    EXPECT_FALSE(crc.Holds);
    EXPECT_EQ(crc.Written, 0x2AEDu);
    EXPECT_NE(crc.Computed, crc.Written);
}

TEST(ReadoutCrc, HoldsOnATelegramPastedWithLineFeedsAlone)
{
    std::string pasted = WithCrc();
    for (std::size_t at = pasted.find("\r\n"); at != std::string::npos; at = pasted.find("\r\n", at))
        pasted.erase(at, 1);
    const TCheck crc = CrcOfLastLine(TextEntries(pasted));
    EXPECT_TRUE(crc.Holds);
    EXPECT_EQ(crc.Variant, "with CR LF line ends, as the meter sends them");
}

TEST(ReadoutCrc, ChecksEachTelegramOfSeveralAndATelegramWithoutSlashRunsFromTheLastMark)
{
    // The second telegram lost its identification line: its CRC runs from the line after the "!".
    const std::string headless = "\r\n1-0:1.8.1(000001.000*kWh)\r\n!";
    const std::string readout = WithCrc() + WithCrc(headless, "4463") + WithCrc(Telegram, "0000");
    std::vector<bool> holds;
    for (const TReadoutEntry& line : TextEntries(readout)) {
        for (const TCheck& check : line.Checks)
            holds.push_back(check.Holds);
    }
    EXPECT_EQ(holds, (std::vector<bool> {true, true, false}));
}

TEST(ReadoutCrc, IsNoneWithoutFourHexadecimalDigits)
{
    for (const char* end : {"!", "!12", "!12345", "!XYZW"})
        EXPECT_TRUE(TextEntries(end)[0].Checks.empty()) << end;
}

TEST(ReadoutBcc, IsCheckedFromAfterTheStxUpToTheEtx)
{
    // STX, "1.8.0(1)" CR LF, "!" CR LF, ETX: the xor of the bytes after the STX is 0x2B.
    const std::string block = "\x02"
                              "1.8.0(1)\r\n!\r\n\x03";
    const TCheck bcc = CrcOfLastLine(TextEntries(block + "\x2B"));
    EXPECT_EQ(bcc.Name, "BCC");
    EXPECT_TRUE(bcc.Holds);
    EXPECT_EQ(bcc.Computed, 0x2Bu);
    EXPECT_FALSE(CrcOfLastLine(TextEntries(block + "\x2C")).Holds);
}

// The sample readouts of each format: every line with a code reads it, and the P1 CRCs hold.
class SampleReadouts : public testing::TestWithParam<const char*>
{
};

TEST_P(SampleReadouts, ReadEveryCodeTheyCarry)
{
    std::ifstream file(std::string(KESTRUNE_READOUTS) + "/" + GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::string readout((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int codes = 0;
    for (const TReadoutEntry& line : TextEntries(readout)) {
        EXPECT_TRUE(HasNoProblems({line})) << GetParam() << ':' << line.Line;
        for (const TCheck& check : line.Checks)
            EXPECT_TRUE(check.Holds) << GetParam() << ':' << line.Line;
        codes += line.Code ? 1 : 0;
    }
    EXPECT_GT(codes, 2) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Readout, SampleReadouts,
    testing::Values("p1-dsmr5.txt", "p1-dsmr22.txt", "p1-belgium.txt", "p1-luxembourg.txt", "iec-mode-c.txt",
        "sml-text.txt", "sml-hex.txt"));

} // namespace
