/*
 * Maps field letters and media numbers to text, builds the value pattern of one code field from
 * single values, ranges and sets, and writes patterns back as text such as 5, [1-3] or [1-3,7].
 * TValue changes kind as ranges are added to it, and TValues owns one TValue per field. A bare
 * code is read in dotted-decimal or hexadecimal form and written back dotted.
 */
#include "obisdata/Codes.h"

#include "obisdata/AppendNumber.h"
#include "obisdata/Model.h"
#include "support/Exception.h"
#include "support/IntegerText.h"

#include <QString>

QChar ColumnLetter(TColumn column)
{
    return QChar(u'A' + static_cast<char16_t>(column));
}

std::optional<TColumn> ColumnFromLetter(QChar letter)
{
    if (letter < u'A' || letter > u'F')
        return std::nullopt;
    return static_cast<TColumn>(letter.unicode() - u'A');
}

bool IsMediaNr(int number)
{
    return number >= 0 && number < MediaCount;
}

QString MediaName(TMediaNr media)
{
    // Indexed by media number. The empty entry for media 3 is what makes MediaLabel show "3".
    static const std::array<QString, MediaCount> names {
        QStringLiteral("Abstract"),
        QStringLiteral("Electricity (AC)"),
        QStringLiteral("Electricity (DC)"),
        QString(),
        QStringLiteral("HCA"),
        QStringLiteral("Thermal (cool)"),
        QStringLiteral("Thermal (hot)"),
        QStringLiteral("Gas"),
        QStringLiteral("Water (cold)"),
        QStringLiteral("Water (hot)"),
    };
    // Any number outside 0..MediaCount-1 gets an empty name.
    return IsMediaNr(media) ? names[static_cast<std::size_t>(media)] : QString();
}

QString MediaLabel(TMediaNr media)
{
    const QString name = MediaName(media);
    return name.isEmpty() ? QString::number(media) : name;
}

void TByteSet::IncludeRange(quint8 lo, quint8 hi)
{
    // The counter is an int because a quint8 counter would wrap from 255 back to 0 and the loop
    // would never end when hi is 255. When lo > hi the loop runs zero times.
    for (int value = lo; value <= hi; ++value)
        Include(static_cast<quint8>(value));
}

TValue TValue::CreateSingle(quint8 value)
{
    TValue result;
    result.Kind = TValueKind::vkSingle;
    result.ByteValue = value;
    return result;
}

TValue TValue::CreateRange(quint8 lo, quint8 hi)
{
    TValue result;
    result.Kind = TValueKind::vkRange;
    result.LoRange = lo;
    result.HiRange = hi;
    return result;
}

std::unique_ptr<TValue> TValue::Another(const TValue& value)
{
    return std::make_unique<TValue>(value);
}

// An empty pattern becomes one value or one range without using the set. A single value or a range
// is first copied into SetValue and the pattern turns into a set; the new range then joins it. A
// single 5 followed by AddRange(7, 9) gives the set {5, 7, 8, 9}.
void TValue::AddRange(quint8 lo, quint8 hi)
{
    switch (Kind) {
    case TValueKind::vkNone:
        if (lo == hi) {
            Kind = TValueKind::vkSingle;
            ByteValue = lo;
        } else {
            Kind = TValueKind::vkRange;
            LoRange = lo;
            HiRange = hi;
        }
        return;
    case TValueKind::vkSingle:
        Kind = TValueKind::vkSet;
        SetValue.Include(ByteValue);
        break;
    case TValueKind::vkRange:
        Kind = TValueKind::vkSet;
        SetValue.IncludeRange(LoRange, HiRange);
        break;
    case TValueKind::vkSet:
        break;
    }
    SetValue.IncludeRange(lo, hi);
}

namespace {

// "[" then the maximal runs of members, ascending, separated by ",", then "]".
void AppendSet(QString& text, const TByteSet& set)
{
    text.append(u'[');
    bool first = true;
    int value = 0;
    // Walks 0..255 and writes each maximal run once. The set {1, 2, 3, 7} gives "[1-3,7]", and a
    // run of one member is written without "-".
    while (value < 256) {
        if (!set.Contains(static_cast<quint8>(value))) {
            ++value;
            continue;
        }
        const int runStart = value;
        // Stopping at 255 keeps value + 1 from wrapping to 0 in the quint8 cast.
        while (value + 1 < 256 && set.Contains(static_cast<quint8>(value + 1)))
            ++value;
        if (!first)
            text.append(u',');
        first = false;
        AppendNumber(text, runStart);
        if (value > runStart) {
            text.append(u'-');
            AppendNumber(text, value);
        }
        // Steps past the run's last member; the value after it is known not to be a member.
        ++value;
    }
    text.append(u']');
}

} // namespace

