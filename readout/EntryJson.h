#pragma once

#include "readout/Entry.h"

#include <string>
#include <string_view>
#include <vector>

// An entry as one compact JSON object, written straight into a string: the members in the order
// of their names, as annotate --json gives them. What the database says of the entry's code comes
// from the front end.
struct TEntryNaming
{
    std::string_view Code; // "1.0.1.8.0.255"; empty for an entry without a code
    std::string_view Description; // empty for none
    std::string_view Error; // why the code cannot be described; empty for none
    const std::vector<std::string>* Notes = nullptr; // the notes of the name, after the entry's own
    std::string_view File; // the input's name; empty when it is not given
};

void AppendEntryJson(std::string& out, const TReadoutEntry& entry, const TEntryNaming& naming);

// The text as a JSON string with its quotes; bytes that are no UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
