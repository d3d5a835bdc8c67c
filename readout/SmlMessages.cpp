/*
 * Reads the unescaped messages of an SML file into entries. TMessageReader walks the body node by
 * node with ReadSmlNode: each message is a list of six whose fourth item holds the tag and content
 * and whose fifth the CRC, and gives one entry at depth 1, followed by an entry at depth 2 for
 * each value of a get-list response. Damage is thrown as ESmlDamage and caught at three levels: in
 * one list entry it becomes an entry of its own, in a message's content a problem of that message,
 * and elsewhere it ends the reading and goes to the last entry or, before any, to the result's
 * problems. Offsets stay in body bytes until an entry or problem is made, when the given function
 * maps them to the input.
 */
#include "readout/SmlMessages.h"

#include "readout/ByteText.h"
#include "readout/Crc.h"
#include "readout/DecimalText.h"
#include "readout/MeterNumber.h"
#include "readout/SmlTree.h"
#include "readout/TimeText.h"
#include "readout/Units.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::uint32_t OpenResponse = 0x0101;
constexpr std::uint32_t CloseResponse = 0x0201;
constexpr std::uint32_t GetListResponse = 0x0701;

struct TMessageName
{
    std::uint32_t Tag;
    std::string_view Name;
};

// A tag not in this table is named by its number in hexadecimal.
constexpr std::array MessageNames {TMessageName {0x0100, "open request"},
    TMessageName {OpenResponse, "open response"}, TMessageName {0x0200, "close request"},
    TMessageName {CloseResponse, "close response"}, TMessageName {0x0300, "get-profile-pack request"},
    TMessageName {0x0301, "get-profile-pack response"}, TMessageName {0x0400, "get-profile-list request"},
    TMessageName {0x0401, "get-profile-list response"}, TMessageName {0x0500, "get-proc-parameter request"},
    TMessageName {0x0501, "get-proc-parameter response"}, TMessageName {0x0600, "set-proc-parameter request"},
    TMessageName {0x0700, "get-list request"}, TMessageName {GetListResponse, "get-list response"},
    TMessageName {0x0800, "get-COSEM request"}, TMessageName {0x0801, "get-COSEM response"},
    TMessageName {0x0900, "set-COSEM request"}, TMessageName {0x0901, "set-COSEM response"},
    TMessageName {0x0A00, "action-COSEM request"}, TMessageName {0x0A01, "action-COSEM response"},
    TMessageName {0xFF01, "attention response"}};

std::string MessageName(std::uint32_t tag)
{
    for (const TMessageName& message : MessageNames) {
        if (message.Tag == tag)
            return std::string(message.Name);
    }
    return "message of tag " + HexDigits(tag, 4);
}

// Where a part of the file is wrong: raised while a message is read, caught for the whole file.
ESmlDamage Damage(const TSmlNode& node, const std::string& what)
{
    return ESmlDamage {TProblemKind::Form, node.Offset, what};
}

// Throws at the node's offset when it is not a list of that many items, so callers can index its
// items from then on.
const TSmlNode& ListItems(const TSmlNode& node, std::size_t count, const char* what)
{
    if (!node.IsList(count))
        throw Damage(node, std::string(what) + " is not a list of " + std::to_string(count));
    return node;
}

constexpr std::size_t TimeStampBytes = 4;
constexpr std::size_t OffsetBytes = 2;

// A number sent in at most that many bytes, as the type of the element has it.
bool IsNumberOfBytes(const TSmlNode& node, std::size_t bytes)
{
    // Keeps the parts of a local time stamp to their sizes: a time stamp of up to 4 bytes and
    // offsets of up to 2.
    return node.IsNumber() && node.Data.size() <= bytes;
}

// "second index 1234" or a calendar time: SML_Time is a choice of a second index, a time stamp and
// a local time stamp; some meters send the bare number. A local time stamp is the UTC time stamp,
// the offset of the time zone and the offset of daylight saving time, both in minutes: the local
// time is the time stamp with both added.
std::string TimeText(const TSmlNode& time)
{
    if (time.IsNumber())
        return "second index " + std::to_string(time.Unsigned());
    if (time.IsList(2) && time.Items[0].IsNumber()) {
        const TSmlNode& value = time.Items[1];
        // The first item chooses the form: 1 a second index, 2 a UTC time stamp, 3 a local time
        // stamp. Time stamp 1000 with offsets 60 and 60 gives 1000 + 60 × 120 = 8200 seconds,
        // written as local time.
        switch (time.Items[0].Unsigned()) {
        case 1:
            if (value.IsNumber())
                return "second index " + std::to_string(value.Unsigned());
            break;
        case 2:
            if (value.IsNumber())
                return CalendarTime(static_cast<std::int64_t>(value.Unsigned())) + " UTC";
            break;
        case 3:
            if (value.IsList(3) && IsNumberOfBytes(value.Items[0], TimeStampBytes)
                && IsNumberOfBytes(value.Items[1], OffsetBytes)
                && IsNumberOfBytes(value.Items[2], OffsetBytes))
                return CalendarTime(static_cast<std::int64_t>(value.Items[0].Unsigned())
                           + 60 * (value.Items[1].Signed() + value.Items[2].Signed()))
                    + " local time";
            break;
        default:
            break;
        }
    }
    return "a time of a form not read";
}

