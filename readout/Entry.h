#pragma once

#include "notation/CodeGroups.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the readers of meter readouts give, in standard C++ only: one entry for every element
// they decode, text or binary, with the problems they met as data. Names from the database are
// added by the front ends.

using TBytes = std::span<const std::uint8_t>;

enum class TProblemKind {
    Truncated, // the input ends inside an element
    Length, // a length or count that does not fit the bytes around it
    Form, // bytes or text that are not what the format puts there
    Limit, // nesting or a size beyond what the reader takes
    Code, // a code that cannot be read
    Key, // a key is needed, or the key given does not fit
    NoReadout, // nothing in the input is a readout
};

// "truncated", "length", "form", "limit", "code", "key", "no readout".
const char* ProblemKindName(TProblemKind kind);

struct TProblem
{
    TProblemKind Kind;
    std::size_t Offset = 0; // in the input's bytes (the bytes a hex dump spells, for a hex dump)
    std::string Message;

    bool operator==(const TProblem&) const = default;
};

// A check sum, CRC or tag of the input, checked.
struct TCheck
{
    std::string Name; // "CRC", "CRC-16/X.25", "HCS", "FCS", "BCC", "checksum"
    std::string Over; // what it sums: "telegram", "file", "frame", "data block" ...
    std::uint32_t Written = 0; // what the input gives
    std::uint32_t Computed = 0; // what its bytes give
    int Digits = 4; // hexadecimal digits that show the two
    bool Holds = false;
    std::string Variant; // how it came to hold when not by the usual rule ("over the CR LF form")

    bool operator==(const TCheck&) const = default;
};

struct TEntryValue
{
    std::string Value; // exact decimal text after the scaler; a text readout's value as written
    std::string Unit; // the unit's symbol; empty when there is none
    std::optional<std::string> Text; // the text an octet string (or hexadecimal text) spells

    bool operator==(const TEntryValue&) const = default;
};

// One decoded element: a line of a text readout, or a file, frame, message or list entry of a
// binary one.
struct TReadoutEntry
{
    std::size_t Line = 0; // 1-based line of a text readout; 0 for a binary element
    std::size_t Offset = 0; // where it begins in the input's bytes
    std::size_t Length = 0; // its bytes
    int Depth = 0; // 0 for a line, file or frame; one more for each level inside it
    std::string Text; // the line as read, or what the element is ("SML file", "1-0:1.8.0*255 = 12.5 Wh")
    std::string CodeText; // the code as written (binary readouts: A-B:C.D.E*F); empty when none
    std::optional<TCodeGroups> Code;
    std::vector<TEntryValue> Values;
    std::string Raw; // binary readouts: the value as sent, before its scaler
    std::optional<int> Scaler;
    std::vector<TCheck> Checks;
    std::vector<std::string> Notes;
    std::vector<TProblem> Problems;
};

// Where a reader hands each entry as soon as it is complete.
using TEntrySink = std::function<void(TReadoutEntry)>;
