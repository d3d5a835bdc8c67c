#pragma once

#include "readout/Entry.h"

#include <cstdint>
#include <string>
#include <vector>

// The elements of SML messages as their type-length fields give them.
//
// A type-length field is one byte or more: bit 7 says another byte follows, bits 6-4 of the first
// byte give the type (000 octet string, 100 boolean, 101 signed integer, 110 unsigned integer,
// 111 list) and the low nibbles of all of them, in order, the length. The length of a list is the
// number of its elements; that of any other element counts its bytes, the type-length bytes
// included. The byte 01 is an optional element left out (an empty octet string) and 00 ends a
// message.
struct TSmlNode
{
    enum class TType { OctetString, Boolean, Integer, Unsigned, List, EndOfMessage };

    TType Type = TType::OctetString;
    std::size_t Offset = 0; // where its type-length field begins, in the bytes read
    std::size_t Size = 0; // all its bytes, the type-length field included
    TBytes Data; // the bytes of an octet string, boolean or integer
    std::vector<TSmlNode> Items; // the elements of a list

    bool IsList(std::size_t count) const { return Type == TType::List && Items.size() == count; }
    bool IsNumber() const { return Type == TType::Integer || Type == TType::Unsigned; }
    // An optional element left out: the empty octet string.
    bool IsAbsent() const { return Type == TType::OctetString && Data.empty(); }
    // The value of an integer, sign extended from its width for a signed one.
    std::int64_t Signed() const;
    std::uint64_t Unsigned() const;
};

// Damage found where an element should be: the offset of the element and what is wrong.
struct ESmlDamage
{
    TProblemKind Kind;
    std::size_t Offset;
    std::string Message;
};

// Reads the element that begins at bytes[at] and moves at past it. Lists nest at most 16 deep,
// no list counts more elements than there are bytes left, integers have 1 to 8 bytes and booleans
// one. Raises ESmlDamage.
TSmlNode ReadSmlNode(TBytes bytes, std::size_t& at);