void TValue::AppendTo(QString& text) const
{
    switch (Kind) {
    case TValueKind::vkNone:
        return;
    case TValueKind::vkSingle:
        AppendNumber(text, ByteValue);
        return;
    case TValueKind::vkRange:
        text.append(u'[');
        AppendNumber(text, LoRange);
        text.append(u'-');
        AppendNumber(text, HiRange);
        text.append(u']');
        return;
    case TValueKind::vkSet:
        AppendSet(text, SetValue);
        return;
    }
}

QString TValue::ToString() const
{
    QString text;
    AppendTo(text);
    return text;
}

// GetValue dereferences each field, so values must hold all six patterns.
TValues TValues::Another(const TValues& values)
{
    TValues copy;
    for (const TColumn column : AllColumns)
        copy.SetValue(column, TValue::Another(values.GetValue(column)));
    return copy;
}

void TValues::SetValue(TColumn column, std::unique_ptr<TValue> value)
{
    FItems[static_cast<std::size_t>(column)] = std::move(value);
}

namespace {

[[noreturn]] void RaiseUnrecognizedCode(const QString& text)
{
    throw Exception(QStringLiteral("Unrecognized OBIS code \"%1\"").arg(text));
}

std::optional<quint8> ByteFromDecimal(QStringView text)
{
    // Text that TryStrToInt rejects, or a number outside 0..255, is not a byte.
    const std::optional<qint32> value = TryStrToInt(text.toString().toStdString());
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    return static_cast<quint8>(*value);
}

// One or two hexadecimal digits.
std::optional<quint8> ByteFromHexPair(QStringView pair)
{
    // Digits build the value in base 16: "F" gives 15 and "FF" gives 255.
    int value = 0;
    for (const QChar c : pair) {
        const int digit = HexDigitValue(c.unicode());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return static_cast<quint8>(value);
}

// 1.0.1.8.0.255: six pieces cut at "."; one "." may end the sixth piece.
TOBISCode DottedToCode(const QString& text)
{
    const QList<QStringView> pieces = QStringView(text).split(u'.');
    // "1.0.1.8.0.255." splits into seven pieces with an empty last one. Any other count, such as
    // five pieces or two trailing dots, is rejected.
    const bool trailingDot = pieces.size() == 7 && pieces.back().isEmpty();
    if (pieces.size() != 6 && !trailingDot)
        RaiseUnrecognizedCode(text);
    TOBISCode code;
    for (const TColumn column : AllColumns) {
        // Only the first six pieces are read, so the empty seventh piece is never checked.
        const auto value = ByteFromDecimal(pieces[static_cast<qsizetype>(column)]);
        if (!value)
            RaiseUnrecognizedCode(text);
        code[column] = *value;
    }
    return code;
}

// 0100010800FF: pairs of hexadecimal digits; the sixth pair may be a single digit.
TOBISCode HexToCode(const QString& text)
{
    // With 11 characters the last mid(10, 2) yields one character, so F is a single digit:
    // "0100010800F" gives F = 15.
    if (text.size() != 11 && text.size() != 12)
        RaiseUnrecognizedCode(text);
    TOBISCode code;
    for (const TColumn column : AllColumns) {
        const auto value = ByteFromHexPair(QStringView(text).mid(2 * static_cast<qsizetype>(column), 2));
        if (!value)
            RaiseUnrecognizedCode(text);
        code[column] = *value;
    }
    return code;
}

} // namespace

TOBISCode TOBISData::OBISStrToOBISCode(const QString& OBISStr)
{
    // Any "." chooses the dotted form: "1.0.1.8.0.255" and "0100010800FF" give the same code.
    return OBISStr.contains(u'.') ? DottedToCode(OBISStr) : HexToCode(OBISStr);
}

QString TOBISData::OBISCodeToOBISStr(const TOBISCode& OBISCode)
{
    // Fields are written in decimal, separated by ".", from A to F.
    QString text;
    for (const TColumn column : AllColumns) {
        if (column != TColumn::A)
            text.append(u'.');
        AppendNumber(text, OBISCode[column]);
    }
    return text;
}
