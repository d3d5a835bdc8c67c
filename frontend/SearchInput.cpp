/*
 * Reads what the user typed into the search inputs: the code field values, a pasted code and the
 * words of the text box. FieldValueProblem gives the message for a text that ReadFieldValue
 * refuses. ReadPastedCode normalises the clipboard text and gives the reason it is refused, and
 * ReadWords splits the text box into plus and minus entries.
 */
#include "frontend/SearchInput.h"

#include "support/Exception.h"
#include "support/HexString.h"
#include "support/IntegerText.h"

#include <QString>
#include <algorithm>

std::optional<quint8> ReadFieldValue(const QString& text, bool hex)
{
    // With hex, a "$" is put in front of the text, so "FF" is read the same way as the "$FF" a
    // decimal box takes.
    const std::optional<qint32> value = TryStrToInt((hex ? QStringLiteral("$") + text : text).toStdString());
    // Values outside 0..255 are refused, so "256" and "-1" give nothing.
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    return static_cast<quint8>(*value);
}

QString FieldValueProblem(QChar letter, const QString& text, bool hex)
{
    return QStringLiteral("Field %1: \"%2\" is not %3")
        .arg(letter, text,
            hex ? QStringLiteral("a hexadecimal number from 00 to FF")
                : QStringLiteral("a number from 0 to 255"));
}

TPastedCode ReadPastedCode(const QString& clipboardText)
{
    constexpr qsizetype codeLength = 12; // six bytes
    QString text = clipboardText.trimmed();
    // Six pairs of digits with blanks between them, as codes are often printed, are one code.
    const QStringList pairs = text.split(u' ', Qt::SkipEmptyParts);
    // Only exactly six blank-separated pairs are joined: "01 00 01 08 00 FF" becomes
    // "0100010800FF", while "0100 0108 00FF" keeps its blanks and is judged with them.
    if (pairs.size() == 6
        && std::all_of(pairs.begin(), pairs.end(), [](const QString& pair) { return pair.size() == 2; }))
        text = pairs.join(QString());
    const auto refused = [&text](const QString& why) {
        return TPastedCode {
            text, QStringLiteral("The clipboard text is not a code of 12 hexadecimal digits: ") + why};
    };
    if (text.isEmpty())
        return {text, QStringLiteral("The clipboard holds no text to paste")};
    try {
        // Only the exception matters, and its message becomes the reason; the converted bytes are
        // discarded.
        HexStrToByteStr(text.toStdString());
    } catch (const Exception& e) {
        return refused(QString::fromStdString(e.Message()));
    }
    // The length is checked after the conversion, so a text that is both not hexadecimal and the
    // wrong length reports the conversion error.
    if (text.size() != codeLength)
        return refused(QStringLiteral("it has %1 characters").arg(text.size()));
    return {text, {}};
}

TSearchWords ReadWords(const QString& text)
{
    TSearchWords words;
    const qsizetype size = text.size();
    qsizetype p = 0;
    while (p < size) {
        while (p < size && text[p] == u' ')
            ++p;
        // A "-" marks a minus entry only at the start of an entry.
        const bool minus = p < size && text[p] == u'-';
        if (minus)
            ++p;
        const qsizetype start = p;
        if (p < size && text[p] == u'"') {
            const qsizetype closing = text.indexOf(u'"', p + 1);
            // A quote with no closing quote runs to the end of the text.
            p = closing < 0 ? size : closing + 1;
        } else {
            while (p < size && text[p] != u' ')
                ++p;
        }
        // Trailing blanks, or a trailing "-", leave start at size and add no entry.
        if (start < size)
            (minus ? words.MinusWords : words.PlusWords).append(text.mid(start, p - start));
    }
    return words;
}
