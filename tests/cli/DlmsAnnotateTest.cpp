// annotate on DLMS pushes with the user's keys: --key, --auth-key and --key-file, what a key that
// is missing or does not fit gives, and that no key is ever written out.

#include "RunCli.h"
#include "tests/QtPrinters.h"
#include "tests/readout/DlmsWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace dlms;
using dlms::TBytes;

// The system title the ciphered frame carries; the tests expect it back as "4B 45 53 00 12 34 56
// 78 (maker KES)", and the key file finds the meter's keys by it as TitleHex.
const TTitle Title {'K', 'E', 'S', 0x00, 0x12, 0x34, 0x56, 0x78};
// The two AES-128 keys the frame is ciphered with, as bytes for the writer; EncryptionHex and
// AuthenticationHex below hold the same 16 bytes as the 32 hexadecimal digits a user types.
const TKey EncryptionKey {
    0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
const TKey AuthenticationKey {
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
// These text forms are what go on the command line and into key files, and what ExpectNoKeyIn
// searches the program's output for.
const QString EncryptionHex = QStringLiteral("102132435465768798A9BACBDCEDFE0F");
const QString AuthenticationHex = QStringLiteral("A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
const QString TitleHex = QStringLiteral("4B45530012345678");

// Turns writer bytes into the QByteArray that Cli feeds to standard input; the size cast is needed
// because QByteArray counts in qsizetype.
QByteArray Bytes(const TBytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Two captures, 1-0:1.7.0 holding 1122 with scaler 0 and 1-0:32.7.0 holding 2307 with scaler -1;
// the tests expect them shown as 1122 W and 230.7 V (2307 × 10^-1).
TBytes PlainNotification()
{
    return Notification(
        Array({Structure({Code({1, 0, 1, 7, 0, 255}), DoubleLongUnsigned(1122), ScalerUnit(0, 27)}),
            Structure({Code({1, 0, 32, 7, 0, 255}), LongUnsigned(2307), ScalerUnit(-1, 35)})}));
}

// Ciphers the plain notification with both keys and takes only the first HDLC frame, so each test
// feeds exactly one ciphered frame; the 1 shows up as "frame counter 00000001 (1)".
QByteArray CipheredFrame()
{
    return Bytes(
        HdlcFrames(Ciphered(PlainNotification(), 0x30, Title, 1, EncryptionKey, AuthenticationKey)).at(0));
}

// No key, in either case and with or without blanks, appears anywhere the program writes.
void ExpectNoKeyIn(const TRun& run)
{
    const QString all = QString(run.Out + run.Err).remove(u' ').toUpper();
    EXPECT_FALSE(all.contains(EncryptionHex)) << all.toStdString();
    EXPECT_FALSE(all.contains(AuthenticationHex)) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("102132435465"))) << all.toStdString();
}

// Writes meters.keys in the directory, truncating what an earlier case wrote there, then sets the
// permissions, so the mode is exactly what the case asks for; a failed open is recorded by the
// expectation but the path is still returned.
QString WriteKeyFile(
    const QTemporaryDir& directory, const QString& content, QFileDevice::Permissions permissions)
{
    const QString fileName = directory.filePath(QStringLiteral("meters.keys"));
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
    file.close();
    file.setPermissions(permissions);
    return fileName;
}

// Mode 0600, the mode the key-file tests use for a file that is accepted; the first failing case
// adds group and other read to reach 0644.
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST(AnnotateDlms, DeciphersWithTheKeysOfTheCommandLine)
{
    // Three spellings that must all decipher: plain upper-case hex; a 0x prefix with blanks and a
    // lower-case authentication key; comma-separated 0x bytes with no --auth-key at all.
    const QStringList keyForms[] = {{"--key", EncryptionHex, "--auth-key", AuthenticationHex},
        {"--key", "0x10 21 32 43 54 65 76 87 98 A9 BA CB DC ED FE 0F", "--auth-key",
            AuthenticationHex.toLower()},
        {"--key", "0x10,0x21,0x32,0x43,0x54,0x65,0x76,0x87,0x98,0xA9,0xBA,0xCB,0xDC,0xED,0xFE,0x0F"}};
    for (const QStringList& keys : keyForms) {
        const TRun run = Cli(QStringList {"annotate"} + keys, CipheredFrame());
        EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral("    1-0:32.7.0*255 = 230.7 V\n")))
            << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral("system title 4B 45 53 00 12 34 56 78 (maker KES)")));
        ExpectNoKeyIn(run);
    }
}

TEST(AnnotateDlms, WithoutAKeySaysOneIsNeededFailsAndReadsTheOtherFrames)
{
    // A ciphered frame followed by a plain one: the frame counter is still shown without a key,
    // 1122 W appears exactly once because only the plain frame's contents can be read, and the
    // missing key makes the exit code 1.
    const TRun run = Cli({"annotate"}, CipheredFrame() + Bytes(HdlcFrames(PlainNotification()).at(0)));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.contains(
        QStringLiteral("key needed: no key was given for system title 4B 45 53 00 12 34 56 78")));
    EXPECT_TRUE(run.Out.contains(QStringLiteral("frame counter 00000001 (1)")));
    EXPECT_EQ(run.Out.count(QStringLiteral("1-0:1.7.0*255 = 1122 W")), 1);
}

TEST(AnnotateDlms, KeysGivenForAnInputWithoutCipheredFramesAreSaidToBeUnused)
{
    // Unused keys are only a closing note and leave the exit code at 0; the second run checks that
    // no such note appears when the input does hold a ciphered frame.
    const TRun run = Cli({"annotate", "--key", EncryptionHex}, Bytes(HdlcFrames(PlainNotification()).at(0)));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.endsWith(
        QStringLiteral("The keys given were not used: the input holds no ciphered DLMS APDU\n")))
        << run.Out.toStdString();
    EXPECT_FALSE(Cli({"annotate", "--key", EncryptionHex, "--auth-key", AuthenticationHex}, CipheredFrame())
                     .Out.contains(QStringLiteral("not used")));
}

