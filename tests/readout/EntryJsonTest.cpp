// Entries written as JSON straight into text: strings escaped as JSON wants them, bytes that are
// no UTF-8 replaced, optional members only where they say something.

#include "readout/EntryJson.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryJson, EscapesStringsAndReplacesBytesThatAreNoUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a \"quote\" and a \\", "\"a \\\"quote\\\" and a \\\\\""},
        {"tab\tline\r\n\x01\x1f", "\"tab\\tline\\r\\n\\u0001\\u001f\""},
        {"m\xC2\xB3 \xE2\x82\xAC", "\"m\xC2\xB3 \xE2\x82\xAC\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {std::string("nul\0", 4), "\"nul\\u0000\""},
    };
    for (const auto& [text, json] : cases) {
        std::string out;
        AppendJsonString(out, text);
        // Streaming the input makes a failing case name itself.
        EXPECT_EQ(out, json) << text;
    }
}

// The expected text shows the members sorted by name, not in the order they were set.
TEST(EntryJson, WritesTheMembersInTheOrderOfTheirNames)
{
    TReadoutEntry entry;
    entry.Offset = 12;
    entry.Length = 5;
    entry.Depth = 2;
    entry.Text = "1-0:1.8.0*255 = 12.5 Wh";
    entry.Code = TCodeGroups {1, 0, 1, 8, 0, 255};
    entry.Values.push_back({"12.5", "Wh", {}});
    entry.Raw = "125";
    entry.Scaler = -1;
    entry.Notes.push_back("sent as a register's {value, {scaler, unit}}");
    entry.Checks.push_back({"FCS", "frame", 0x1234, 0x1235, 4, false, {}});
    entry.Problems.push_back({TProblemKind::Form, 14, "odd"});
    entry.Problems.push_back({TProblemKind::Code, 12, "unread"});
    const std::vector<std::string> nameNotes {"from the table"};
    std::string out;
    // The notes passed here follow the entry's own notes in the same array. The Code problem comes
    // out as the "error" member, and only the Form problem stays in "problems". The check's
    // written and computed values 0x1234 and 0x1235 are written as hex strings of four digits.
    AppendEntryJson(out, entry, {"1.0.1.8.0.255", "Active energy", "", &nameNotes, "a.bin"});
    EXPECT_EQ(out,
        "{\"checks\":[{\"computed\":\"1235\",\"holds\":false,\"name\":\"FCS\",\"over\":\"frame\",\"written\":"
        "\"1234\"}],"
        "\"code\":\"1.0.1.8.0.255\",\"depth\":2,\"description\":\"Active "
        "energy\",\"error\":\"unread\",\"file\":\"a.bin\","
        "\"length\":5,\"notes\":[\"sent as a register's {value, {scaler, unit}}\",\"from the "
        "table\"],\"offset\":12,"
        "\"problems\":[{\"kind\":\"form\",\"message\":\"odd\",\"offset\":14}],\"raw\":\"125\",\"scaler\":-1,"
        "\"text\":\"1-0:1.8.0*255 = 12.5 Wh\",\"values\":[{\"unit\":\"Wh\",\"value\":\"12.5\"}]}");

    // An entry with only a line and a text still writes code and description as null, length and
    // offset as 0, and values as an empty array. Checks, notes, problems, file and the other
    // optional members are left out entirely.
    TReadoutEntry line;
    line.Line = 3;
    line.Text = "x";
    out.clear();
    AppendEntryJson(out, line, {});
    EXPECT_EQ(out,
        "{\"code\":null,\"description\":null,\"length\":0,\"line\":3,\"offset\":0,\"text\":\"x\",\"values\":["
        "]}");
}

} // namespace
