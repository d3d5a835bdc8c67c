/*
 * Turns an OBIS code into its description. TOBISData picks the media list by field A of the code.
 * The media list then finds the first definition whose patterns cover the code. Each of that
 * definition's texts has its "$" placeholders expanded against the code, and the non-empty results
 * are joined by blanks. A malformed placeholder or a missing table or row raises an Exception that
 * names an error number and the definition's line.
 */
#include "obisdata/Model.h"

#include "lexer/LexicalAnalyser.h"
#include "obisdata/Limits.h"
#include "support/Exception.h"

#include <QString>

namespace {

[[noreturn]] void RaiseLookupError(int error, qint32 lineNr)
{
    throw Exception(QStringLiteral("Error %1 on line %2").arg(error).arg(lineNr));
}

struct TReplacement
{
    qsizetype Length; // of the placeholder, from its "$"
    QString Text;
};

// "$(X)", "$(X+n)" or "$(X-n)" at position dollar: the value of field X plus the offset.
TReplacement FieldExpression(const QString& text, qsizetype dollar, const TOBISCode& code, qint32 lineNr)
{
    const qsizetype start = dollar + 2; // after "$("
    TLexicalAnalyser L;
    // The lexer sees only the text after "$(", so its token positions are relative to start.
    L.SetText(text.mid(start).toStdString());
    // The name must be exactly one letter; ColumnFromLetter then decides whether that letter names
    // a field.
    if (L.Token() != TLexicalToken::toIdentifier || L.Identifier().size() != 1)
        RaiseLookupError(3, lineNr);
    const std::optional<TColumn> column = ColumnFromLetter(QLatin1Char(L.Identifier()[0]));
    if (!column)
        RaiseLookupError(4, lineNr);
    L.Next();

    qint64 offset = 0;
    qsizetype end = 0; // just after the placeholder, relative to start
    switch (L.Token()) {
    case TLexicalToken::toParClose:
        // Example: "$(C)" at dollar 0 gives start 2; ")" lies at 1 of the rest, so end is 2 and
        // the length is 2 + 2 - 0 = 4, the whole placeholder.
        end = L.TokenIdx() + 1;
        break;
    case TLexicalToken::toPlus:
    case TLexicalToken::toMinus: {
        const bool minus = L.Token() == TLexicalToken::toMinus;
        L.Next();
        if (L.Token() != TLexicalToken::toIntConst)
            RaiseLookupError(6, lineNr);
        offset = minus ? -qint64 {L.IntConst()} : qint64 {L.IntConst()};
        // The character after the number closes the placeholder, whatever it is.
        end = std::min<qsizetype>(L.TokenIdx() + L.TokenLen() + 1, text.size() - start);
        break;
    }
    default:
        RaiseLookupError(5, lineNr);
    }
    // The sum is formed in 64 bits, so a negative offset can give a negative number: field value 0
    // with "-1" yields "-1".
    return {start + end - dollar, QString::number(qint64 {code[*column]} + offset)};
}

// "$t": the text of table t at the code's value in the table's field.
TReplacement TableText(const TOBISMediaData& media, int t, const TOBISCode& code, qint32 lineNr)
{
    // t comes from a digit 1..9 in Placeholder, so it lies within the TableCount slots.
    const TTable* table = media.Tables[static_cast<std::size_t>(t)].get();
    if (!table)
        RaiseLookupError(1, lineNr);
    // The code's value in the table's own field selects the row; a row past the end or one with
    // empty text raises.
    const std::size_t v = code[table->Column];
    if (v >= table->Entries.size() || table->Entries[v].Text.isEmpty())
        RaiseLookupError(2, lineNr);
    // A table reference "$t" always spans two characters.
    return {2, table->Entries[v].Text};
}

// The placeholder at position dollar, or nothing for a "$" that starts none.
std::optional<TReplacement> Placeholder(
    const TOBISMediaData& media, const QString& text, qsizetype dollar, const TOBISCode& code, qint32 lineNr)
{
    // A "$" that ends the text starts no placeholder.
    if (dollar + 1 >= text.size())
        return std::nullopt;
    const QChar next = text[dollar + 1];
    if (next == u'(')
        return FieldExpression(text, dollar, code, lineNr);
    // A "$0" is not taken as a table number here.
    if (next >= u'1' && next <= u'9')
        return TableText(media, next.unicode() - u'0', code, lineNr);
    if (const std::optional<TColumn> column = ColumnFromLetter(next))
        return TReplacement {2, QString::number(code[*column])};
    return std::nullopt;
}

// Replaces the placeholders of one text until none is left. A replacement may bring in
// another placeholder, which is expanded in its turn; a "$" that starts none stays.
QString ExpandText(const TOBISMediaData& media, QString text, const TOBISCode& code, qint32 lineNr)
{
    int replacements = 0;
    qsizetype dollar = text.indexOf(u'$');
    while (dollar >= 0) {
        const std::optional<TReplacement> replacement = Placeholder(media, text, dollar, code, lineNr);
        if (!replacement) {
            // The search resumes after the unexpanded "$", so it stays in the text.
            dollar = text.indexOf(u'$', dollar + 1);
            continue;
        }
        text.replace(dollar, replacement->Length, replacement->Text);
        // Both limits stop a replacement that keeps bringing in new placeholders, such as a table
        // text that holds a "$" reference of its own.
        if (++replacements > MaxPlaceholderReplacements || text.size() > MaxDescriptionLength)
            throw Exception(QStringLiteral("The placeholders on line %1 do not come to an end").arg(lineNr));
        // The search resumes at the start of the replacement, not after it, so placeholders that
        // the replacement brought in are expanded too.
        dollar = text.indexOf(u'$', dollar);
    }
    return text;
}

} // namespace