TEST(AnnotateDlms, AKeyThatDoesNotFitShowsNoContentAndFails)
{
    // Changing only the first digit keeps a well-formed 32-digit key, so parsing passes and the
    // failure comes from the authentication tag; no deciphered capture may be shown.
    QString otherKey = EncryptionHex;
    otherKey[0] = u'2';
    const TRun run = Cli({"annotate", "--key", otherKey, "--auth-key", AuthenticationHex}, CipheredFrame());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("the authentication tag does not hold")));
    EXPECT_FALSE(run.Out.contains(QStringLiteral("1-0:1.7.0")));
    ExpectNoKeyIn(run);
}

TEST(AnnotateDlms, KeysThatAreNoKeysAreUsageErrorsThatNameNoDigits)
{
    // Each case must give exit code 2, an empty standard output and an error that names the option
    // or counts digits without repeating them; 31 and 34 come from cutting one digit off and from
    // appending two.
    struct
    {
        QStringList Arguments;
        const char* Error;
    } const cases[]
        = {{{"--key", EncryptionHex.left(31)},
               "kestrune-cli: --key: the key has 31 hexadecimal digits where an AES-128 key has 32\n"},
            {{"--key", EncryptionHex.left(30) + "XY"},
                "kestrune-cli: --key: the key holds a character that is no hexadecimal digit\n"},
            {{"--key", EncryptionHex, "--auth-key", AuthenticationHex + "00"},
                "kestrune-cli: --auth-key: the key has 34 hexadecimal digits where an AES-128 key has 32\n"},
            {{"--auth-key", AuthenticationHex},
                "kestrune-cli: --auth-key goes with --key, the encryption key\n"}};
    for (const auto& c : cases) {
        const TRun run = Cli(QStringList {"annotate"} + c.Arguments, CipheredFrame());
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.startsWith(QString::fromUtf8(c.Error))) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        ExpectNoKeyIn(run);
    }
}

TEST(AnnotateDlms, TakesTheKeysOfEachMeterFromAKeyFile)
{
    QTemporaryDir directory;
    // A comment line, a blank line, this meter's title with both keys, and a line for another
    // system title, which this frame must not pick.
    const QString keyFile = WriteKeyFile(directory,
        QStringLiteral(
            "# meters of the house\n\n%1 %2 %3\n0102030405060708 00000000000000000000000000000000\n")
            .arg(TitleHex, EncryptionHex, AuthenticationHex),
        OwnerOnly);
    const TRun run = Cli({"annotate", "--key-file", keyFile, "--json"}, CipheredFrame());
    EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString();
    // With --json the output is one object whose entries array carries a depth for each line; the
    // depth 2 entries are the two captures' texts in frame order.
    const QJsonArray entries = QJsonDocument::fromJson(run.Out.toUtf8()).object().value("entries").toArray();
    QStringList values;
    for (const QJsonValue& entry : entries) {
        if (entry.toObject().value("depth").toInt() == 2)
            values.append(entry.toObject().value("text").toString());
    }
    EXPECT_EQ(values, (QStringList {"1-0:1.7.0*255 = 1122 W", "1-0:32.7.0*255 = 230.7 V"}));
    // The last entry is the voltage capture: raw 2307 with scaler -1 gives the value 230.7 in V.
    const QJsonObject voltage = entries.last().toObject();
    EXPECT_EQ(voltage.value("code"), QJsonValue("1.0.32.7.0.255"));
    EXPECT_EQ(voltage.value("values"), (QJsonArray {QJsonObject {{"value", "230.7"}, {"unit", "V"}}}));
    EXPECT_EQ(voltage.value("raw"), QJsonValue("2307"));
    EXPECT_EQ(voltage.value("scaler"), QJsonValue(-1));
    ExpectNoKeyIn(run);
}

TEST(AnnotateDlms, AKeyFileMustBeTheOwnersAloneAndWellFormed)
{
    QTemporaryDir directory;
    struct
    {
        QString Content;
        QFileDevice::Permissions Permissions;
        QString Error;
    } const cases[]
        = {{TitleHex + u' ' + EncryptionHex, OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther,
               "are open to other users (mode 0644): make it readable by its owner only (chmod 600"},
            {"# one meter\n" + TitleHex + u' ' + EncryptionHex.left(30), OwnerOnly,
                "line 2: the encryption key has 30 hexadecimal digits where an AES-128 key has 32"},
            {TitleHex + u' ' + EncryptionHex + u' ' + AuthenticationHex.left(8), OwnerOnly,
                "line 1: the authentication key has 8 hexadecimal digits where an AES-128 key has 32"},
            {"KES " + EncryptionHex, OwnerOnly,
                "line 1: the system title is 16 hexadecimal digits, or * for any other meter"},
            {TitleHex, OwnerOnly, "line 1: a line holds a system title, the encryption key and"}};
    for (const auto& c : cases) {
        // Every case reuses one path; WriteKeyFile truncates the file and sets its mode again each
        // time.
        const QString keyFile = WriteKeyFile(directory, c.Content, c.Permissions);
        const TRun run = Cli({"annotate", "--key-file", keyFile}, CipheredFrame());
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_TRUE(run.Err.contains(c.Error)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(keyFile)) << run.Err.toStdString();
        ExpectNoKeyIn(run);
    }
}

} // namespace
