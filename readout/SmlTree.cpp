/*
 * Parses SML elements from a byte span into a TSmlNode tree, moving one shared cursor. ReadSmlNode
 * starts ReadNode at depth 0. ReadNode treats a 00 byte as the end of a message; otherwise it
 * reads the type-length field and passes it on. Lists go to ReadList, which calls ReadNode again
 * one level deeper for each element, and other elements go to ReadScalar, which checks their sizes
 * and takes Data as a subspan of the input. Any damage throws ESmlDamage with the element's offset
 * and stops the parse at that point.
 */
#include "readout/SmlTree.h"

#include "readout/BigEndian.h"
#include <algorithm>

namespace {

constexpr int DeepestNesting = 16;
// Room made for the elements of a list before they are read: enough for the lists of real files,
// small enough that counts of a damaged file claim nothing.
constexpr std::size_t LargestReservation = 16;

struct TTypeLength
{
    std::uint8_t Type = 0;
    std::size_t Length = 0;
    std::size_t FieldSize = 0; // bytes of the type-length field
};

// Expects at < bytes.size(), as ReadNode checks before calling. The length gains four bits from
// each byte in turn. For example, 83 02 gives Length 0x32 = 50 with FieldSize 2. The cap of 4
// bytes keeps Length within 16 bits.
TTypeLength ReadTypeLength(TBytes bytes, std::size_t at)
{
    const std::size_t begin = at;
    TTypeLength field;
    field.Type = static_cast<std::uint8_t>((bytes[at] >> 4) & 0x7);
    bool more = true;
    while (more) {
        if (at >= bytes.size())
            throw ESmlDamage {TProblemKind::Truncated, begin, "the bytes end inside a type-length field"};
        if (at - begin == 4)
            throw ESmlDamage {TProblemKind::Limit, begin, "a type-length field of more than 4 bytes"};
        more = (bytes[at] & 0x80) != 0;
        field.Length = (field.Length << 4) | (bytes[at] & 0x0F);
        ++at;
    }
    field.FieldSize = at - begin;
    return field;
}

TSmlNode ReadNode(TBytes bytes, std::size_t& at, int depth);

TSmlNode ReadList(TBytes bytes, std::size_t& at, const TTypeLength& field, int depth)
{
    TSmlNode node;
    node.Type = TSmlNode::TType::List;
    node.Offset = at;
    if (depth >= DeepestNesting)
        throw ESmlDamage {TProblemKind::Limit, at, "lists nested more than 16 deep"};
    // Each element takes at least one byte, so a count above the bytes left cannot fit. The
    // subtraction cannot wrap, because ReadTypeLength has already read the field's bytes.
    const std::size_t left = bytes.size() - at - field.FieldSize;
    if (field.Length > left)
        throw ESmlDamage {TProblemKind::Length, at,
            "a list of " + std::to_string(field.Length) + " elements" + " where only " + std::to_string(left)
                + " bytes are left"};
    at += field.FieldSize;
    // Caps the reservation so that a damaged count allocates little.
    node.Items.reserve(std::min<std::size_t>(field.Length, LargestReservation));
    for (std::size_t item = 0; item < field.Length; ++item)
        node.Items.push_back(ReadNode(bytes, at, depth + 1));
    node.Size = at - node.Offset;
    return node;
}

TSmlNode::TType ScalarType(std::uint8_t type, std::size_t offset)
{
    switch (type) {
    case 0b000:
        return TSmlNode::TType::OctetString;
    case 0b100:
        return TSmlNode::TType::Boolean;
    case 0b101:
        return TSmlNode::TType::Integer;
    case 0b110:
        return TSmlNode::TType::Unsigned;
    default:
        throw ESmlDamage {
            TProblemKind::Form, offset, "no SML type has the type bits " + std::to_string(type)};
    }
}

TSmlNode ReadScalar(TBytes bytes, std::size_t& at, const TTypeLength& field)
{
    TSmlNode node;
    node.Type = ScalarType(field.Type, at);
    node.Offset = at;
    // Length includes the field itself. For example, 62 1E has Length 2 and FieldSize 1, so it
    // holds one data byte, and 01 is the empty octet string.
    if (field.Length < field.FieldSize)
        throw ESmlDamage {TProblemKind::Length, at,
            "a length of " + std::to_string(field.Length) + ", less than its own type-length field"};
    const std::size_t size = field.Length - field.FieldSize;
    if (size > bytes.size() - at - field.FieldSize)
        throw ESmlDamage {TProblemKind::Truncated, at,
            "an element of " + std::to_string(size) + " bytes runs past the end of the bytes"};
    // Requiring 1 to 8 bytes keeps every number within the 64-bit readers.
    if (node.IsNumber() && (size == 0 || size > 8))
        throw ESmlDamage {TProblemKind::Form, at, "an integer of " + std::to_string(size) + " bytes"};
    if (node.Type == TSmlNode::TType::Boolean && size != 1)
        throw ESmlDamage {TProblemKind::Form, at, "a boolean of " + std::to_string(size) + " bytes"};
    node.Data = bytes.subspan(at + field.FieldSize, size);
    node.Size = field.Length;
    at += field.Length;
    return node;
}

TSmlNode ReadNode(TBytes bytes, std::size_t& at, int depth)
{
    if (at >= bytes.size())
        throw ESmlDamage {TProblemKind::Truncated, at, "the bytes end where an element should begin"};
    // This is checked before the type-length read, because 00 read as a field would give Length 0,
    // below its FieldSize, and throw.
    if (bytes[at] == 0x00) {
        TSmlNode end;
        end.Type = TSmlNode::TType::EndOfMessage;
        end.Offset = at;
        end.Size = 1;
        ++at;
        return end;
    }
    const TTypeLength field = ReadTypeLength(bytes, at);
    return field.Type == 0b111 ? ReadList(bytes, at, field, depth) : ReadScalar(bytes, at, field);
}

} // namespace

std::int64_t TSmlNode::Signed() const
{
    return SignedBigEndian(Data);
}

std::uint64_t TSmlNode::Unsigned() const
{
    return BigEndian(Data);
}

TSmlNode ReadSmlNode(TBytes bytes, std::size_t& at)
{
    return ReadNode(bytes, at, 0);
}
