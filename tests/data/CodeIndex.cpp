#include "tests/data/CodeIndex.h"

namespace {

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
            for (int c = 0; c < 256; ++c) {
                if (!fieldC.HasElement(static_cast<quint8>(c)))
                    continue;
                std::unique_ptr<TGroup>& group = FGroups[m][static_cast<std::size_t>(c)];
                if (!group) {
                    group = std::make_unique<TGroup>();
                    CopyTables(*media, group->Definitions);
                }
                group->Definitions.Items.push_back(item->Clone());
                group->Originals.push_back(item.get());
            }
        }
    }
}

const TCodeIndex::TGroup* TCodeIndex::GroupOf(const TOBISCode& code) const
{
    const std::size_t media = code[TColumn::A];
    return media < FGroups.size() ? FGroups[media][code[TColumn::C]].get() : nullptr;
}

const TOBISItemData* TCodeIndex::FirstMatch(const TOBISCode& code) const
{
    const TGroup* group = GroupOf(code);
    if (!group)
        return nullptr;
    for (std::size_t i = 0; i < group->Definitions.Items.size(); ++i) {
        if (group->Definitions.Items[i]->Match(code))
            return group->Originals[i];
    }
    return nullptr;
}

QString TCodeIndex::Describe(const TOBISCode& code) const
{
    const TGroup* group = GroupOf(code);
    if (!group)
        return QStringLiteral("Not found %1").arg(TOBISData::OBISCodeToOBISStr(code));
    return group->Definitions.GetOBISText(code);
}

TOBISCode LowestCode(const TOBISItemData& item)
{
    return EdgeCode(item, false);
}

TOBISCode HighestCode(const TOBISItemData& item)
{
    return EdgeCode(item, true);
}
