// The reader of any readout: what it takes for text and what for bytes, hexadecimal dumps in the
// shapes people paste, and the smaller pieces it is built of.

#include "SmlWriter.h"
#include "readout/Crc.h"
#include "readout/DecimalText.h"
#include "readout/HexDump.h"
#include "readout/MeterNumber.h"
#include "readout/Units.h"
#include "tests/readout/ReadoutTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using sml::TBytes;

// Each check is run over the digits "123456789". The block check is their XOR: 31^32^…^39 gives
// 31. The byte sum is 9 × 0x35 = 0x1DD, kept to its low byte DD.
TEST(CheckSums, HaveTheCheckValuesOfTheirCatalogue)
{
    const TBytes digits {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16Arc(digits), 0xBB3D);
    EXPECT_EQ(Crc16X25(digits), 0x906E);
    EXPECT_EQ(Crc16Kermit(digits), 0x2189);
    EXPECT_EQ(BlockCheck(digits), 0x31);
    EXPECT_EQ(ByteSum(digits), 0xDD);
    // a sum goes on over a second part as over the whole
    EXPECT_EQ(Crc16X25(TBytes(digits.begin() + 4, digits.end()),
                  Crc16X25(TBytes(digits.begin(), digits.begin() + 4))),
        0x906E);
    EXPECT_EQ(Crc16Arc(TBytes {}), 0);
}

// The scaler moves the decimal point in the digit string, with no conversion to floating point. A
// negative scaler inserts a point and leading zeros (5 at -3 gives "0.005"). A positive scaler
// appends zeros (5 at 2 gives "500"). Zero stays "0". The sign stays in front of the leading zero
// (-7 at -2 gives "-0.07").
TEST(DecimalText, MovesThePointWithoutRounding)
{
    EXPECT_EQ(ScaledDecimal(std::uint64_t {133124849}, -1), "13312484.9");
    EXPECT_EQ(ScaledDecimal(std::uint64_t {5}, -3), "0.005");
    EXPECT_EQ(ScaledDecimal(std::uint64_t {5}, 2), "500");
    EXPECT_EQ(ScaledDecimal(std::uint64_t {0}, 3), "0");
    EXPECT_EQ(ScaledDecimal(std::int64_t {-2307}, -1), "-230.7");
    EXPECT_EQ(ScaledDecimal(std::int64_t {-7}, -2), "-0.07");
}

TEST(MeterNumber, IsReadFromTheMakerIndependentForm)
{
    const TBytes id {0x09, 0x01, 'E', 'M', 'H', 0x00, 0x00, 0xAB, 0xD6, 0x2A};
    const std::optional<TMeterNumber> number = ReadMeterNumber(id);
    ASSERT_TRUE(number);
    // The digits follow from the bytes: 01 gives "1", "EMH" is kept as it is, 00 gives "00", and
    // 00 AB D6 2A read big-endian is 11261482.
    EXPECT_EQ(number->Number, "1EMH0011261482");
    EXPECT_EQ(number->Maker, "EMH");
    // An id whose first byte is 06 rather than 09 is refused, and so is the accepted id with its
    // last byte cut off.
    EXPECT_FALSE(ReadMeterNumber(TBytes {0x06, 0x45, 0x4D, 0x48, 0x01, 0x02, 0x71, 0x58, 0x20, 0x51}));
    EXPECT_FALSE(ReadMeterNumber(TBytes(id.begin(), id.end() - 1)));
}

