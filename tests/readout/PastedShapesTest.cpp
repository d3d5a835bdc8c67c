// One SML file and one HDLC frame pasted in every shape people paste bytes in: each shape gives
// the entries the bytes themselves give, whatever its offsets and ASCII columns hold.

#include "DlmsTestSupport.h"
#include "SmlWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;
using TShape = std::function<std::string(const Bytes&)>;

// Sixteen octets per line, the width that the imitated dump tools use.
constexpr std::size_t PerLine = 16;

// Formats one number into a 16-character buffer. The widest format used here, %08x, needs far
// fewer characters.
std::string Formatted(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Two hex digits, in upper case unless lower case is asked for.
std::string Hex(std::uint8_t byte, bool upper = true)
{
    return Formatted(upper ? "%02X" : "%02x", byte);
}

// Printable ASCII (20 to 7E) stays as it is; every other byte shows as a dot.
std::string Ascii(std::uint8_t byte)
{
    return byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte)) : ".";
}

// Pads with spaces up to width; longer text is kept whole, never cut.
std::string Padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// The bytes line by line, each line made by the function from its bytes and its offset.
std::string Lines(const Bytes& bytes, std::size_t perLine,
    const std::function<std::string(const Bytes&, std::size_t)>& line)
{
    std::string text;
    // The last line may be shorter because min clips its end. For example, 20 bytes at 16 per line
    // give lines of 16 and 4 bytes, at offsets 0 and 16.
    for (std::size_t at = 0; at < bytes.size(); at += perLine) {
        const Bytes part(bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + perLine, bytes.size())));
        text += line(part, at) + "\n";
    }
    return text;
}

// The prefix goes before every byte and the separator only between bytes. For example, 1B 01 with
// "0x" and ", " gives "0x1B, 0x01".
std::string Joined(
    const Bytes& bytes, const std::string& before, const std::string& between, bool upper = true)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text += (i == 0 ? "" : between) + before + Hex(bytes[i], upper);
    return text;
}

std::string AsciiColumn(const Bytes& bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
        text += Ascii(byte);
    return text;
}

// Lower-case digits in pairs of bytes, each pair followed by a space. Sixteen bytes fill 8 groups
// of 5 characters, which is 40. Padding to 40 therefore puts the ASCII column of a short last line
// where the full lines have it.
std::string Xxd(const Bytes& bytes)
{
    return Lines(bytes, PerLine, [](const Bytes& part, std::size_t offset) {
        std::string groups;
        for (std::size_t i = 0; i < part.size(); ++i)
            groups += Hex(part[i], false) + (i % 2 == 1 ? " " : "");
        return Formatted("%08x: ", static_cast<unsigned>(offset)) + Padded(groups, 40) + " "
            + AsciiColumn(part);
    });
}

// Always 16 slots per line: an empty slot is three spaces, and one extra space follows the eighth
// slot. The ASCII column sits between bars. A closing line holds the total length alone, as
// hexdump -C ends.
std::string HexdumpC(const Bytes& bytes)
{
    return Lines(bytes, PerLine,
               [](const Bytes& part, std::size_t offset) {
                   std::string octets;
                   for (std::size_t i = 0; i < PerLine; ++i)
                       octets += (i < part.size() ? Hex(part[i], false) + " " : "   ") + (i == 7 ? " " : "");
                   return Formatted("%08x  ", static_cast<unsigned>(offset)) + octets + " |"
                       + AsciiColumn(part) + "|";
               })
        + Formatted("%08x", static_cast<unsigned>(bytes.size())) + "\n";
}

// Each byte is preceded by a space and the hex part is padded to 48 characters. The ASCII column
// sits between > and <, and a closing line gives the total length.
std::string Od(const Bytes& bytes)
{
    return Lines(bytes, PerLine,
               [](const Bytes& part, std::size_t offset) {
                   return Formatted("%06x", static_cast<unsigned>(offset))
                       + Padded(Joined(part, " ", "", false), 3 * PerLine) + "  >" + AsciiColumn(part) + "<";
               })
        + Formatted("%06x", static_cast<unsigned>(bytes.size())) + "\n";
}

