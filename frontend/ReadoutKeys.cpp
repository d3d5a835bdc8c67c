/*
 * Turns the keys a user gives for ciphered readouts into a shared TDlmsKeyTable. KeyTable is the
 * entry point: it reads the key file, when one is named, through ReadKeyFile and ReadKeyLine, then
 * adds the typed key for any meter. Keys and system titles pass through Digits, which drops
 * blanks, commas and "0x" prefixes, then through IsHexDigits and a length check, and BytesOfDigits
 * makes the bytes. A problem on one line is raised as ELineError, and ReadKeyFile turns it into an
 * Exception that names the file and the line.
 */
#include "frontend/ReadoutKeys.h"

#include "support/Exception.h"
#include "support/HexString.h"
#include "support/IntegerText.h"

#include <QFile>
#include <QRegularExpression>

#include <openssl/crypto.h>

#include <algorithm>

namespace {

// 32 hexadecimal digits make the 16 bytes of an AES-128 key; 16 digits make the 8 bytes of a
// system title.
constexpr int KeyDigits = 32;
constexpr int SystemTitleDigits = 16;
// A first field equal to this makes the keys of that line apply to any meter not listed by its
// title.
const QString AnyMeter = QStringLiteral("*");

// The hexadecimal digits of a text, with the blanks, commas and "0x" around groups taken out.
QString Digits(const QString& text)
{
    // Example: "0x00 11, 0X22" splits into "0x00", "11" and "0X22", which gives "001122".
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QString digits;
    for (QString group : text.split(separators, Qt::SkipEmptyParts)) {
        // The prefix is removed only at the start of a group, in either case; an "x" elsewhere
        // stays and later fails IsHexDigits.
        if (group.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
            group.remove(0, 2);
        digits += group;
    }
    return digits;
}

bool IsHexDigits(const QString& digits)
{
    // An empty text passes, since all_of holds over no characters; the callers' exact length
    // checks refuse it.
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return HexDigitValue(c.unicode()) >= 0; });
}

// Precondition: digits holds at least 2 * Size hexadecimal characters, which the callers' length
// checks make sure of. Byte i is built from the digits at 2i and 2i + 1.
template<std::size_t Size> std::array<std::uint8_t, Size> BytesOfDigits(const QString& digits)
{
    std::array<std::uint8_t, Size> bytes {};
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = HexCharsToByte(digits[static_cast<qsizetype>(2 * i)].unicode(),
            digits[static_cast<qsizetype>(2 * i + 1)].unicode());
    return bytes;
}

// Nothing unless the text, after Digits, is exactly 16 hexadecimal digits.
std::optional<TSystemTitle> ReadSystemTitle(const QString& text)
{
    const QString digits = Digits(text);
    if (digits.size() != SystemTitleDigits || !IsHexDigits(digits))
        return std::nullopt;
    return BytesOfDigits<8>(digits);
}

// "0644": the permissions of a file as an octal mode.
QString ModeText(QFileDevice::Permissions permissions)
{
    // Adds 4 for read, 2 for write and 1 for execute within one class, so owner read and write
    // give 6.
    const auto bits
        = [&](QFileDevice::Permission read, QFileDevice::Permission write, QFileDevice::Permission run) {
              return (permissions.testFlag(read) ? 4 : 0) + (permissions.testFlag(write) ? 2 : 0)
                  + (permissions.testFlag(run) ? 1 : 0);
          };
    // Example: owner read and write, group read and other read give "0644".
    return QStringLiteral("0%1%2%3")
        .arg(bits(QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner))
        .arg(bits(QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup))
        .arg(bits(QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther));
}

void RequirePrivate(const QFile& file)
{
    // Only read and write for group and others refuse the file, so 0600 and 0711 pass and 0640
    // fails.
    const QFileDevice::Permissions others
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if ((file.permissions() & others) != 0)
        throw Exception(
            QStringLiteral("Keys in \"%1\" are open to other users (mode %2): make it readable by "
                           "its owner only (chmod 600 \"%1\")")
                .arg(file.fileName(), ModeText(file.permissions())));
}

