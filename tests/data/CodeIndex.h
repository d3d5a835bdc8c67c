#pragma once

#include "obisdata/Model.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Finds the definition that describes a code without walking a whole media list: the
// definitions are kept by media and by value of field C, in list order, and within such a group
// by value of field D, so a code is looked for among the definitions that cover its C and D only
// and found as the whole list finds it. The checks that look up the edges of every definition run
// in seconds instead of minutes this way.
class TCodeIndex
{
public:
    explicit TCodeIndex(const TOBISData& database);

    // The first definition of the code's media list that covers the code, or nullptr.
    const TOBISItemData* FirstMatch(const TOBISCode& code) const;
    // The description, as TOBISData::GetOBISText gives it for a media list that exists.
    QString Describe(const TOBISCode& code) const;

private:
    // The definitions of one media that cover one value of C, in list order, and for each value
    // of D the positions of those that cover it. The copy of the media's tables describes the
    // definition found, alone in its list.
    struct TGroup
    {
        std::vector<const TOBISItemData*> Definitions;
        std::array<std::vector<std::uint32_t>, 256> ByD;
        std::unique_ptr<TOBISMediaData> Tables;
    };

    const TGroup* GroupOf(const TOBISCode& code) const;

    std::array<std::array<std::unique_ptr<TGroup>, 256>, MediaCount> FGroups;
};

// The lowest and the highest code a definition covers: the smallest or the largest value of
// each field's pattern.
TOBISCode LowestCode(const TOBISItemData& item);
TOBISCode HighestCode(const TOBISItemData& item);
