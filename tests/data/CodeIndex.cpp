/*
 * Groups each media's definitions by every value of field C that they cover, and within each group
 * lists, for every value of D, the positions of the definitions that cover it. FirstMatch tries
 * only the group and D bucket that a code selects, in list order. Describe places the match alone
 * in the group's copy of the media tables, asks that copy for the text, then empties it again.
 */
#include "tests/data/CodeIndex.h"

namespace {

// Copies each table that is present. Empty slots stay empty, so the group's copy has the same
// table layout as the media.
void CopyTables(const TOBISMediaData& from, TOBISMediaData& to)
{
    for (std::size_t t = 0; t < from.Tables.size(); ++t) {
        if (from.Tables[t])
            to.Tables[t] = std::make_unique<TTable>(*from.Tables[t]);
    }
}

TOBISCode EdgeCode(const TOBISItemData& item, bool highest)
{
    TOBISCode code;
    for (const TColumn column : AllColumns) {
        const TValue& pattern = item.Values.GetValue(column);
        // The scan starts at one end and moves toward the other. For the lowest code it starts at
        // 0 and rises; for the highest it starts at 255 and falls. It stops at the first value in
        // the pattern, or at the far end. So a pattern {3, 7} gives 3 and 7, and an empty pattern
        // gives 255 for the lowest and 0 for the highest.
        const int last = highest ? 0 : 255;
        const int step = highest ? -1 : 1;
        int value = 255 - last;
        while (value != last && !pattern.HasElement(static_cast<quint8>(value)))
            value += step;
        code[column] = static_cast<quint8>(value);
    }
    return code;
}

} // namespace

TCodeIndex::TCodeIndex(const TOBISData& database)
{
    for (std::size_t m = 0; m < database.AllMediaData.size(); ++m) {
        const TOBISMediaData* media = database.AllMediaData[m].get();
        if (!media)
            continue;
        for (const auto& item : media->Items) {
            const TValue& fieldC = item->Values.GetValue(TColumn::C);
            const TValue& fieldD = item->Values.GetValue(TColumn::D);
            // An item that covers several C values is appended to each of their groups. Items
            // arrive in list order, so each group's Definitions keeps list order.
            for (int c = 0; c < 256; ++c) {
                if (!fieldC.HasElement(static_cast<quint8>(c)))
                    continue;
                // A group is made on the first item that covers this C. The media's tables are
                // copied once per group.
                std::unique_ptr<TGroup>& group = FGroups[m][static_cast<std::size_t>(c)];
                if (!group) {
                    group = std::make_unique<TGroup>();
                    group->Tables = std::make_unique<TOBISMediaData>();
                    CopyTables(*media, *group->Tables);
                }
                // Position is the item's index before push_back. Each ByD bucket therefore
                // ascends, which lets FirstMatch return the earliest covering definition.
                const auto position = static_cast<std::uint32_t>(group->Definitions.size());
                group->Definitions.push_back(item.get());
                for (int d = 0; d < 256; ++d) {
                    if (fieldD.HasElement(static_cast<quint8>(d)))
                        group->ByD[static_cast<std::size_t>(d)].push_back(position);
                }
            }
        }
    }
}

const TCodeIndex::TGroup* TCodeIndex::GroupOf(const TOBISCode& code) const
{
    // Field A picks the media. A value of MediaCount or more, or a C with no group, gives nullptr.
    const std::size_t media = code[TColumn::A];
    return media < FGroups.size() ? FGroups[media][code[TColumn::C]].get() : nullptr;
}

const TOBISItemData* TCodeIndex::FirstMatch(const TOBISCode& code) const
{
    const TGroup* group = GroupOf(code);
    if (!group)
        return nullptr;
    // C and D only narrow the candidates, so Match is still asked about the whole code.
    for (const std::uint32_t position : group->ByD[code[TColumn::D]]) {
        if (group->Definitions[position]->Match(code))
            return group->Definitions[position];
    }
    return nullptr;
}

QString TCodeIndex::Describe(const TOBISCode& code) const
{
    const TOBISItemData* item = FirstMatch(code);
    if (!item)
        return TOBISData::NotFoundText(code);
    // The definition found, alone in a list with the media's tables, is described as the whole
    // list describes the code.
    TOBISMediaData& alone = *GroupOf(code)->Tables;
    // The clone exists only for this call. Clearing Items afterwards leaves the shared copy empty
    // for the next lookup. Tables is reached through a pointer, so this const method can change
    // it.
    alone.Items.push_back(item->Clone());
    const QString description = alone.GetOBISText(code);
    alone.Items.clear();
    return description;
}

TOBISCode LowestCode(const TOBISItemData& item)
{
    return EdgeCode(item, false);
}

TOBISCode HighestCode(const TOBISItemData& item)
{
    return EdgeCode(item, true);
}
