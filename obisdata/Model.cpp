/*
 * Holds the in-memory OBIS database: item definitions with their per-field patterns, how they are
 * copied and matched, and how they are written as result lines. It also holds the case-insensitive
 * variable table. Table expansion replaces each definition that refers to a table by one copy per
 * allowed table row. Expansion runs media list by media list through a work queue, so copies that
 * refer to further tables are expanded in turn, bounded in depth and count. TakeMediaLists moves
 * loaded lists into a database and drops its cached word list; CurrentOBISData gives the one
 * program-wide instance.
 */
#include "obisdata/Model.h"

#include "obisdata/AppendNumber.h"
#include "obisdata/Limits.h"
#include "support/Exception.h"

#include <QString>

#include <deque>

std::unique_ptr<TOBISItemData> TOBISItemData::Clone() const
{
    auto copy = std::make_unique<TOBISItemData>();
    copy->LineNr = LineNr;
    copy->Values = TValues::Another(Values);
    copy->Texts = Texts;
    // The optional class patterns are copied only when present, so an absent one stays null in the
    // copy.
    if (InterfaceClasses)
        copy->InterfaceClasses = TValue::Another(*InterfaceClasses);
    if (AltInterfaceClasses)
        copy->AltInterfaceClasses = TValue::Another(*AltInterfaceClasses);
    if (ValueTypes)
        copy->ValueTypes = TValue::Another(*ValueTypes);
    return copy;
}

bool TOBISItemData::Match(const TOBISCode& OBISCode) const
{
    // A definition matches only when every field in AllColumns accepts the code's value; the first
    // field that rejects ends the test.
    for (const TColumn column : AllColumns) {
        if (!Values.GetValue(column).HasElement(OBISCode[column]))
            return false;
    }
    return true;
}

namespace {

// "IC=", "AltIC=" or "Types=", the pattern and one blank; nothing for an empty pattern text.
void AppendClassPart(QString& line, QStringView label, const QString& patternText)
{
    // An empty pattern text writes nothing, not even its label.
    if (patternText.isEmpty())
        return;
    line.append(label);
    line.append(patternText);
    line.append(u' ');
}

QString PatternText(const TValue* value)
{
    // A missing pattern gives an empty text, which AppendClassPart then skips.
    return value ? value->ToString() : QString();
}

} // namespace

QString TOBISItemData::ToString() const
{
    QString line;
    line.reserve(128);
    // The marks "&" and "*" come before the line number, in that order.
    if (IsAmpersAndExpansion)
        line.append(u'&');
    if (IsTableExpansion)
        line.append(u'*');
    AppendNumber(line, LineNr);
    line.append(u"|{");
    for (const TColumn column : AllColumns) {
        if (column != TColumn::A)
            line.append(u", ");
        line.append(ColumnLetter(column));
        line.append(u'=');
        Values.GetValue(column).AppendTo(line);
    }
    line.append(u"}|");
    AppendTexts(line);

    const QString classes = PatternText(InterfaceClasses.get());
    const QString altClasses = PatternText(AltInterfaceClasses.get());
    const QString types = PatternText(ValueTypes.get());
    // The class section and its leading "|" appear only when at least one of the three patterns
    // has text; IC=3 alone gives "...|IC=3 " with a trailing blank.
    if (classes.isEmpty() && altClasses.isEmpty() && types.isEmpty())
        return line;
    line.append(u'|');
    AppendClassPart(line, u"IC=", classes);
    AppendClassPart(line, u"AltIC=", altClasses);
    AppendClassPart(line, u"Types=", types);
    return line;
}

void TOBISItemData::AppendTexts(QString& line) const
{
    bool firstText = true;
    for (const QString& text : Texts) {
        // Empty texts are skipped, so separators never double: texts "a", "", "b" give "a; b".
        if (text.isEmpty())
            continue;
        if (!firstText)
            line.append(u"; ");
        line.append(text);
        firstText = false;
    }
}

void TVariables::Define(const QString& VariableName, std::unique_ptr<TValue> Value)
{
    // Keys are case-folded, so "Foo" and "FOO" name one entry. A redefinition replaces only the
    // Value, so the entry keeps the spelling it was first defined with.
    const QString key = VariableName.toCaseFolded();
    if (const auto found = FIndex.constFind(key); found != FIndex.cend()) {
        FEntries[*found].Value = std::move(Value);
        return;
    }
    // The position is recorded before the push_back, so it equals the new entry's index.
    FIndex.insert(key, FEntries.size());
    FEntries.push_back(TVariable {VariableName, std::move(Value)});
}

const TValue* TVariables::Find(const QString& VariableName) const
{
    const auto found = FIndex.constFind(VariableName.toCaseFolded());
    return found == FIndex.cend() ? nullptr : FEntries[*found].Value.get();
}

TTableRangeSet TOBISMediaData::GetExistingTables() const
{
    TTableRangeSet tables;
    // Bit t is set exactly when table t exists.
    for (int t = 0; t < TableCount; ++t)
        tables[static_cast<std::size_t>(t)] = Tables[static_cast<std::size_t>(t)] != nullptr;
    return tables;
}

namespace {

// The position of the first text that refers to a table ("$" and a digit), or -1.
qsizetype FirstTableReference(const QStringList& texts)
{
    // Only a "$" and a digit at the very start of a text count; digits 0..9 are accepted here.
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QString& text = texts[k];
        if (text.size() >= 2 && text[0] == u'$' && text[1] >= u'0' && text[1] <= u'9')
            return k;
    }
    return -1;
}