std::string ServerIdNote(const TSmlNode& serverId)
{
    std::string note = "server ID " + HexOctets(serverId.Data);
    // The meter number is added only when ReadMeterNumber reads one from the server ID.
    if (const std::optional<TMeterNumber> number = ReadMeterNumber(serverId.Data))
        note += ": meter number " + number->Number;
    return note;
}

// Some meters of this maker send an unsigned power as a signed integer of 2 or 3 bytes, while their
// newer meters send real negative values: neither reading can be ruled out.
constexpr std::string_view MakerOfUnsignedPower = "DZG";

bool MayBeUnsignedPower(const TSmlNode& value, int unit, const std::string& maker)
{
    constexpr int Watt = 27, VoltAmpere = 28, Var = 29;
    // Only negative integers of 2 or 3 bytes in watts, volt-amperes or var from this maker; every
    // other value is read as sent.
    return maker == MakerOfUnsignedPower && value.Type == TSmlNode::TType::Integer
        && (value.Data.size() == 2 || value.Data.size() == 3) && value.Signed() < 0
        && (unit == Watt || unit == VoltAmpere || unit == Var);
}

struct TListContext
{
    std::string Maker; // the maker's letters of the server ID, where it has the maker-independent form
    const std::function<std::size_t(std::size_t)>& InputOffset;
};

void ReadValue(const TSmlNode& value, int unit, int scaler, const TListContext& context, TReadoutEntry& entry)
{
    TEntryValue read;
    switch (value.Type) {
    case TSmlNode::TType::Integer:
        // Raw is the number as sent; Value is it scaled by the power of ten.
        entry.Raw = std::to_string(value.Signed());
        read.Value = ScaledDecimal(value.Signed(), scaler);
        break;
    case TSmlNode::TType::Unsigned:
        entry.Raw = std::to_string(value.Unsigned());
        read.Value = ScaledDecimal(value.Unsigned(), scaler);
        break;
    case TSmlNode::TType::Boolean:
        entry.Raw = value.Data[0] != 0 ? "true" : "false";
        read.Value = entry.Raw;
        break;
    case TSmlNode::TType::OctetString:
        entry.Raw = HexOctets(value.Data);
        read.Value = entry.Raw;
        read.Text = SpelledText(value.Data);
        if (const std::optional<TMeterNumber> number = ReadMeterNumber(value.Data))
            entry.Notes.push_back("meter number " + number->Number);
        break;
    // Lists and other forms get no value, but an empty one is still pushed so the entry always has
    // one.
    default:
        entry.Raw = "a list of " + std::to_string(value.Items.size());
        entry.Notes.push_back("a value of a form not read");
        break;
    }
    // Unit and scaler belong to numbers only; a spelled octet string keeps no unit.
    if (value.IsNumber()) {
        read.Unit = UnitSymbol(unit);
        entry.Scaler = scaler;
        if (MayBeUnsignedPower(value, unit, context.Maker)) {
            // Keeps the value's own width of bytes: two bytes read as -1 give 0xFFFF, 65535,
            // before scaling.
            const std::uint64_t asUnsigned
                = value.Signed() & ((std::uint64_t {1} << (8 * value.Data.size())) - 1);
            entry.Notes.push_back(
                "some meters of this maker send an unsigned power as signed: read unsigned it is "
                + ScaledDecimal(asUnsigned, scaler) + " " + read.Unit);
        }
    }
    entry.Values.push_back(std::move(read));
}

// A scaler is a power of ten of one signed byte; any other is damage, not a reason to write
// millions of zeros.
int Scaler(const TSmlNode& scaler)
{
    // No scaler means a power of 0, the value as sent.
    if (scaler.IsAbsent())
        return 0;
    if (!scaler.IsNumber() || scaler.Signed() < -128 || scaler.Signed() > 127)
        throw Damage(scaler, "a scaler that is no integer of -128 to 127");
    return static_cast<int>(scaler.Signed());
}

