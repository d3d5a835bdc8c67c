#pragma once

// SML files written in the tests from the documented layout: type-length fields, messages with
// their CRC, the transport's escapes, fill bytes and end sequence.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sml {

using TBytes = std::vector<std::uint8_t>;

enum : std::uint8_t {
    OctetType = 0x00,
    BooleanType = 0x40,
    IntegerType = 0x50,
    UnsignedType = 0x60,
    ListType = 0x70
};

// An element whose length counts its type-length bytes: one byte up to 14 bytes of data, two
// (or more) beyond.
TBytes Element(std::uint8_t type, const TBytes& data);
TBytes Octets(const TBytes& data);
TBytes Text(const std::string& text);
TBytes Unsigned(std::uint64_t value, int width);
TBytes Signed(std::int64_t value, int width);
TBytes Boolean(bool value);
TBytes Absent();
TBytes List(const std::vector<TBytes>& items);

// A list entry: code, status, time, unit, scaler, value, signature.
struct TEntry
{
    TBytes Code;
    TBytes Value;
    std::optional<int> Unit;
    std::optional<int> Scaler;
    std::optional<std::uint32_t> Status;
    TBytes Time {}; // the element as written; none when empty
};
TBytes ListEntry(const TEntry& entry);

TBytes OpenResponse(const TBytes& serverId);
TBytes GetListResponse(const TBytes& serverId, const std::vector<TEntry>& entries);
TBytes CloseResponse();
// A message around a body: transaction ID, group, abort-on-error, tag and body, CRC, end.
TBytes Message(std::uint32_t tag, const TBytes& body);

// A whole file: start sequence, messages with their escapes, fill bytes, end sequence and CRC.
TBytes File(const std::vector<TBytes>& messages);
// The usual push of a meter: open, a value list, close.
TBytes Push(const TBytes& serverId, const std::vector<TEntry>& entries);

// A server ID in the maker-independent form: 0A, media, three letters, block, serial.
TBytes MeterNumber(int media, const std::string& maker, int block, std::uint32_t serial);

TBytes Concatenated(const std::vector<TBytes>& parts);

} // namespace sml
