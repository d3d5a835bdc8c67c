#pragma once

#include "readout/AxdrData.h"
#include "readout/OffsetMap.h"

#include <string>
#include <vector>

// The values of a notification's body, one entry each, in the four layouts meters push:
//   {code, value, {scaler, unit}}  a structure per value (or {code, value} for a text or a time)
//   code, value, code, value ...   codes and values in pairs, without scaler or unit; a list name
//                                  may come first
//   a push object list, values     the first element lists {class, code, attribute, data index}
//                                  of each value that follows
//   values alone                   by position, often after a list name; where a list profile
//                                  knows the list, it names each position and scales it
// Elements of another form are listed by position with their types. A body that is one array
// or structure around the list is read as the list. The codes and scales a profile gives are
// said so in the notes of each value.
struct TPayload
{
    std::vector<TReadoutEntry> Values; // depth 2, the elements of a value that is a list deeper
    std::vector<std::string> Notes; // what the layout is, for the notification's entry
    std::vector<TProblem> Problems; // for the notification's entry
};

// offsets turns an offset of the body's bytes into one in the input.
TPayload ReadPayload(const TAxdrNode& body, const TOffsetMap& offsets);