// A four-digit offset comes first. The bytes are separated by single spaces and padded to 47
// characters, the width of 16 octets (16 times 3, minus 1).
std::string WiresharkDump(const Bytes& bytes)
{
    return Lines(bytes, PerLine, [](const Bytes& part, std::size_t offset) {
        return Formatted("%04x   ", static_cast<unsigned>(offset)) + Padded(Joined(part, "", " ", false), 47)
            + "   " + AsciiColumn(part);
    });
}

// Backslash and the quote are escaped, other printable bytes stay as they are, and everything else
// becomes \x with two lower-case digits.
std::string PythonLiteral(const Bytes& bytes)
{
    std::string text = "b'";
    for (const std::uint8_t byte : bytes) {
        if (byte == '\\' || byte == '\'')
            text += std::string("\\") + static_cast<char>(byte);
        else if (byte >= 0x20 && byte < 0x7F)
            text += static_cast<char>(byte);
        else
            text += "\\x" + Hex(byte, false);
    }
    return text + "'";
}

// Each group of three bytes is packed into 24 bits and written as four 6-bit digits, highest
// first. A digit is written while at+k does not pass the size, so a final group of one byte gives
// two digits and "==", and a final group of two bytes gives three digits and "=". For example, 8
// bytes leave a last group at 6: k=0..2 pass (6, 7, 8 ≤ 8) and k=3 gives '='.
std::string Base64(const Bytes& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = bytes[at] << 16;
        if (at + 1 < bytes.size())
            group |= bytes[at + 1] << 8;
        if (at + 2 < bytes.size())
            group |= bytes[at + 2];
        for (std::size_t k = 0; k < 4; ++k)
            text += at + k <= bytes.size() ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

// Bytes as a bracketed list of decimal numbers, as some logs print them.
std::string DecimalList(const Bytes& bytes)
{
    std::string text = "[";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(bytes[i]);
    return text + "]";
}

// The name only labels failure messages; the shape turns the bytes into the pasted text.
struct ShapeCase
{
    const char* Name;
    TShape Shape;
};

const ShapeCase Shapes[] = {
    {"one run of digits", [](const Bytes& b) { return Joined(b, "", "") + "\n"; }},
    {"one run, lower case", [](const Bytes& b) { return Joined(b, "", "", false) + "\n"; }},
    {"spaced octets",
        [](const Bytes& b) {
            return Lines(b, PerLine, [](const Bytes& p, std::size_t) { return Joined(p, "", " "); });
        }},
    {"tabs and double spaces every 4 octets",
        [](const Bytes& b) {
            // Lines of eight octets with a tab between the two halves of four.
            return Lines(b, 8, [](const Bytes& p, std::size_t) {
                std::string text;
                for (std::size_t i = 0; i < p.size(); ++i)
                    text += (i == 0 ? "" : i == 4 ? "\t" : i % 4 == 0 ? "  " : " ") + Hex(p[i]);
                return text;
            });
        }},
    {"octets joined by colons",
        [](const Bytes& b) {
            return Lines(b, PerLine, [](const Bytes& p, std::size_t) { return Joined(p, "", ":"); });
        }},
    {"octets joined by dashes",
        [](const Bytes& b) {
            return Lines(b, PerLine, [](const Bytes& p, std::size_t) { return Joined(p, "", "-", false); });
        }},
    {"0x octets and commas", [](const Bytes& b) { return Joined(b, "0x", ", ") + "\n"; }},
    {"a C array",
        [](const Bytes& b) {
            // Twelve octets per line, and every line ends with a comma, the last one too.
            return "static const uint8_t frame[] = {\n" + Lines(b, 12, [](const Bytes& p, std::size_t) {
                return "    " + Joined(p, "0x", ", ") + ",";
            }) + "};\n";
        }},
    {"xxd", Xxd},
    {"hexdump -C", HexdumpC},
    {"od -A x -t x1z", Od},
    {"Wireshark's hex dump", WiresharkDump},
    {"a log line's prefix",
        [](const Bytes& b) {
            return Lines(b, PerLine,
                [](const Bytes& p, std::size_t) { return "[12:00:01][D][dlms:042]: " + Joined(p, "", " "); });
        }},
    {"a console's time of day",
        [](const Bytes& b) {
            return Lines(b, PerLine,
                [](const Bytes& p, std::size_t) { return "21:57:24.068 : " + Joined(p, "", " "); });
        }},
    {"a labelled telnet block",
        [](const Bytes& b) {
            return Lines(b, PerLine, [](const Bytes& p, std::size_t) { return "(V) " + Joined(p, "", " "); });
        }},
    {"decimal bytes in a log",
        [](const Bytes& b) { return "2026-12-13 12:00:00 DEBUG [han] " + DecimalList(b) + "\n"; }},
    {"a Python bytes literal", [](const Bytes& b) { return "frame = " + PythonLiteral(b) + "\n"; }},
    {"a JSON member", [](const Bytes& b) { return "{\"SerialReceived\":\"" + Joined(b, "", "") + "\"}\n"; }},
    {"base64", [](const Bytes& b) { return Base64(b) + "\n"; }},
    {"base64 in JSON", [](const Bytes& b) { return "{\"frm_payload\": \"" + Base64(b) + "\"}\n"; }},
    {"leading garbage",
        [](const Bytes& b) {
            // Two text lines come first, and the two octets 13 37 precede the data on the same
            // line. The checks below require that these add no coded entry and no problem.
            return "Connecting ...\nok\n" + Joined(Bytes {0x13, 0x37}, "", " ") + " " + Joined(b, "", " ")
                + "\n";
        }},
};

// Only the texts of the entries that WithCode keeps are compared. This leaves the shapes free to
// differ in their other entries.
std::vector<std::string> CodedTexts(const std::vector<TReadoutEntry>& entries)
{
    std::vector<std::string> texts;
    for (const TReadoutEntry& entry : WithCode(entries))
        texts.push_back(entry.Text);
    return texts;
}

// The bytes read as bytes set the expectation. Asserting that it is not empty keeps a reading that
// finds nothing from passing every shape. Each shape must give the same coded texts and must raise
// no problem at all.
void CheckEveryShape(const Bytes& bytes)
{
    // Converting to the global TBytes picks the byte reading of ReadEntries rather than the text
    // reading.
    const std::vector<std::string> expected = CodedTexts(ReadEntries(::TBytes(bytes)));
    ASSERT_FALSE(expected.empty());
    for (const ShapeCase& shape : Shapes) {
        const std::string text = shape.Shape(bytes);
        const std::vector<TReadoutEntry> entries = ReadEntries(text);
        EXPECT_EQ(CodedTexts(entries), expected) << shape.Name << ":\n" << text;
        for (const TProblem& problem : AllProblems(entries))
            ADD_FAILURE() << shape.Name << ": " << problem.Message;
        // several in one paste, fed in pieces
        std::vector<std::string> twice = expected;
        twice.insert(twice.end(), expected.begin(), expected.end());
        // The paste doubled and fed in 7-byte pieces must give every coded entry twice, in order.
        // This shows that the pieces' edges and a second copy do not disturb the reading.
        EXPECT_EQ(CodedTexts(ReadEntries(text + text, 7)), twice) << shape.Name << " twice";
    }
}

TEST(PastedShapes, OfAnSmlFileGiveItsEntries)
{
    // A push with a meter number and two readings, one given as unsigned and one as a negative
    // signed value.
    CheckEveryShape(sml::Push(sml::MeterNumber(1, "KES", 0, 7),
        {{{1, 0, 1, 8, 0, 255}, sml::Unsigned(123456, 4), 30, -1, {}},
            {{1, 0, 16, 7, 0, 255}, sml::Signed(-250, 2), 27, 0, {}}}));
}

TEST(PastedShapes, OfAnHdlcFrameGiveItsEntries)
{
    // The first HDLC frame of the notification; at() throws if there is no frame.
    CheckEveryShape(dlms::HdlcFrames(dlms::CodedNotification()).at(0));
}

} // namespace
