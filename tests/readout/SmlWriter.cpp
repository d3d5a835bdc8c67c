/*
 * Builds SML bytes for the tests: elements with type-length fields, lists, value list entries, the
 * open, get-list and close response messages, and whole files. Push chains them together.
 * ListEntry builds each value into GetListResponse, and File wraps the three messages with the
 * escape, padding and end sequence. Message and File each compute a CRC-16/X.25 over bytes they
 * have already assembled, so they must be given their final content.
 */
#include "SmlWriter.h"

#include "readout/Crc.h"

namespace sml {

TBytes Concatenated(const std::vector<TBytes>& parts)
{
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

namespace {

// The type-length bytes for a length, most significant nibble first; every byte but the last has
// bit 7 set, and only the first carries the type.
TBytes TypeLength(std::uint8_t type, std::size_t length)
{
    std::vector<std::uint8_t> nibbles;
    // Takes nibbles from the lowest up and inserts each at the front. The `|| nibbles.empty()`
    // makes a length of 0 still give one nibble.
    for (std::size_t rest = length; rest > 0 || nibbles.empty(); rest >>= 4)
        nibbles.insert(nibbles.begin(), static_cast<std::uint8_t>(rest & 0xF));
    TBytes field;
    for (std::size_t i = 0; i < nibbles.size(); ++i) {
        const std::uint8_t more = i + 1 < nibbles.size() ? 0x80 : 0x00;
        field.push_back(static_cast<std::uint8_t>(more | (i == 0 ? type : 0) | nibbles[i]));
    }
    return field;
}

// Writes the low width bytes of value, highest first, and drops any higher bytes. This lets
// Signed's two's complement fit any width: -1 at width 2 is FF FF.
TBytes BigEndian(std::uint64_t value, int width)
{
    TBytes bytes;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

void Append(TBytes& bytes, const TBytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

} // namespace

TBytes Element(std::uint8_t type, const TBytes& data)
{
    // The length counts the type-length bytes, whose number depends on the length.
    std::size_t fieldSize = 1;
    // Grows from one byte until the field that encodes the data size plus itself has that size. 14
    // data bytes need 15, which fits one byte. 15 data bytes would need 16, which takes two
    // nibbles, so the field grows to two bytes and the length becomes 17.
    while (TypeLength(type, data.size() + fieldSize).size() != fieldSize)
        ++fieldSize;
    return Concatenated({TypeLength(type, data.size() + fieldSize), data});
}

TBytes Octets(const TBytes& data)
{
    return Element(OctetType, data);
}

TBytes Text(const std::string& text)
{
    return Octets(TBytes(text.begin(), text.end()));
}

TBytes Unsigned(std::uint64_t value, int width)
{
    return Element(UnsignedType, BigEndian(value, width));
}

TBytes Signed(std::int64_t value, int width)
{
    return Element(IntegerType, BigEndian(static_cast<std::uint64_t>(value), width));
}

TBytes Boolean(bool value)
{
    return Element(BooleanType, {static_cast<std::uint8_t>(value ? 1 : 0)});
}

TBytes Absent()
{
    return {0x01};
}

TBytes List(const std::vector<TBytes>& items)
{
    // A list's type-length counts its elements, not its bytes, so it leaves out its own size.
    return Concatenated({TypeLength(ListType, items.size()), Concatenated(items)});
}

TBytes ListEntry(const TEntry& entry)
{
    // Seven fields in order: code, status, time, unit, scaler, value and a last absent field. An
    // unset optional or an empty time becomes the absent byte 0x01.
    return List({Octets(entry.Code), entry.Status ? Unsigned(*entry.Status, 4) : Absent(),
        entry.Time.empty() ? Absent() : entry.Time,
        entry.Unit ? Unsigned(static_cast<std::uint64_t>(*entry.Unit), 1) : Absent(),
        entry.Scaler ? Signed(*entry.Scaler, 1) : Absent(), entry.Value, Absent()});
}

TBytes OpenResponse(const TBytes& serverId)
{
    return Message(
        0x0101, List({Absent(), Absent(), Octets({0x01, 0x02, 0x03}), Octets(serverId), Absent(), Absent()}));
}

TBytes GetListResponse(const TBytes& serverId, const std::vector<TEntry>& entries)
{
    std::vector<TBytes> items;
    for (const TEntry& entry : entries)
        items.push_back(ListEntry(entry));
    return Message(
        0x0701, List({Absent(), Octets(serverId), Absent(), Absent(), List(items), Absent(), Absent()}));
}

TBytes CloseResponse()
{
    return Message(0x0201, List({Absent()}));
}

TBytes Message(std::uint32_t tag, const TBytes& body)
{
    TBytes message = Concatenated(
        {{0x76}, Octets({0x11, 0x22}), Unsigned(0, 1), Unsigned(0, 1), List({Unsigned(tag, 4), body})});
    // The sum covers the whole message built so far, before the CRC element and the end byte are
    // added.
    const std::uint16_t crc = Crc16X25(message);
    // The CRC is an unsigned integer of two bytes whose first byte is the sum's low byte.
    Append(message, {0x63, static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8), 0x00});
    return message;
}

TBytes File(const std::vector<TBytes>& messages)
{
    TBytes file {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01};
    const TBytes body = Concatenated(messages);
    std::size_t escapes = 0;
    // After each run of four 0x1B bytes in the body, four more are inserted, so the reader can
    // tell them from a real escape sequence. The counter resets after each insert, so eight 0x1B
    // bytes in a row get two escapes.
    for (std::size_t at = 0; at < body.size(); ++at) {
        file.push_back(body[at]);
        escapes = body[at] == 0x1B ? escapes + 1 : 0;
        if (escapes == 4) {
            Append(file, {0x1B, 0x1B, 0x1B, 0x1B});
            escapes = 0;
        }
    }
    // Pads with zeros to a multiple of four bytes (a size of 30 gets 2). The pad count goes into
    // the end sequence.
    const auto fill = static_cast<std::uint8_t>((4 - file.size() % 4) % 4);
    file.insert(file.end(), fill, 0x00);
    Append(file, {0x1B, 0x1B, 0x1B, 0x1B, 0x1A, fill});
    // The sum covers everything up to and including the pad count. Its two bytes follow low byte
    // first, with no type byte, unlike in Message.
    const std::uint16_t crc = Crc16X25(file);
    Append(file, {static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)});
    return file;
}

TBytes Push(const TBytes& serverId, const std::vector<TEntry>& entries)
{
    return File({OpenResponse(serverId), GetListResponse(serverId, entries), CloseResponse()});
}

TBytes MeterNumber(int media, const std::string& maker, int block, std::uint32_t serial)
{
    // The maker goes in as its raw bytes, so its length sets the ID's length; the serial takes
    // four bytes, high first.
    return Concatenated({{0x0A, static_cast<std::uint8_t>(media)}, TBytes(maker.begin(), maker.end()),
        {static_cast<std::uint8_t>(block)}, BigEndian(serial, 4)});
}

} // namespace sml