// One entry of a value list: code, status, time, unit, scaler, value, signature.
TReadoutEntry ListEntry(const TSmlNode& node, const TListContext& context)
{
    ListItems(node, 7, "a list entry");
    const TSmlNode& name = node.Items[0];
    const TSmlNode& status = node.Items[1];
    const TSmlNode& time = node.Items[2];
    const TSmlNode& unit = node.Items[3];
    const TSmlNode& scaler = node.Items[4];
    const TSmlNode& value = node.Items[5];
    const TSmlNode& signature = node.Items[6];

    TReadoutEntry entry;
    // Start and end are mapped apart, so escapes inside the entry count in its length.
    entry.Offset = context.InputOffset(node.Offset);
    entry.Length = context.InputOffset(node.Offset + node.Size) - entry.Offset;
    entry.Depth = 2;
    // A code is six octets; any other name is kept as hexadecimal, or "?" when it is no octet
    // string, and the entry is read on with a problem.
    if (name.Type == TSmlNode::TType::OctetString && name.Data.size() == 6) {
        TCodeGroups code {};
        std::copy(name.Data.begin(), name.Data.end(), code.begin());
        entry.Code = code;
        entry.CodeText = CodeText(code);
    } else {
        entry.CodeText = name.Type == TSmlNode::TType::OctetString ? HexOctets(name.Data) : std::string("?");
        entry.Problems.push_back(
            {TProblemKind::Code, context.InputOffset(name.Offset), "the object name is no code of 6 bytes"});
    }
    // A unit that is no number of 0 to 255 is taken as 255.
    const int unitCode = unit.IsNumber() && unit.Unsigned() <= 255 ? static_cast<int>(unit.Unsigned()) : 255;
    // Scaler is evaluated before ReadValue, and its damage leaves ListEntry for ReadGetList to
    // catch.
    ReadValue(value, unitCode, Scaler(scaler), context, entry);
    if (status.IsNumber())
        entry.Notes.push_back("status 0x"
            + HexDigits(static_cast<std::uint32_t>(status.Unsigned()),
                std::min<int>(8, 2 * static_cast<int>(status.Data.size()))));
    if (!time.IsAbsent())
        entry.Notes.push_back("time: " + TimeText(time));
    if (!signature.IsAbsent() && signature.Type == TSmlNode::TType::OctetString)
        entry.Notes.push_back("signed (" + std::to_string(signature.Data.size()) + " bytes of signature)");

    // ReadValue always pushed one value, so front exists; text spelled by an octet string is shown
    // quoted in place of its hexadecimal.
    const TEntryValue& shown = entry.Values.front();
    entry.Text = entry.CodeText + " = " + (shown.Text ? "\"" + *shown.Text + "\"" : shown.Value)
        + (shown.Unit.empty() ? "" : " " + shown.Unit);
    return entry;
}

class TMessageReader
{
public:
    TMessageReader(TBytes body, const std::function<std::size_t(std::size_t)>& inputOffset)
        : FBody(body)
        , FInputOffset(inputOffset)
    { }

    TSmlMessages ReadAll();

private:
    void ReadMessage(const TSmlNode& message);
    void ReadOpen(const TSmlNode& content, TReadoutEntry& entry);
    void ReadGetList(const TSmlNode& content, TReadoutEntry& entry);
    TCheck MessageCrc(const TSmlNode& message) const;

    TBytes FBody;
    const std::function<std::size_t(std::size_t)>& FInputOffset;
    TSmlMessages FRead;
    std::vector<TReadoutEntry> FListEntries; // of the message being read
};

TSmlMessages TMessageReader::ReadAll()
{
    std::size_t at = 0;
    try {
        // A damaged node ends the loop at once: where the next message would begin is not known.
        while (at < FBody.size()) {
            const std::size_t start = at;
            const TSmlNode message = ReadSmlNode(FBody, at);
            if (message.Type == TSmlNode::TType::EndOfMessage)
                continue; // a fill byte a meter left between messages
            if (!message.IsList(6))
                throw ESmlDamage {TProblemKind::Form, start, "no SML message begins here"};
            ReadMessage(message);
        }
    } catch (const ESmlDamage& damage) {
        const TProblem problem {damage.Kind, FInputOffset(damage.Offset), damage.Message};
        // The problem belongs to the last message read; before any it is one of the file.
        if (FRead.Entries.empty())
            FRead.Problems.push_back(problem);
        else
            FRead.Entries.back().Problems.push_back(problem);
    }
    // FRead is moved out, so each reader reads once.
    return std::move(FRead);
}