// Every unit of the DLMS enumeration, which SML uses too, by its number; a number the
// enumeration leaves free reads as that number, and 255 (a count) has no symbol.
TEST(Units, HaveTheSymbolsOfTheEnumeration)
{
    const std::map<int, std::string> symbols {{1, "a"}, {2, "mo"}, {3, "wk"}, {4, "d"}, {5, "h"}, {6, "min"},
        {7, "s"}, {8, "°"}, {9, "°C"}, {10, "currency"}, {11, "m"}, {12, "m/s"}, {13, "m³"},
        {14, "m³ (corrected)"}, {15, "m³/h"}, {16, "m³/h (corrected)"}, {17, "m³/d"},
        {18, "m³/d (corrected)"}, {19, "l"}, {20, "kg"}, {21, "N"}, {22, "Nm"}, {23, "Pa"}, {24, "bar"},
        {25, "J"}, {26, "J/h"}, {27, "W"}, {28, "VA"}, {29, "var"}, {30, "Wh"}, {31, "VAh"}, {32, "varh"},
        {33, "A"}, {34, "C"}, {35, "V"}, {36, "V/m"}, {37, "F"}, {38, "Ω"}, {39, "Ω·m²/m"}, {40, "Wb"},
        {41, "T"}, {42, "A/m"}, {43, "H"}, {44, "Hz"}, {45, "1/(Wh)"}, {46, "1/(varh)"}, {47, "1/(VAh)"},
        {48, "V²h"}, {49, "A²h"}, {50, "kg/s"}, {51, "S"}, {52, "K"}, {53, "1/(V²h)"}, {54, "1/(A²h)"},
        {55, "1/m³"}, {56, "%"}, {57, "Ah"}, {60, "Wh/m³"}, {61, "J/m³"}, {62, "mol %"}, {63, "g/m³"},
        {64, "Pa·s"}, {65, "J/kg"}, {66, "g/cm²"}, {67, "atm"}, {70, "dBm"}, {71, "dBµV"}, {72, "dB"},
        {253, "reserved unit"}, {254, "other unit"}, {255, ""}};
    // All 256 values are tried. Those missing from the map (0, 58, 59, 68, 69 and 73 to 252) must
    // read as "unit" and their number.
    for (int unit = 0; unit <= 255; ++unit) {
        const auto known = symbols.find(unit);
        EXPECT_EQ(UnitSymbol(unit), known == symbols.end() ? "unit " + std::to_string(unit) : known->second)
            << "unit " << unit;
    }
}

// The shapes in which people paste the bytes of a binary readout.
struct DumpCase
{
    const char* Line;
    TBytes Bytes; // empty: no hexadecimal line
};

class HexDumpLines : public testing::TestWithParam<DumpCase>
{
};

// An empty expected byte list means the line must give no bytes at all.
TEST_P(HexDumpLines, SpellTheirBytes)
{
    const std::optional<std::vector<std::uint8_t>> bytes = HexDumpLine(GetParam().Line);
    if (GetParam().Bytes.empty())
        EXPECT_FALSE(bytes) << GetParam().Line;
    else
        EXPECT_EQ(bytes, GetParam().Bytes) << GetParam().Line;
}

// "1B1B1B1" has an odd count of digits and is refused. "7E:A0-1E" mixes separators and is refused.
// "0x0100010800FF" puts one 0x before a run of digits and is refused. "[1, 256]" holds a number
// above 255 and is refused. "12:34:56" reads as three octets, but "12:00:00.000 :" gives none
// because nothing follows its prefix.
INSTANTIATE_TEST_SUITE_P(Shapes, HexDumpLines,
    testing::Values(DumpCase {"1B1B1b1b0101", {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01}},
        DumpCase {"  1b 1b 1b 1b  01 01\t01 01 ", {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01}},
        DumpCase {"1B1B1B1B 01010101", {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01}},
        DumpCase {"21:57:24.068 : 77 07 01 00", {0x77, 0x07, 0x01, 0x00}},
        DumpCase {"21:57:24 SML: 77 07", {0x77, 0x07}},
        DumpCase {"0x1b, 0x1B,0x01, 0x2,", {0x1B, 0x1B, 0x01, 0x02}},
        DumpCase {"{ 0x76, 0x05 };", {0x76, 0x05}}, DumpCase {"1B1B1B1", {}},
        DumpCase {"serverId: 0a 01 4b", {}}, DumpCase {"1-0:1.8.0(000123.4*kWh)", {}},
        DumpCase {"01:00:01:08:00:FF", {0x01, 0x00, 0x01, 0x08, 0x00, 0xFF}},
        DumpCase {"7e-a0-1e 41-08", {0x7E, 0xA0, 0x1E, 0x41, 0x08}}, DumpCase {"7E:A0-1E", {}},
        DumpCase {"12:34:56", {0x12, 0x34, 0x56}}, DumpCase {"0x0100010800FF", {}}, DumpCase {"", {}},
        DumpCase {"12:00:00.000 :", {}},
        DumpCase {"static const uint8_t frame[] = {0x7E, 0xA0,", {0x7E, 0xA0}},
        // an offset first and an ASCII column last are no data, however the column looks
        DumpCase {"00000010: 6162 6364 6566  abcdef", {0x61, 0x62, 0x63, 0x64, 0x65, 0x66}},
        DumpCase {"00000010: 6162 63                                  abc", {0x61, 0x62, 0x63}},
        DumpCase {"00000010  61 62 63 64 65 66 67 68  69 6a  |abcdefghij|",
            {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A}},
        DumpCase {"000010 61 62 63 64  >abcd<", {0x61, 0x62, 0x63, 0x64}},
        DumpCase {"0010   61 62 63 64 65 66 67 68 69 61 62 63 64 65 66 67   abcdefghiabcdefg",
            {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67}},
        DumpCase {"0010   61 62                                              ab", {0x61, 0x62}},
        DumpCase {"[12:00:01][D][dlms:042]: 7E A0 1E", {0x7E, 0xA0, 0x1E}},
        DumpCase {"(V) 7E A0 1E", {0x7E, 0xA0, 0x1E}},
        DumpCase {"frame = b'~\\xa0\\x1eA'", {0x7E, 0xA0, 0x1E, 0x41}}, DumpCase {"b'no escape'", {}},
        DumpCase {"DEBUG [meter] [126, 162, 30]", {0x7E, 0xA2, 0x1E}}, DumpCase {"[1, 256]", {}},
        DumpCase {"{\"SerialReceived\":\"7EA81E\"}", {0x7E, 0xA8, 0x1E}},
        DumpCase {"1-0:1.8.0(000123.4*kWh) [1]", {}}));

