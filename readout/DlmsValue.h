#pragma once

#include "readout/AxdrData.h"
#include "readout/Entry.h"

#include <optional>

// One COSEM value as a readout entry shows it: integers and floats scaled by their scaler with the
// unit's symbol, strings as text where they spell one, dates and times as calendar text, bits as
// 0 and 1; octet strings of 12 bytes that hold a date-time as dates.

// How a value is scaled: scaler and unit as the frame or a list profile gives them.
struct TScale
{
    std::optional<int> Scaler;
    std::optional<int> Unit;
};

// Sets the entry's value, raw text and scaler, and adds what more the value says to its notes.
// An array or structure gets no value: its elements are entries of their own.
void SetEntryValue(const TAxdrNode& value, const TScale& scale, TReadoutEntry& entry);

// "1122 W", "\"KFM_001\"", "2019-12-16 07:59:40", "a structure of 3": the value in an entry's text.
std::string ShownValue(const TReadoutEntry& entry, const TAxdrNode& value);

// The scaler and unit of a scaler-unit structure {integer, enum}: nothing for any other value.
std::optional<TScale> ReadScalerUnit(const TAxdrNode& node);

// The code in a 6-byte octet string; nothing for any other value, and for 6 bytes that spell a
// text (a code's groups A of 0 to 9 and 128 and above are never all printable).
std::optional<TCodeGroups> ReadCode(const TAxdrNode& node);