TCheck TMessageReader::MessageCrc(const TSmlNode& message) const
{
    const TSmlNode& crc = message.Items[4];
    TCheck check {"CRC-16/X.25", "message", 0, 0, 4, false, {}};
    // The CRC covers the message's bytes from its start up to the CRC element.
    check.Computed = Crc16X25(FBody.subspan(message.Offset, crc.Offset - message.Offset));
    // An unsigned of two bytes is read low byte first; any other number as its value; anything
    // else leaves Written at 0, so the check then fails.
    if (crc.Type == TSmlNode::TType::Unsigned && crc.Data.size() == 2)
        check.Written = static_cast<std::uint32_t>(crc.Data[0] | crc.Data[1] << 8);
    else if (crc.IsNumber())
        check.Written = static_cast<std::uint32_t>(crc.Unsigned());
    check.Holds = check.Written == check.Computed;
    return check;
}

void TMessageReader::ReadMessage(const TSmlNode& message)
{
    // Damage before the entry is made, in the body or its tag, goes up to ReadAll and ends the
    // reading.
    const TSmlNode& body = ListItems(message.Items[3], 2, "a message body");
    if (!body.Items[0].IsNumber())
        throw Damage(body.Items[0], "a message tag that is no number");
    const auto tag = static_cast<std::uint32_t>(body.Items[0].Unsigned());

    TReadoutEntry entry;
    entry.Offset = FInputOffset(message.Offset);
    entry.Length = FInputOffset(message.Offset + message.Size) - entry.Offset;
    entry.Depth = 1;
    entry.Text = MessageName(tag);
    entry.Checks.push_back(MessageCrc(message));
    // Cleared for each message, so the list entries that follow an entry are only its own.
    FListEntries.clear();
    const TSmlNode& content = body.Items[1];
    // Damage in the content stays with this message, and the next message is still read.
    try {
        if (tag == OpenResponse)
            ReadOpen(content, entry);
        else if (tag == GetListResponse)
            ReadGetList(content, entry);
        else if (tag != CloseResponse)
            entry.Notes.push_back("not read further");
    } catch (const ESmlDamage& damage) {
        entry.Problems.push_back({damage.Kind, FInputOffset(damage.Offset), damage.Message});
    }
    // The message's entry comes before its list entries, at depth 1 above their depth 2.
    FRead.Entries.push_back(std::move(entry));
    for (TReadoutEntry& listEntry : FListEntries)
        FRead.Entries.push_back(std::move(listEntry));
}

void TMessageReader::ReadOpen(const TSmlNode& content, TReadoutEntry& entry)
{
    // The server ID is the fourth of the open response's six items.
    ListItems(content, 6, "an open response");
    const TSmlNode& serverId = content.Items[3];
    if (serverId.Type == TSmlNode::TType::OctetString)
        entry.Notes.push_back(ServerIdNote(serverId));
}

void TMessageReader::ReadGetList(const TSmlNode& content, TReadoutEntry& entry)
{
    ListItems(content, 7, "a get-list response");
    const TSmlNode& serverId = content.Items[1];
    const TSmlNode& listName = content.Items[2];
    const TSmlNode& sensorTime = content.Items[3];
    const TSmlNode& values = content.Items[4];
    // The maker is filled from the server ID's meter number when there is one; otherwise it stays
    // empty and MayBeUnsignedPower never holds.
    TListContext context {{}, FInputOffset};
    if (serverId.Type == TSmlNode::TType::OctetString) {
        entry.Notes.push_back(ServerIdNote(serverId));
        if (const std::optional<TMeterNumber> number = ReadMeterNumber(serverId.Data))
            context.Maker = number->Maker;
    }
    if (listName.Type == TSmlNode::TType::OctetString && !listName.Data.empty())
        entry.Notes.push_back("list " + HexOctets(listName.Data));
    if (!sensorTime.IsAbsent())
        entry.Notes.push_back("sensor time: " + TimeText(sensorTime));
    if (values.Type != TSmlNode::TType::List)
        throw Damage(values, "a value list that is no list");
    // Damage in one list entry becomes an entry at depth 2 that spans the item, and the items
    // after it are still read.
    for (const TSmlNode& item : values.Items) {
        try {
            FListEntries.push_back(ListEntry(item, context));
        } catch (const ESmlDamage& damage) {
            TReadoutEntry damaged;
            damaged.Offset = FInputOffset(item.Offset);
            damaged.Length = FInputOffset(item.Offset + item.Size) - damaged.Offset;
            damaged.Depth = 2;
            damaged.Text = "a list entry that cannot be read";
            damaged.Problems.push_back({damage.Kind, FInputOffset(damage.Offset), damage.Message});
            FListEntries.push_back(std::move(damaged));
        }
    }
}

} // namespace

TSmlMessages ReadSmlMessages(TBytes body, const std::function<std::size_t(std::size_t)>& inputOffset)
{
    // A fresh reader for each body.
    return TMessageReader(body, inputOffset).ReadAll();
}
