#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the search reads what the user typed, shared by the window and the command line.

// One code field box: decimal digits or "$" and hexadecimal digits; with hex, hexadecimal
// digits only. Empty when the text does not convert or the value lies outside 0..255.
std::optional<quint8> ReadFieldValue(const QString& text, bool hex);

// Why a field box that ReadFieldValue refuses holds no value, for the status bar:
// Field C: "256" is not a number from 0 to 255.
QString FieldValueProblem(QChar letter, const QString& text, bool hex);

// A code pasted as a hexadecimal octet string: the clipboard text without the blanks and line
// breaks around it, accepted when it reads as hexadecimal bytes and is exactly 12 characters
// long (blanks inside count); six pairs of characters with blanks between them, as in
// 01 00 01 08 00 FF, are taken without the blanks. Problem says why a text is not accepted; it is empty
// otherwise.
struct TPastedCode
{
    QString Text;
    QString Problem;
};
TPastedCode ReadPastedCode(const QString& clipboardText);

// The plus and minus entries of the text box. Entries are separated by blanks; a "-" before
// an entry makes it a minus entry; a double quote starts a phrase that runs to the next
// double quote and keeps both quotes.
struct TSearchWords
{
    QStringList PlusWords;
    QStringList MinusWords;
};
TSearchWords ReadWords(const QString& text);