// Holds the problem of one line without the file name or line number, which ReadKeyFile adds when
// it catches it.
class ELineError
{
public:
    QString What;
};

// which names the field in the message, as in "the encryption key has 30 hexadecimal digits where
// an AES-128 key has 32".
TAesKey KeyOfLine(const QString& text, const char* which)
{
    QString why;
    const std::optional<TAesKey> key = ReadAesKey(text, why);
    if (!key)
        throw ELineError {QStringLiteral("the %1 %2").arg(QString::fromLatin1(which), why)};
    return *key;
}

// One line of the key file: SYSTEM-TITLE KEY [AUTH-KEY], or "*" for any other meter.
void ReadKeyLine(const QString& line, TDlmsKeyTable& keys)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
    // Two fields give the encryption key only; a third adds the authentication key.
    if (fields.size() < 2 || fields.size() > 3)
        throw ELineError {QStringLiteral("a line holds a system title, the encryption key and, if there is "
                                         "one, the authentication key, separated by blanks")};
    // The keys are read before the title, so a line with both a bad key and a bad title reports
    // the key.
    TDlmsKeys meterKeys {KeyOfLine(fields[1], "encryption key"), std::nullopt};
    if (fields.size() == 3)
        meterKeys.Authentication = KeyOfLine(fields[2], "authentication key");
    if (fields[0] == AnyMeter) {
        keys.AddForAnyMeter(meterKeys);
    } else if (const std::optional<TSystemTitle> title = ReadSystemTitle(fields[0])) {
        keys.Add(*title, meterKeys);
    } else {
        throw ELineError {
            QStringLiteral("the system title is 16 hexadecimal digits, or * for any other meter")};
    }
    // Wipes the local copy of the keys once the table has been given them.
    OPENSSL_cleanse(&meterKeys, sizeof meterKeys);
}

void ReadKeyFile(const QString& fileName, TDlmsKeyTable& keys)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    // The mode is checked only after the open succeeds, so a missing file reports the open error
    // and not the mode.
    RequirePrivate(file);
    QByteArray content = file.readAll();
    const QStringList lines = QString::fromUtf8(content).split(u'\n');
    // The raw bytes are wiped as soon as they have been decoded into lines.
    OPENSSL_cleanse(content.data(), static_cast<std::size_t>(content.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming removes the carriage return of CRLF line ends and any indentation before the
        // blank and "#" tests.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        try {
            ReadKeyLine(line, keys);
        } catch (const ELineError& e) {
            // Line numbers count from 1 and include skipped lines, so they match the line numbers
            // of an editor.
            throw Exception(
                QStringLiteral("Key file \"%1\", line %2: %3").arg(fileName).arg(i + 1).arg(e.What));
        }
    }
}

} // namespace

// The characters are checked before the length, so "12xz" reports a bad character and not a count.
std::optional<TAesKey> ReadAesKey(const QString& text, QString& why)
{
    const QString digits = Digits(text);
    if (!IsHexDigits(digits)) {
        why = QStringLiteral("holds a character that is no hexadecimal digit");
        return std::nullopt;
    }
    if (digits.size() != KeyDigits) {
        // Example: 30 digits give "has 30 hexadecimal digits where an AES-128 key has 32".
        why = QStringLiteral("has %1 hexadecimal digits where an AES-128 key has 32").arg(digits.size());
        return std::nullopt;
    }
    return BytesOfDigits<16>(digits);
}

std::shared_ptr<const TDlmsKeyTable> KeyTable(
    const QString& keyFile, const std::optional<TAesKey>& key, const std::optional<TAesKey>& authKey)
{
    // An authKey without a key is never used, whether or not a key file is named.
    if (!key && keyFile.isEmpty())
        return nullptr;
    auto keys = std::make_shared<TDlmsKeyTable>();
    if (!keyFile.isEmpty())
        ReadKeyFile(keyFile, *keys);
    // The typed key is added after every line of the file has been read.
    if (key)
        keys->AddForAnyMeter({*key, authKey});
    return keys;
}
