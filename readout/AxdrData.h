#pragma once

#include "readout/Entry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// COSEM data as DLMS APDUs carry it, A-XDR encoded: a tag byte, then the content. Integers,
// floats, dates and times have a fixed size and are big-endian; octet, visible and UTF-8 strings
// a length first, a bit-string its number of bits first; arrays and structures a count of
// elements, each a whole Data element. A length or count is one byte below 0x80, else 0x8n and n
// bytes. A compact array describes the type of its elements once and then holds them without
// their tags, as many as its contents' length gives.
enum class TAxdrType : std::uint8_t {
    Null = 0x00,
    Array = 0x01,
    Structure = 0x02,
    Boolean = 0x03,
    BitString = 0x04,
    DoubleLong = 0x05, // int32
    DoubleLongUnsigned = 0x06, // uint32
    OctetString = 0x09,
    VisibleString = 0x0A,
    Utf8String = 0x0C,
    Bcd = 0x0D,
    Integer = 0x0F, // int8
    Long = 0x10, // int16
    Unsigned = 0x11, // uint8
    LongUnsigned = 0x12, // uint16
    CompactArray = 0x13,
    Long64 = 0x14,
    Long64Unsigned = 0x15,
    Enum = 0x16,
    Float32 = 0x17,
    Float64 = 0x18,
    DateTime = 0x19, // 12 bytes
    Date = 0x1A, // 5 bytes
    Time = 0x1B, // 4 bytes
    DontCare = 0xFF,
};

// "double-long-unsigned", as the types are named where COSEM is defined.
const char* AxdrTypeName(TAxdrType type);

struct TAxdrNode
{
    TAxdrType Type = TAxdrType::Null;
    std::size_t Offset
        = 0; // where its tag begins in the bytes read (an element of a compact array: its content)
    std::size_t Size = 0; // all its bytes
    TBytes Data; // the content of anything but an array or structure, its length taken off
    std::size_t Bits = 0; // the number of bits of a bit-string
    std::vector<TAxdrNode> Items; // the elements of an array, structure or compact array

    bool IsList() const;
    bool IsInteger() const; // a signed or unsigned integer of any width
    bool IsNumber() const; // an integer or a floating-point number
    bool IsSignedInteger() const;
    bool IsOctets(std::size_t size) const { return Type == TAxdrType::OctetString && Data.size() == size; }
    std::int64_t Signed() const; // sign-extended from its width
    std::uint64_t Unsigned() const;
};

// Damage found where DLMS bytes are read: where, in the bytes read, and what is wrong.
struct EDlmsDamage
{
    TProblemKind Kind;
    std::size_t Offset;
    std::string Message;
};

// A length or count at bytes[at], moving at past it. Raises EDlmsDamage.
std::size_t ReadAxdrLength(TBytes bytes, std::size_t& at);

// The Data element at bytes[at], moving at past it. Elements nest at most 16 deep, no count
// exceeds the bytes left, and a compact array holds at most twice as many elements as bytes.
// Raises EDlmsDamage.
TAxdrNode ReadAxdrData(TBytes bytes, std::size_t& at);
// The same, read as far as it goes: damage inside an array or structure ends the reading there,
// the elements read before it are kept, and damage says what is wrong. Raises EDlmsDamage only
// when the element itself cannot be begun.
TAxdrNode ReadAxdrData(TBytes bytes, std::size_t& at, std::optional<EDlmsDamage>& damage);
