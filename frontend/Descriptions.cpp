#include "frontend/Descriptions.h"

#include "frontend/CodeNames.h"
#include "support/Exception.h"

#include <algorithm>

std::vector<TDescription> ReadCodes(const QStringList& texts, const TMediaGroups& media)
{
    std::vector<TDescription> descriptions;
    descriptions.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        TDescription description {text, std::nullopt, {}, {}};
        try {
            description.Code = ReadCodeNotation(text, media);
        } catch (const Exception& e) {
            description.Error = e.Message();
        }
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

void AddToSelection(TCodeSelection& selection, const std::vector<TDescription>& descriptions)
{
    for (const TDescription& description : descriptions) {
        if (description.Code
            && std::find(selection.begin(), selection.end(), *description.Code) == selection.end())
            selection.push_back(*description.Code);
    }
}

bool IsCovered(const TOBISData& database, const TOBISCode& code)
{
    const TOBISMediaData& media = *database.AllMediaData[code[TColumn::A]];
    return std::any_of(
        media.Items.begin(), media.Items.end(), [&code](const auto& item) { return item->Match(code); });
}

void Describe(const TOBISData& database, std::vector<TDescription>& descriptions)
{
    for (TDescription& description : descriptions) {
        if (!description.Code)
            continue;
        if (!IsMediaNr((*description.Code)[TColumn::A])) {
            description.Error = TOBISData::OBISCodeToOBISStr(*description.Code) + QStringLiteral(": ")
                + OutsideMediaText(*description.Code);
            continue;
        }
        try {
            QString text = database.GetOBISText(*description.Code);
            (IsCovered(database, *description.Code) ? description.Description : description.Error)
                = std::move(text);
        } catch (const Exception& e) {
            description.Error = e.Message();
        }
    }
}

TDescription DescribeCode(const TOBISData& database, const QString& text, const TMediaGroups& media)
{
    std::vector<TDescription> descriptions = ReadCodes({text}, media);
    Describe(database, descriptions);
    return std::move(descriptions.front());
}

QString DescriptionLine(const TDescription& description)
{
    if (!description.Error.isEmpty())
        return description.Error;
    return TOBISData::OBISCodeToOBISStr(*description.Code) + QStringLiteral(": ") + description.Description;
}
