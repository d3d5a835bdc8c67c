#pragma once

#include "obisdata/Model.h"

#include <array>
#include <memory>
#include <vector>

// Finds the definition that describes a code without walking a whole media list: the
// definitions are kept by media and by value of field C, each group in list order and with the
// media's tables, so a code is described by its group exactly as by the whole list. The checks
// that look up the edges of every definition run in seconds instead of minutes this way.
class TCodeIndex
{
public:
    explicit TCodeIndex(const TOBISData& database);

    // The first definition of the code's media list that covers the code, or nullptr.
    const TOBISItemData* FirstMatch(const TOBISCode& code) const;
    // The description, as TOBISData::GetOBISText gives it for a media list that exists.
    QString Describe(const TOBISCode& code) const;

private:
    // The definitions of one media that cover one value of C: copies, with the originals.
    struct TGroup
    {
        TOBISMediaData Definitions;
        std::vector<const TOBISItemData*> Originals;
    };

    const TGroup* GroupOf(const TOBISCode& code) const;

    std::array<std::array<std::unique_ptr<TGroup>, 256>, MediaCount> FGroups;
};

// The lowest and the highest code a definition covers: the smallest or the largest value of
// each field's pattern.
TOBISCode LowestCode(const TOBISItemData& item);
TOBISCode HighestCode(const TOBISItemData& item);