QString TOBISMediaData::GetOBISText(const TOBISCode& OBISCode) const
{
    // Falls back on the not-found text only when no definition covers the code.
    return FindOBISText(OBISCode).value_or(TOBISData::NotFoundText(OBISCode));
}

std::optional<QString> TOBISMediaData::FindOBISText(const TOBISCode& OBISCode) const
{
    // Only the first covering definition in list order is used; later ones are never consulted.
    const auto match = std::find_if(
        Items.begin(), Items.end(), [&OBISCode](const auto& item) { return item->Match(OBISCode); });
    if (match == Items.end())
        return std::nullopt;

    const TOBISItemData& item = **match;
    QStringList expanded;
    for (const QString& text : item.Texts) {
        QString description = ExpandText(*this, text, OBISCode, item.LineNr);
        // Texts that expand to nothing are dropped, so the join adds no double blanks.
        if (!description.isEmpty())
            expanded.append(std::move(description));
    }
    // When every text expands to empty the result is an empty string, not nothing; nothing means
    // no definition matched.
    return expanded.join(u' ');
}

QString TOBISData::NotFoundText(const TOBISCode& OBISCode)
{
    return QStringLiteral("Not found %1").arg(OBISCodeToOBISStr(OBISCode));
}

QString TOBISData::GetOBISText(const TOBISCode& OBISCode) const
{
    return MediaDataOf(OBISCode).GetOBISText(OBISCode);
}

std::optional<QString> TOBISData::FindOBISText(const TOBISCode& OBISCode) const
{
    return MediaDataOf(OBISCode).FindOBISText(OBISCode);
}

const TOBISMediaData& TOBISData::MediaDataOf(const TOBISCode& OBISCode) const
{
    // Field A of the code is its media number.
    const int media = OBISCode[TColumn::A];
    if (!IsMediaNr(media))
        throw Exception(
            QStringLiteral("Code=%1, illegal media %2").arg(OBISCodeToOBISStr(OBISCode)).arg(media));
    const TOBISMediaData* mediaData = AllMediaData[static_cast<std::size_t>(media)].get();
    if (!mediaData)
        throw Exception(QStringLiteral("Code=%1, no data available for media %2")
                            .arg(OBISCodeToOBISStr(OBISCode))
                            .arg(media));
    return *mediaData;
}
