/*
 * Builds the JSON documents that the command line prints with --json: search results, code
 * descriptions and the word list. Each public builder collects its entries into a QJsonObject and
 * passes it to VersionedDocument, which adds the "version" member before wrapping it in a
 * QJsonDocument. CodeValue and TextOrNull turn absent values into JSON null. WriteJson writes a
 * finished document to a text stream.
 */
#include "cli/JsonDocuments.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonValue PatternValue(const TValue* pattern)
{
    // A missing pattern becomes null rather than an empty string, so "no pattern" and an empty
    // pattern stay apart.
    return pattern ? QJsonValue(pattern->ToString()) : QJsonValue(QJsonValue::Null);
}

QJsonObject DefinitionObject(const TOBISData::TMatch& match)
{
    // Dereferences match.Item without a check, so every match passed in must carry an item.
    const TOBISItemData& item = *match.Item;
    QJsonObject patterns;
    // Each column of AllColumns gets a member keyed by its letter, so "patterns" always has one
    // member per column, even where the value's text is empty.
    for (const TColumn column : AllColumns)
        patterns.insert(QString(ColumnLetter(column)), item.Values.GetValue(column).ToString());
    QJsonArray texts;
    // Empty texts are dropped, so "texts" may be shorter than item.Texts, and an item with no text
    // gives [].
    for (const QString& text : item.Texts) {
        if (!text.isEmpty())
            texts.append(text);
    }
    return QJsonObject {{QStringLiteral("media"), match.Media}, {QStringLiteral("line"), item.LineNr},
        {QStringLiteral("patterns"), patterns}, {QStringLiteral("texts"), texts},
        {QStringLiteral("ic"), PatternValue(item.InterfaceClasses.get())},
        {QStringLiteral("altIc"), PatternValue(item.AltInterfaceClasses.get())},
        {QStringLiteral("types"), PatternValue(item.ValueTypes.get())}};
}

// {"version": JsonVersion} with the members.
QJsonDocument VersionedDocument(QJsonObject members)
{
    // QJsonObject::insert replaces an existing key, so a "version" among the members is
    // overwritten with JsonVersion.
    members.insert(QStringLiteral("version"), JsonVersion);
    return QJsonDocument(members);
}

} // namespace

QJsonValue CodeValue(const std::optional<TOBISCode>& code)
{
    return code ? QJsonValue(TOBISData::OBISCodeToOBISStr(*code)) : QJsonValue(QJsonValue::Null);
}

QJsonValue TextOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonDocument SearchDocument(const std::vector<TOBISData::TMatch>& matches)
{
    QJsonArray definitions;
    for (const TOBISData::TMatch& match : matches)
        definitions.append(DefinitionObject(match));
    // The count is converted to qint64 because QJsonValue holds integers as qint64 and has no
    // std::size_t constructor.
    return VersionedDocument(QJsonObject {{QStringLiteral("count"), static_cast<qint64>(matches.size())},
        {QStringLiteral("definitions"), definitions}});
}

QJsonDocument DescriptionsDocument(const std::vector<TDescription>& descriptions)
{
    QJsonArray array;
    for (const TDescription& description : descriptions) {
        QJsonObject object {{QStringLiteral("input"), description.Input},
            {QStringLiteral("code"), CodeValue(description.Code)}};
        // Each entry has exactly one of "description" and "error"; an empty Error selects
        // "description" even when Description is empty too.
        if (description.Error.isEmpty())
            object.insert(QStringLiteral("description"), description.Description);
        else
            object.insert(QStringLiteral("error"), description.Error);
        array.append(object);
    }
    return VersionedDocument(QJsonObject {{QStringLiteral("descriptions"), array}});
}

QJsonDocument WordsDocument(const QStringList& words)
{
    return VersionedDocument(QJsonObject {{QStringLiteral("words"), QJsonArray::fromStringList(words)}});
}

void WriteJson(QTextStream& out, const QJsonDocument& document)
{
    // toJson gives UTF-8 bytes with indentation and a line break after the closing brace.
    out << document.toJson(QJsonDocument::Indented);
}