// Base64 lines, alone, after a prefix or as a JSON string; words and hexadecimal digits are none.
TEST(Base64Lines, SpellTheirBytes)
{
    // The eight bytes end in a group of two, so the text ends in one '='. Leaving the '=' out is
    // still accepted; three '=' are not. A space inside, a run of hex digits and plain words are
    // refused.
    const TBytes frame {0x7E, 0xA0, 0x1E, 0x41, 0x08, 0x83, 0x13, 0xFF};
    EXPECT_EQ(Base64Line("fqAeQQiDE/8="), frame);
    EXPECT_EQ(Base64Line("fqAeQQiDE/8"), frame);
    EXPECT_EQ(Base64Line("[12:00:01][I][mqtt]: fqAeQQiDE/8="), frame);
    EXPECT_EQ(Base64Line("{\"frm_payload\": \"fqAeQQiDE/8=\", \"f_port\": 1}"), frame);
    for (const char* none : {"Meter", "7EA01E4108831300", "fqAeQQiDE/8===", "fqAe QQiD", "1-0:1.8.0(1)"})
        EXPECT_FALSE(Base64Line(none)) << none;
}

// An SML file holding a meter number and a single reading.
TBytes Push()
{
    return sml::Push(
        sml::MeterNumber(1, "KES", 0, 7), {{{1, 0, 1, 8, 0, 255}, sml::Unsigned(1234, 4), 30, -1, {}}});
}

// The same file as raw bytes and in every pasted shape gives the same entries.
std::string Spaced(const TBytes& bytes, std::size_t perLine, const std::string& prefix = {})
{
    std::string text;
    // Lines of perLine octets, the last one possibly shorter, each with the prefix before it.
    for (std::size_t at = 0; at < bytes.size(); at += perLine) {
        const TBytes line(bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + perLine, bytes.size())));
        text += prefix + HexOctets(line) + "\n";
    }
    return text;
}

TEST(ReadoutReader, ReadsTheSameFileFromBytesAndFromEveryPastedShape)
{
    const TBytes file = Push();
    std::string oneLine;
    for (const std::uint8_t byte : file)
        oneLine += HexDigits(byte, 2);
    std::string prefixed;
    for (const std::uint8_t byte : file)
        prefixed += "0x" + HexDigits(byte, 2) + ", ";
    // The shapes are: one run of digits; 16 spaced octets per line; the same with a time prefix; a
    // comma list with 0x on one line; and a line of console text before 8 octets per line.
    const std::string shapes[] = {oneLine + "\n", Spaced(file, 16), Spaced(file, 16, "21:57:24.068 : "),
        prefixed, "garbage the console wrote first\n" + Spaced(file, 8)};
    const std::vector<TReadoutEntry> raw = WithCode(ReadEntries(TBytes(file)));
    ASSERT_EQ(raw.size(), 1u);
    for (const std::string& shape : shapes) {
        const std::vector<TReadoutEntry> pasted = WithCode(ReadEntries(shape));
        ASSERT_EQ(pasted.size(), 1u) << shape;
        EXPECT_EQ(pasted[0].Text, raw[0].Text);
        // The offset of a pasted entry must be its offset in the file's bytes, not its position in
        // the pasted text.
        EXPECT_EQ(pasted[0].Offset, raw[0].Offset);
        // All the entries are checked here, not just the coded ones, so a stray line in the paste
        // would fail.
        EXPECT_TRUE(HasNoProblems(ReadEntries(shape))) << shape;
    }
}

TEST(ReadoutReader, ReadsSeveralFilesOfOneInput)
{
    const TBytes file = Push();
    const std::vector<TReadoutEntry> entries
        = WithCode(ReadEntries(Spaced(sml::Concatenated({file, file, file}), 16), 5));
    EXPECT_EQ(entries.size(), 3u);
}

