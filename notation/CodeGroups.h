#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How people write OBIS codes, read in standard C++ for the readers of meter readouts, the window
// and the command line (which read them through obisdata/CodeNotation.h).

// Groups A and B of the codes a readout writes without them ("1.8.0"): --media A[-B].
struct TMediaGroups
{
    std::uint8_t A = 1; // electricity
    std::uint8_t B = 0;
};

// The six groups A..F of a code in standard types, for the readers of meter readouts.
using TCodeGroups = std::array<std::uint8_t, 6>;

// One code read from its text: the groups, or why the text is no code.
struct TNotationReading
{
    std::optional<TCodeGroups> Code;
    std::string Error; // Cannot read "<text>" as an OBIS code: <what is wrong>
};

// One code as people write it, blanks around it ignored:
//   A.B.C.D.E.F            1.0.1.8.0.255 (leading zeros allowed; a group may be "$" and hexadecimal
//                          digits, $FF is 255; one "." may close the code)
//   A-B:C.D.E*F, &F or .F  1-0:1.8.0*255; after * or & F is decimal, or two hexadecimal
//                          digits when it holds a letter (*FF is 255)
//   A-B:C.D.E, A-B:C.D     reduced: F = 255, and E = 0 where it is missing
//   C.D.E, C.D, C.D.E*F    as IEC 62056-21 readouts print them: A and B from media
//   12 hexadecimal digits  0100010800FF, 01 00 01 08 00 ff, 01:00:01:08:00:FF, 0x0100010800FF
// In groups C and D the letters C, F, L and P stand for 96, 97, 98 and 99 (F.F is 97.97); a
// reduced code whose group C is such a letter is a general-purpose object, so its A is 0
// (C.1.0 is 0.B.96.1.0.255). The text is UTF-8.
TNotationReading ReadNotation(std::string_view text, const TMediaGroups& media = {});

// Groups A and B as --media takes them: "A" or "A-B", each 0..255 in decimal digits; nothing for
// any other text.
std::optional<TMediaGroups> TryReadMediaGroups(std::string_view text);
