/*
 * Builds TCodeName records and keeps them across batches. NameCodes takes each code of a batch
 * that has not been named yet, once. A code whose A lies outside the media is named at once from
 * the table of readout codes. The others are gathered into a selection and described from a
 * database: the one given, one loaded whole once, or one loaded for just that selection in each
 * batch. Describe adds notes on manufacturer value groups and readout uses, then the database's
 * text, and turns a failed lookup into Error. Find answers for any code named in any earlier
 * batch.
 */
#include "frontend/CodeNames.h"

#include "frontend/Descriptions.h"
#include "frontend/ReadoutCodes.h"
#include "obisdata/CodeNotation.h"
#include "support/Exception.h"

#include <QString>

#include <set>

namespace {

constexpr quint8 FirstManufacturerValue = 128;
constexpr quint8 LastManufacturerChannelOrQuantity = 199; // B and C
constexpr quint8 LastManufacturerProcessing = 254; // D and E
constexpr int SmlManufacturerMedia = 129;

bool IsManufacturerValue(TColumn column, quint8 value)
{
    // Example: C = 130 is manufacturer-specific, but C = 230 is not, while D = 230 is; 255 is
    // never.
    const quint8 last = column == TColumn::B || column == TColumn::C ? LastManufacturerChannelOrQuantity
                                                                     : LastManufacturerProcessing;
    return value >= FirstManufacturerValue && value <= last;
}

QStringList ManufacturerNotes(const TOBISCode& code)
{
    QStringList notes;
    // A and F are not checked.
    for (const TColumn column : {TColumn::B, TColumn::C, TColumn::D, TColumn::E}) {
        if (IsManufacturerValue(column, code[column]))
            notes.append(QStringLiteral("value group %1 = %2 is manufacturer-specific: no standard meaning")
                             .arg(ColumnLetter(column))
                             .arg(code[column]));
    }
    return notes;
}

TCodeName OutsideMediaName(const TCodeGroups& code)
{
    TCodeName name;
    name.FullCode = TOBISData::OBISCodeToOBISStr(ToOBISCode(code));
    name.Description = ReadoutCodeText(code);
    // A code the table of readout codes does not list gets a note in place of a description.
    if (name.Description.isEmpty())
        name.Notes.append(
            QStringLiteral("manufacturer-specific or unassigned value group A = %1").arg(code[0]));
    return name;
}

} // namespace

TCodeNames::TCodeNames(TLoader loader, bool readsSelections)
    : FLoader(std::move(loader))
    , FReadsSelections(readsSelections)
{ }

TCodeNames::TCodeNames(const TOBISData& database)
    : FDatabase(&database)
{ }

void TCodeNames::NameCodes(const std::vector<TReadoutEntry>& entries)
{
    TCodeSelection fresh;
    std::set<TCodeGroups> asked;
    for (const TReadoutEntry& entry : entries) {
        // Skips entries without a code, codes named in an earlier batch, and repeats within this
        // batch.
        if (!entry.Code || FNames.contains(*entry.Code) || !asked.insert(*entry.Code).second)
            continue;
        if (IsMediaNr((*entry.Code)[0]))
            fresh.push_back(ToOBISCode(*entry.Code));
        else
            FNames.emplace(*entry.Code, OutsideMediaName(*entry.Code));
    }
    if (fresh.empty())
        return;
    if (!FDatabase && !FReadsSelections) {
        // The loader is given a null selection, so the database is read whole; it is owned here
        // and reused through FDatabase in later batches.
        FWholeDatabase = FLoader(nullptr);
        FDatabase = FWholeDatabase.get();
    }
    if (FDatabase)
        Describe(*FDatabase, fresh);
    else
        Describe(*FLoader(&fresh), fresh);
}

const TCodeName* TCodeNames::Find(const TCodeGroups& code) const
{
    const auto found = FNames.find(code);
    return found == FNames.end() ? nullptr : &found->second;
}

void TCodeNames::Describe(const TOBISData& database, const TCodeSelection& codes)
{
    for (const TOBISCode& code : codes) {
        TCodeName name;
        name.FullCode = TOBISData::OBISCodeToOBISStr(code);
        name.Notes = ManufacturerNotes(code);
        // The readout use comes after the manufacturer notes and before any database text.
        if (QString use = ReadoutUseText(ToCodeGroups(code)); !use.isEmpty())
            name.Notes.append(std::move(use));
        try {
            if (std::optional<QString> description = database.FindOBISText(code))
                name.Description = std::move(*description);
            else if (name.Notes.isEmpty())
                name.Notes.append(QStringLiteral("no definition of the database covers this code"));
        } catch (const Exception& e) {
            name.Error = QString::fromStdString(e.Message());
        }
        FNames.emplace(ToCodeGroups(code), std::move(name));
    }
}

QString OutsideMediaText(const TOBISCode& code)
{
    if (IsMediaNr(code[TColumn::A]))
        return {};
    const QString outside = QStringLiteral("value group A = %1 is outside the media of the database (0 to 9)")
                                .arg(code[TColumn::A]);
    // A = 129 gets its own explanation, since SML readouts use it for manufacturer codes.
    if (code[TColumn::A] == SmlManufacturerMedia)
        return outside + QStringLiteral(": manufacturer-specific in SML readouts");
    return outside + QStringLiteral(": manufacturer-specific or unassigned");
}