TEST(ReadoutReader, KeepsTheSixOctetCodeLinesOfAnSmlTextDump)
{
    const std::vector<TReadoutEntry> entries
        = ReadEntries("SML_GetList.Res\n  objName: 01 00 01 08 00 ff\n01 00 02 08 00 ff\n");
    // The header, the labelled line and the bare line give one entry each. Only the two octet
    // lines carry codes. Line numbers count from 1, so the third line is 3.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Code, (TCodeGroups {1, 0, 1, 8, 0, 255}));
    EXPECT_EQ(entries[2].Code, (TCodeGroups {1, 0, 2, 8, 0, 255}));
    EXPECT_EQ(entries[2].Line, 3u);
}

TEST(ReadoutReader, ReadsATextReadoutLineByLineAsItArrivesOnceItsFirstBytesToldItIsText)
{
    // The whole telegram is 14 + 12 × 27 + 3 = 341 bytes.
    std::string telegram = "/KES5 test\r\n\r\n"; // 14 bytes
    for (int line = 0; line < 12; ++line)
        telegram += "1-0:1.8.1(000001.000*kWh)\r\n"; // 27 bytes each
    telegram += "!\r\n";
    std::vector<std::string> lines;
    TReadoutReader reader({}, [&lines](TReadoutEntry entry) { lines.push_back(entry.Text); });
    reader.Feed(BytesOf(telegram.substr(0, 100)));
    // the first 256 bytes tell text from binary, however they arrive
    EXPECT_TRUE(lines.empty());
    reader.Feed(BytesOf(telegram.substr(100, 170)));
    // 270 bytes: the two lines of the head and 9 whole data lines
    EXPECT_EQ(lines.size(), 11u);
    reader.Feed(BytesOf(telegram.substr(270)));
    reader.Finish();
    // Finish flushes the rest: 12 data lines, the 2 head lines and "!", 15 in all.
    EXPECT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.back(), "!");
}

TEST(ReadoutReader, ReadsATextTelegramAndADataBlockInABinaryCapture)
{
    // Around the telegram sit two leading bytes, then ACK, STX, a data block, ETX, a BCC byte and
    // a trailing FE. The four hex digits after "!" are checked as the CRC of the telegram.
    const std::string capture = std::string("\xFF\x00", 2)
        + "/KES5 test\r\n\r\n1-0:1.8.1(000001.000*kWh)\r\n!2AED\r\n" + "\x06" + "\x02"
        + "1.8.0(1)\r\n!\r\n\x03\x2B" + "\xFE";
    const std::vector<TReadoutEntry> entries = ReadEntries(capture);
    std::vector<std::string> checks;
    for (const TReadoutEntry& entry : entries) {
        for (const TCheck& check : entry.Checks)
            checks.push_back(check.Name + (check.Holds ? " holds" : " fails"));
    }
    EXPECT_EQ(checks, (std::vector<std::string> {"CRC holds", "BCC holds"}));
    const std::vector<TReadoutEntry> coded = WithCode(entries);
    ASSERT_EQ(coded.size(), 2u);
    // The first coded line starts after the 2 leading bytes and the 14 bytes of the telegram's
    // head.
    EXPECT_EQ(coded[0].Offset, 2u + 14u);
    EXPECT_TRUE(HasNoProblems(entries));
}

// A port may deliver the CR of a telegram's last line in one piece and its LF in the next.
TEST(ReadoutReader, ATelegramInABinaryCaptureEndsAtTheSameByteHoweverItArrives)
{
    const std::string capture = std::string("\xFF\x00", 2)
        + "/KES5 test\r\n\r\n1-0:1.8.1(000001.000*kWh)\r\n!2AED\r\n" + std::string("\x01\x02", 2);
    // The capture read whole and the capture fed one byte at a time must give entries with equal
    // text, offset and length.
    const std::vector<TReadoutEntry> whole = ReadEntries(capture);
    const std::vector<TReadoutEntry> bytewise = ReadEntries(capture, 1);
    ASSERT_EQ(whole.size(), bytewise.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].Text, bytewise[i].Text);
        EXPECT_EQ(whole[i].Offset, bytewise[i].Offset);
        EXPECT_EQ(whole[i].Length, bytewise[i].Length);
    }
}

