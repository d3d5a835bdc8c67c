/*
 * Formats a search result line for display and fills in the field values the user typed.
 * DisplayBlock splits a result line on "|" into a head, patterns, texts and an optional class
 * section. It passes the patterns to InsertFieldValues, which replaces the bracketed range of each
 * typed field with its value, and the texts to ResolveFieldReferences, which replaces $X and
 * $(X+n) or $(X-n) references. DisplayBlocks does this for each line in order, and only columns
 * set in the filter are ever filled in.
 */
#include "frontend/ResultDisplay.h"

#include "support/IntegerText.h"

void InsertFieldValues(QString& Patterns, const TOBISCode& OBISCode, const TOBISCodeFilter& OBISCodeFilter)
{
    for (const TColumn column : AllColumns) {
        if (!OBISCodeFilter[column])
            continue;
        const QString typedPattern = QString(ColumnLetter(column)) + QStringLiteral("=");
        // Only a pattern written as letter, "=" and "[" is replaced, and only its first
        // occurrence; a field already shown as "C=3" has no bracket and stays.
        const qsizetype start = Patterns.indexOf(typedPattern + QStringLiteral("["));
        if (start < 0)
            continue;
        // The search for "]" starts after the "["; without one, the rest of the text is replaced.
        const qsizetype close = Patterns.indexOf(u']', start + typedPattern.size() + 1);
        const qsizetype end = close < 0 ? Patterns.size() : close + 1;
        Patterns.replace(start, end - start, typedPattern + QString::number(OBISCode[column]));
    }
}

namespace {

// The value of "$(X+n)" or "$(X-n)" starting at dollar, and its length; nothing when the
// reference is malformed or its field was not typed.
std::optional<std::pair<QString, qsizetype>> OffsetReference(
    const QString& texts, qsizetype dollar, const TOBISCode& code, const TOBISCodeFilter& filter)
{
    // Skips "$(" to reach the letter: in "$(B+1)" the letter is at dollar + 2 and the sign at
    // dollar + 3.
    const qsizetype letterAt = dollar + 2;
    if (letterAt >= texts.size())
        return std::nullopt;
    const std::optional<TColumn> column = ColumnFromLetter(texts[letterAt]);
    const qsizetype signAt = letterAt + 1;
    if (!column || !filter[*column] || signAt >= texts.size())
        return std::nullopt;
    // Without a ")" the number runs to the end of the text, and the whole tail is replaced.
    const qsizetype close = texts.indexOf(u')', signAt + 1);
    const qsizetype numberEnd = close < 0 ? texts.size() : close;
    const std::optional<qint32> number
        = TryStrToInt(QStringView(texts).mid(signAt + 1, numberEnd - signAt - 1).toString().toStdString());
    if (!number)
        return std::nullopt;
    // The sum is taken in qint64, so the result can lie outside 0..255: a typed B of 0 with
    // "$(B-1)" gives "-1".
    const qint64 value
        = texts[signAt] == u'+' ? qint64 {code[*column]} + *number : qint64 {code[*column]} - *number;
    const qsizetype end = close < 0 ? texts.size() : close + 1;
    // The length covers "$" through ")": "$(B+1)" has a length of 6.
    return std::make_pair(QString::number(value), end - dollar);
}

} // namespace

void ResolveFieldReferences(QString& Texts, const TOBISCode& OBISCode, const TOBISCodeFilter& OBISCodeFilter)
{
    // Stopping at size - 1 keeps a trailing "$" from being read past the end.
    for (qsizetype i = 0; i + 1 < Texts.size(); ++i) {
        if (Texts[i] != u'$')
            continue;
        std::optional<std::pair<QString, qsizetype>> replacement;
        if (const std::optional<TColumn> column = ColumnFromLetter(Texts[i + 1])) {
            if (OBISCodeFilter[*column])
                replacement = std::make_pair(QString::number(OBISCode[*column]), qsizetype {2});
        } else if (Texts[i + 1] == u'(') {
            replacement = OffsetReference(Texts, i, OBISCode, OBISCodeFilter);
        }
        if (!replacement)
            continue;
        Texts.replace(i, replacement->second, replacement->first);
        // Moves past the inserted value so that its characters are not scanned again; together
        // with the loop's ++i, "$B" replaced by "12" leaves i just after "12".
        i += replacement->first.size() - 1;
    }
}

QStringList DisplayBlock(
    const QString& ResultLine, const TOBISCode& OBISCode, const TOBISCodeFilter& OBISCodeFilter)
{
    static const QString Indent(9, u' ');
    // With no "|", left(-1) gives the whole line as the head, and the patterns, texts and classes
    // stay empty.
    const qsizetype firstBar = ResultLine.indexOf(u'|');
    // Padding the head to six characters lines up the patterns of all blocks.
    const QString head = ResultLine.left(firstBar).leftJustified(6);
    const QString rest = firstBar < 0 ? QString() : ResultLine.mid(firstBar + 1);

    const qsizetype secondBar = rest.indexOf(u'|');
    QString patterns = rest.left(secondBar);
    QString texts = secondBar < 0 ? QString() : rest.mid(secondBar + 1);
    QString classes;
    if (const qsizetype thirdBar = texts.indexOf(u'|'); thirdBar >= 0) {
        classes = texts.mid(thirdBar + 1);
        texts.truncate(thirdBar);
    }

    InsertFieldValues(patterns, OBISCode, OBISCodeFilter);
    ResolveFieldReferences(texts, OBISCode, OBISCodeFilter);
    QStringList block {head + u' ' + patterns, Indent + texts};
    if (!classes.isEmpty())
        block.append(Indent + classes);
    return block;
}

QStringList DisplayBlocks(
    const QStringList& ResultLines, const TOBISCode& OBISCode, const TOBISCodeFilter& OBISCodeFilter)
{
    QStringList lines;
    // Each result line gives at most three display lines.
    lines.reserve(ResultLines.size() * 3);
    for (const QString& resultLine : ResultLines)
        lines.append(DisplayBlock(resultLine, OBISCode, OBISCodeFilter));
    return lines;
}

QString ItemCountText(qsizetype count)
{
    // A count of zero gives "0 items".
    return count == 1 ? QStringLiteral("1 item") : QString::number(count) + QStringLiteral(" items");
}
