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
    EXPECT_EQ(number->Number, "1EMH0011261482");
    EXPECT_EQ(number->Maker, "EMH");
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

TEST_P(HexDumpLines, SpellTheirBytes)
{
    const std::optional<std::vector<std::uint8_t>> bytes = HexDumpLine(GetParam().Line);
    if (GetParam().Bytes.empty())
        EXPECT_FALSE(bytes) << GetParam().Line;
    else
        EXPECT_EQ(bytes, GetParam().Bytes) << GetParam().Line;
}

INSTANTIATE_TEST_SUITE_P(Shapes, HexDumpLines,
    testing::Values(DumpCase {"1B1B1b1b0101", {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01}},
        DumpCase {"  1b 1b 1b 1b  01 01\t01 01 ", {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01}},
        DumpCase {"1B1B1B1B 01010101", {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01}},
        DumpCase {"21:57:24.068 : 77 07 01 00", {0x77, 0x07, 0x01, 0x00}},
        DumpCase {"21:57:24 SML: 77 07", {0x77, 0x07}},
        DumpCase {"0x1b, 0x1B,0x01, 0x2,", {0x1B, 0x1B, 0x01, 0x02}},
        DumpCase {"{ 0x76, 0x05 };", {0x76, 0x05}}, DumpCase {"1B1B1B1", {}},
        DumpCase {"serverId: 0a 01 4b", {}}, DumpCase {"1-0:1.8.0(000123.4*kWh)", {}},
        DumpCase {"01:00:01:08:00:FF", {}}, DumpCase {"0x0100010800FF", {}}, DumpCase {"", {}},
        DumpCase {"12:00:00.000 :", {}}));

TBytes Push()
{
    return sml::Push(
        sml::MeterNumber(1, "KES", 0, 7), {{{1, 0, 1, 8, 0, 255}, sml::Unsigned(1234, 4), 30, -1, {}}});
}

// The same file as raw bytes and in every pasted shape gives the same entries.
std::string Spaced(const TBytes& bytes, std::size_t perLine, const std::string& prefix = {})
{
    std::string text;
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
    const std::string shapes[] = {oneLine + "\n", Spaced(file, 16), Spaced(file, 16, "21:57:24.068 : "),
        prefixed, "garbage the console wrote first\n" + Spaced(file, 8)};
    const std::vector<TReadoutEntry> raw = WithCode(ReadEntries(TBytes(file)));
    ASSERT_EQ(raw.size(), 1u);
    for (const std::string& shape : shapes) {
        const std::vector<TReadoutEntry> pasted = WithCode(ReadEntries(shape));
        ASSERT_EQ(pasted.size(), 1u) << shape;
        EXPECT_EQ(pasted[0].Text, raw[0].Text);
        EXPECT_EQ(pasted[0].Offset, raw[0].Offset);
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
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Code, (TCodeGroups {1, 0, 1, 8, 0, 255}));
    EXPECT_EQ(entries[2].Code, (TCodeGroups {1, 0, 2, 8, 0, 255}));
    EXPECT_EQ(entries[2].Line, 3u);
}

TEST(ReadoutReader, ReadsATextReadoutLineByLineAsItArrivesOnceItsFirstBytesToldItIsText)
{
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
    EXPECT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.back(), "!");
}

TEST(ReadoutReader, ReadsATextTelegramAndADataBlockInABinaryCapture)
{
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
    EXPECT_EQ(coded[0].Offset, 2u + 14u);
    EXPECT_TRUE(HasNoProblems(entries));
}

// A port may deliver the CR of a telegram's last line in one piece and its LF in the next.
TEST(ReadoutReader, ATelegramInABinaryCaptureEndsAtTheSameByteHoweverItArrives)
{
    const std::string capture = std::string("\xFF\x00", 2)
        + "/KES5 test\r\n\r\n1-0:1.8.1(000001.000*kWh)\r\n!2AED\r\n" + std::string("\x01\x02", 2);
    const std::vector<TReadoutEntry> whole = ReadEntries(capture);
    const std::vector<TReadoutEntry> bytewise = ReadEntries(capture, 1);
    ASSERT_EQ(whole.size(), bytewise.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].Text, bytewise[i].Text);
        EXPECT_EQ(whole[i].Offset, bytewise[i].Offset);
        EXPECT_EQ(whole[i].Length, bytewise[i].Length);
    }
}

TEST(ReadoutReader, BytesOfNoFrameAtAllAreAProblem)
{
    const std::vector<TReadoutEntry> entries = ReadEntries(std::string("\x01\x02\x80\x81", 4));
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].Problems.size(), 1u);
    EXPECT_EQ(entries[0].Problems[0].Kind, TProblemKind::Form);
}

} // namespace