// An optical head's capture of a mode C readout: the sign-on echoed, the identification, the
// acknowledgement with its option select, a data block whose values are filled with NUL bytes and
// whose line has noise after its closing parenthesis. Every value is read, the noise is a problem
// at its offset, the BCC is checked.
TEST(ReadoutReader, ReadsAnOpticalHeadsCapture)
{
    // The data block, through its ETX. The third line is built with an explicit length of 21 (6
    // for "2.8.0(", 3 NULs, 10 for the value and unit, and CR LF) so that its NUL bytes are kept.
    // The second line has 3 bytes of noise, Y FF 80, after its closing parenthesis.
    const std::string block = "0.0.0(12345678)\r\n1.8.0(013925.5*kWh)Y\xFF\x80\r\n"
        + std::string("2.8.0(\0\0\0"
                      "012.3*kWh)\r\n",
            21)
        + "!\r\n\x03";
    // The echoed sign-on, the identification, then ACK with "050" and the STX that opens the
    // block.
    const std::string head = "/?!\r\n/KES5KESTRUNE-IEC\r\n\x06"
                             "050\r\n\x02";
    for (const bool bccHolds : {true, false}) {
        // The BCC is computed over the block, ETX included. XOR with 1 gives a wrong BCC for the
        // failing pass while every other byte stays the same.
        const auto bcc = static_cast<char>(BlockCheck(BytesOf(block)) ^ (bccHolds ? 0 : 1));
        const std::string capture = head + block + bcc;
        const std::vector<TReadoutEntry> entries = ReadEntries(capture);
        std::vector<std::string> values;
        for (const TReadoutEntry& entry : WithCode(entries))
            values.push_back(entry.CodeText + " " + entry.Values.at(0).Value + " " + entry.Values.at(0).Unit);
        EXPECT_EQ(
            values, (std::vector<std::string> {"0.0.0 12345678 ", "1.8.0 013925.5 kWh", "2.8.0 012.3 kWh"}));
        const std::vector<TProblem> problems = AllProblems(entries);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].Kind, TProblemKind::Form);
        // The problem sits at the first noise byte. The head holds no 'Y', so find gives its
        // offset.
        EXPECT_EQ(problems[0].Offset, capture.find('Y'));
        EXPECT_EQ(problems[0].Message, "3 bytes of noise after the closing parenthesis, left out");
        std::vector<TCheck> checks;
        std::vector<std::string> notes;
        for (const TReadoutEntry& entry : entries) {
            checks.insert(checks.end(), entry.Checks.begin(), entry.Checks.end());
            notes.insert(notes.end(), entry.Notes.begin(), entry.Notes.end());
        }
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].Name, "BCC");
        EXPECT_EQ(checks[0].Holds, bccHolds);
        EXPECT_EQ(entries.at(0).Text, "IEC 62056-21 sign-on request /?!");
        EXPECT_EQ(entries.at(1).Text, "/KES5KESTRUNE-IEC");
        EXPECT_EQ(entries.at(2).Text, "IEC 62056-21 acknowledgement with option select: ACK 050");
        // The "050" of the acknowledgement is read digit by digit: protocol control 0, baud rate
        // 9600, data readout.
        EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "protocol control character 0, baud rate 9600 Bd, data readout"),
            notes.end());
        EXPECT_NE(std::find(notes.begin(), notes.end(), "3 NUL bytes of fill left out"), notes.end());
    }
}

// Input with no frame, telegram or line with a code ends with one entry that says so and what was
// looked for.
TEST(ReadoutReader, InputWithNoReadoutSaysSo)
{
    // Non-text bytes, prose, empty input, and a word followed by two hex pairs. Each must end with
    // a NoReadout entry naming the input's size, and that must be the only problem.
    const std::string inputs[]
        = {std::string("\x01\x02\x80\x81", 4), "Dear support, my meter shows 42.\n", "", "Meter 7E A0\n"};
    for (const std::string& input : inputs) {
        const std::vector<TReadoutEntry> entries = ReadEntries(input);
        ASSERT_FALSE(entries.empty());
        const TReadoutEntry& last = entries.back();
        EXPECT_TRUE(
            last.Text.starts_with("No readout found in the " + std::to_string(input.size()) + " byte"))
            << last.Text;
        EXPECT_NE(last.Text.find("looked for SML files, DLMS/COSEM frames"), std::string::npos);
        ASSERT_EQ(AllProblems(entries).size(), 1u) << input;
        EXPECT_EQ(last.Problems.at(0).Kind, TProblemKind::NoReadout);
    }
    // A single code line is enough to count as a readout, even one whose fifth group, 300, is out
    // of the usual range.
    for (const std::string& readout : {std::string("1-0:1.8.0(1*kWh)\n"), std::string("1-0:1.8.300(1)\n")}) {
        for (const TReadoutEntry& entry : ReadEntries(readout))
            EXPECT_EQ(entry.Text.find("No readout"), std::string::npos) << readout;
    }
}

} // namespace