struct TPendingItem
{
    std::unique_ptr<TOBISItemData> Item;
    int Depth; // how many expansions made it
};

} // namespace

namespace {

// Replaces the definition by one copy per row of its first referenced table that its pattern
// allows, appended to pending; counts the definitions there will be.
void ExpandFirstReference(const TPendingItem& current, qsizetype k, const TTable& table,
    std::deque<TPendingItem>& pending, std::size_t& definitionCount, std::size_t maxDefinitions)
{
    const TOBISItemData& item = *current.Item;
    const QChar digit = item.Texts[k][1];
    // The depth is checked before any copy is made. A row text that itself starts with "$" and a
    // digit yields copies at Depth + 1, so a chain of tables stops at MaxTableExpansionDepth.
    if (current.Depth >= MaxTableExpansionDepth)
        throw Exception(QStringLiteral("Table %1 on line %2 refers to tables more than %3 levels deep")
                            .arg(digit)
                            .arg(item.LineNr)
                            .arg(MaxTableExpansionDepth));

    const TColumn column = table.Column;
    const TValue& pattern = item.Values.GetValue(column);
    const auto positions = std::min<std::size_t>(table.Entries.size(), TablePositions);
    for (std::size_t v = 0; v < positions; ++v) {
        const auto value = static_cast<quint8>(v);
        // Rows whose value the definition's pattern for the table's field excludes yield no copy;
        // E=[0-4] over a 10-row table gives at most 5 copies.
        if (!pattern.HasElement(value))
            continue;
        // definitionCount covers finished and pending definitions alike, so the limit bounds the
        // final list; the caller subtracts the replaced original afterwards.
        if (++definitionCount > maxDefinitions)
            throw Exception(QStringLiteral("Table %1 on line %2 makes more than %3 definitions")
                                .arg(digit)
                                .arg(item.LineNr)
                                .arg(maxDefinitions));
        auto copy = item.Clone();
        // Each copy's pattern for the table's field is narrowed to its one row value, so it covers
        // only the codes that the row's text describes.
        copy->Values.SetValue(column, std::make_unique<TValue>(TValue::CreateSingle(value)));
        copy->Texts[k] = table.Entries[v].Text;
        copy->IsTableExpansion = true;
        // Copies go to the back of the queue and are examined after everything already pending.
        pending.push_back(TPendingItem {std::move(copy), current.Depth + 1});
    }
}

} // namespace

void TOBISMediaData::ExpandTables(std::size_t MaxDefinitions)
{
    // The definitions are examined in list order, copies being appended at the end and
    // examined in their turn; a definition that refers to a table is replaced by its copies.
    std::deque<TPendingItem> pending;
    // Moving the pointers out leaves null entries in Items, which clear then removes.
    for (auto& item : Items)
        pending.push_back(TPendingItem {std::move(item), 0});
    Items.clear();
    std::size_t definitionCount = pending.size();

    try {
        while (!pending.empty()) {
            // A definition with no table reference is final and returns to Items in the order it
            // leaves the queue.
            const qsizetype k = FirstTableReference(pending.front().Item->Texts);
            if (k < 0) {
                Items.push_back(std::move(pending.front().Item));
                pending.pop_front();
                continue;
            }
            const TOBISItemData& item = *pending.front().Item;
            const QChar digit = item.Texts[k][1];
            const TTable* table = Tables[static_cast<std::size_t>(digit.unicode() - u'0')].get();
            if (!table)
                throw Exception(QStringLiteral("Line %1 refers to table %2, which is not defined")
                                    .arg(item.LineNr)
                                    .arg(digit));
            // pending.front() is passed by reference while ExpandFirstReference pushes to the
            // back; a deque's push_back keeps references to existing elements valid.
            ExpandFirstReference(pending.front(), k, *table, pending, definitionCount, MaxDefinitions);
            pending.pop_front();
            // Example: one definition whose pattern allows 3 rows takes the count from 1 to 4
            // during expansion and to 3 once the original is dropped.
            --definitionCount;
        }
    } catch (...) {
        // Nothing is lost: the definitions not yet examined stay in the list, unexpanded.
        for (auto& rest : pending)
            Items.push_back(std::move(rest.Item));
        // The rethrow comes after the unexamined definitions are back in Items.
        throw;
    }
}

TOBISData::TOBISData() = default;
TOBISData::~TOBISData() = default;

void TOBISData::ExpandTables()
{
    // Media without a list are skipped; the first media that fails stops the loop, so later media
    // stay unexpanded.
    for (int media = 0; media < MediaCount; ++media) {
        TOBISMediaData* mediaData = AllMediaData[static_cast<std::size_t>(media)].get();
        if (!mediaData)
            continue;
        try {
            mediaData->ExpandTables();
        } catch (const Exception& e) {
            // The message gains the media's label so the failing list can be told apart.
            throw Exception(
                QStringLiteral("%1 in media %2").arg(QString::fromStdString(e.Message()), MediaLabel(media)));
        }
    }
}

void TOBISData::TakeMediaLists(TOBISData& Loaded)
{
    for (std::size_t media = 0; media < AllMediaData.size(); ++media) {
        // Only media that Loaded holds are moved; each moved slot in Loaded is left null.
        if (Loaded.AllMediaData[media])
            AllMediaData[media] = std::move(Loaded.AllMediaData[media]);
    }
    // The content changed, so the word list is built anew on its next use.
    ForgetWordList();
}

TOBISData& CurrentOBISData()
{
    // A function-local static is created on the first call, and C++ makes that initialisation
    // happen once even across threads.
    static TOBISData database;
    return database;
}
