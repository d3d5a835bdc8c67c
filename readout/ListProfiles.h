#pragma once

#include "readout/DlmsValue.h"

#include <span>
#include <string_view>

// What public documents of some meters' push lists say that the lists themselves do not: the code
// of each position of a list that sends values alone, and the scaler and unit of values sent
// without them. A list is known by its name, the text of its first element ("KFM_001"), and by
// its number of elements where one name covers lists of several lengths.

struct TProfileValue
{
    TCodeGroups Code {};
    TScale Scale; // nothing where the value needs none (a text, a time) or the document gives none
};

struct TListProfile
{
    std::string_view Name; // what the output names: "Kaifa KFM_001, list 3, three-phase"
    std::string_view ListName; // the text of the list's first element
    std::size_t Count = 0; // its elements; 0 for a list of codes and values in pairs, of any length
    std::span<const TProfileValue> Values; // by position, or by code for a list of pairs
};

// The profile of a list that sends values alone: by its name and its number of elements.
const TListProfile* FindPositionalProfile(std::string_view listName, std::size_t count);
// The profile of a list that sends codes and values in pairs, by its name.
const TListProfile* FindPairProfile(std::string_view listName);
// What a profile of pairs gives for the value of a code; null when it gives nothing.
const TProfileValue* FindProfileValue(const TListProfile& profile, const TCodeGroups& code);
