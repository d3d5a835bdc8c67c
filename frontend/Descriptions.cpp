/*
 * Reads the codes a user asks about, gathers them into a selection and looks them up. The expected
 * order is ReadCodes, then AddToSelection to build the selection a database is loaded for, then
 * Describe; DescribeCode does the reading and the lookup for a single text. Each step records its
 * failure in Error and moves on to the next code.
 */
#include "frontend/Descriptions.h"

#include "frontend/CodeNames.h"
#include "support/Exception.h"

#include <QString>

#include <set>

std::vector<TDescription> ReadCodes(const QStringList& texts, const TMediaGroups& media)
{
    std::vector<TDescription> descriptions;
    descriptions.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        // The code stays empty and Error holds the reader's message when the text cannot be read.
        TDescription description {text, std::nullopt, {}, {}};
        try {
            description.Code = ReadCodeNotation(text, media);
        } catch (const Exception& e) {
            description.Error = QString::fromStdString(e.Message());
        }
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

void AddToSelection(TCodeSelection& selection, const std::vector<TDescription>& descriptions)
{
    // Seeded with the codes already selected, so they are not added a second time.
    std::set<TCodeGroups> selected;
    for (const TOBISCode& code : selection)
        selected.insert(ToCodeGroups(code));
    for (const TDescription& description : descriptions) {
        if (description.Code && selected.insert(ToCodeGroups(*description.Code)).second)
            selection.push_back(*description.Code);
    }
}

void Describe(const TOBISData& database, std::vector<TDescription>& descriptions)
{
    for (TDescription& description : descriptions) {
        if (!description.Code)
            continue;
        // Example: A = 129 gives "129...: value group A = 129 is outside the media ..." without
        // asking the database.
        if (!IsMediaNr((*description.Code)[TColumn::A])) {
            description.Error = TOBISData::OBISCodeToOBISStr(*description.Code) + QStringLiteral(": ")
                + OutsideMediaText(*description.Code);
            continue;
        }
        try {
            if (std::optional<QString> text = database.FindOBISText(*description.Code))
                description.Description = std::move(*text);
            else
                description.Error = TOBISData::NotFoundText(*description.Code);
        } catch (const Exception& e) {
            description.Error = QString::fromStdString(e.Message());
        }
    }
}

TDescription DescribeCode(const TOBISData& database, const QString& text, const TMediaGroups& media)
{
    std::vector<TDescription> descriptions = ReadCodes({text}, media);
    Describe(database, descriptions);
    // One text always gives exactly one description, so front exists.
    return std::move(descriptions.front());
}

QString DescriptionLine(const TDescription& description)
{
    // Error is checked first, since Code is empty when the text could not be read.
    if (!description.Error.isEmpty())
        return description.Error;
    return TOBISData::OBISCodeToOBISStr(*description.Code) + QStringLiteral(": ") + description.Description;
}
