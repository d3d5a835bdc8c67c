#pragma once

#include "obisdata/Model.h"
#include "readout/Entry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// What is known of a code a readout carries.
struct TCodeName
{
    QString FullCode; // "1.0.1.8.0.255"
    QString Description; // what the database (or the table of readout codes) says; empty when nothing
    QString Error; // why the database could not be asked for the code; empty when it could
    QStringList Notes; // that a value group is manufacturer-specific, where the text comes from
};

// Names the codes of readout entries from a database, each code once, and keeps the names: a
// readout read as it arrives repeats the same codes in file after file.
//
// Codes with A outside the database's media 0 to 9 are no error in a readout: the table of codes
// readouts are documented to carry names them, and any other is a manufacturer-specific or
// unassigned A. A value group B or C of 128 to 199, or D or E of 128 to 254, is reserved for
// manufacturers: such a code is noted as having no standard meaning. A code no definition covers
// is noted so: a readout may carry any code.
class TCodeNames
{
public:
    // Gives the database for the codes of the selection (all codes: a null selection).
    using TLoader = std::function<std::unique_ptr<TOBISData>(const TCodeSelection*)>;

    // A source that is read for the codes asked for only (a stored database) is read again for the
    // new codes of each batch; any other is read whole once.
    TCodeNames(TLoader loader, bool readsSelections);
    // Names from a database already loaded; it must outlive this.
    explicit TCodeNames(const TOBISData& database);

    // Names every code of the entries not named before.
    void NameCodes(const std::vector<TReadoutEntry>& entries);
    // The name of a code named before; null for any other.
    const TCodeName* Find(const TCodeGroups& code) const;

private:
    void Describe(const TOBISData& database, const TCodeSelection& codes);

    TLoader FLoader;
    bool FReadsSelections = false;
    std::unique_ptr<TOBISData> FWholeDatabase;
    const TOBISData* FDatabase = nullptr; // the database read whole, or the one given
    std::map<TCodeGroups, TCodeName> FNames;
};

// Why the database has nothing for a code with A outside its media, in a readout:
// "value group A = 129 is outside the media of the database (0 to 9): manufacturer-specific in SML
// readouts". Empty for a code with A of 0 to 9.
QString OutsideMediaText(const TOBISCode& code);
