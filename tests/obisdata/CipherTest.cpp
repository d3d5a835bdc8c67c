#include "obisdata/Cipher.h"
#include "TestDatabase.h"
#include "obisdata/Model.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Ciphered(QByteArray plainBytes)
{
    QBuffer plain(&plainBytes);
    plain.open(QIODevice::ReadWrite);
    plain.seek(plain.size());
    QBuffer ciphered;
    ciphered.open(QIODevice::WriteOnly);
    TOBISData::CipherStream(plain, ciphered);
    return ciphered.data();
}

TEST(CipheredContainer, AnEmptyDatabaseIsTwoBlocks)
{
    TOBISData database;
    QByteArray container = Saved(database, &TOBISData::SaveToCipheredStream);
    EXPECT_EQ(container, QByteArray::fromHex("e8a94c6bf0712d5e 0000000000000000"));

    QBuffer ciphered(&container);
    ciphered.open(QIODevice::ReadOnly);
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    TOBISData::DecipherStream(plain, ciphered);
    EXPECT_EQ(plain.data(), QByteArray(16, '\0'));
}

// Containers worked out by hand from the key 0x5E2D71F06B4CA9E8, whose bytes in a block are
// E8 A9 4C 6B F0 71 2D 5E: these bytes fix the format, whatever the code makes of the key.
struct TKnownContainer
{
    const char* Name;
    QByteArray Plain;
    QByteArray Container;
};

void PrintTo(const TKnownContainer& c, std::ostream* out)
{
    *out << c.Name;
}

class KnownContainers : public testing::TestWithParam<TKnownContainer>
{
};

TEST_P(KnownContainers, CipherAndDecipherToTheBytesWorkedOutByHand)
{
    const TKnownContainer& c = GetParam();
    EXPECT_EQ(Ciphered(c.Plain), c.Container);
    QByteArray plain(c.Container.size(), '\0');
    DecipherBytes(c.Container.constData(), 0, c.Container.size(), plain.data());
    EXPECT_EQ(plain, c.Plain.leftJustified(c.Container.size(), '\0'));
}

INSTANTIATE_TEST_SUITE_P(Blocks, KnownContainers,
    testing::Values(TKnownContainer {"zeroBlocksGiveTheKeyAndZero", QByteArray(24, '\0'),
                        QByteArray::fromHex("e8a94c6bf0712d5e 0000000000000000 e8a94c6bf0712d5e")},
        TKnownContainer {"eachBlockChainsToTheOneBefore", QByteArray("OBIS code lookup"),
            QByteArray::fromHex("a7eb0538d012423a 2a62253c4f081a14")},
        TKnownContainer {"aShortLastBlockIsPaddedWithZeros",
            QByteArray::fromHex("0102030405060708090a0b0c0d0e0f1011121314"),
            QByteArray::fromHex("e9ab4f6ff5772a56 0808080808080818 f1b35777f8792546")}),
    CaseName());

// A reader deciphers the parts it reads, from any offset and of any length: each part is
// the same bytes as in the whole container deciphered at once.
TEST(CipheredContainer, AnyPartDeciphersOnItsOwn)
{
    QByteArray plainBytes(64, Qt::Uninitialized);
    for (int i = 0; i < plainBytes.size(); ++i)
        plainBytes[i] = static_cast<char>(i * 37 + 11);
    const QByteArray container = Ciphered(plainBytes);
    for (qint64 offset = 0; offset < container.size(); ++offset) {
        for (qint64 count = 0; offset + count <= container.size(); ++count) {
            QByteArray part(count, '\0');
            DecipherBytes(container.constData(), offset, count, part.data());
            ASSERT_EQ(part, plainBytes.mid(offset, count)) << "offset " << offset << ", count " << count;
        }
    }
}

TEST(CipheredContainer, SavingLoadingAndSavingAgainGivesTheSameBytes)
{
    TOBISData database;
    AddLines(database, 1, {"N1C,,,1,,,,,Active power+", ",1,0,1,8,0,255,,$1,,,,3,,6"});
    database.ExpandTables();
    QByteArray first = Saved(database, &TOBISData::SaveToCipheredStream);
    EXPECT_EQ(first.size() % 8, 0);

    QBuffer buffer(&first);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(first.size() / 2);
    const auto read = TOBISData::CreateFromCipheredStream(buffer);
    EXPECT_EQ(Saved(*read, &TOBISData::SaveToCipheredStream), first);
    EXPECT_EQ(read->GetOBISText(Code("1.0.1.8.0.255")), QStringLiteral("Active power+"));
}

// A word list of some 11,000 bytes is read in one piece, far more than a reader deciphers at
// a time; the definitions after it are read in small pieces again.
TEST(CipheredContainer, ALongWordListAndTheDefinitionsAfterItReadBack)
{
    QStringList words;
    for (int i = 0; i < 600; ++i)
        words.append(QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0')));
    TOBISData database;
    AddLines(database, 1, {"N1C,,,1,,,,,Active power+"});
    database.ProcessLine(
        1, 2, SplitCsvLine(QStringLiteral(",1,0,1,8,0,255,,%1,$1,,,3,,").arg(words.join(u' '))));
    database.ExpandTables();
    ASSERT_GE(database.AllWords().size(), 600);
    QByteArray container = Saved(database, &TOBISData::SaveToCipheredStream);

    QBuffer buffer(&container);
    buffer.open(QIODevice::ReadOnly);
    const auto read = TOBISData::CreateFromCipheredStream(buffer);
    EXPECT_EQ(read->AllWords(), database.AllWords());
    EXPECT_EQ(read->GetMatchingLines({}, {}, {}, {}), database.GetMatchingLines({}, {}, {}, {}));
    EXPECT_EQ(Saved(*read), Saved(database));
}

TEST(CipheredContainer, RejectsASizeThatIsNotWholeBlocks)
{
    for (const int size : {0, 7, 17}) {
        QByteArray bytes(size, '\0');
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            TOBISData::CreateFromCipheredStream(buffer);
            ADD_FAILURE() << "accepted " << size << " bytes";
        } catch (const Exception& e) {
            EXPECT_EQ(QString::fromStdString(e.Message()),
                QStringLiteral(
                    "Damaged database container: its size of %1 bytes is not a whole number of 8-byte blocks")
                    .arg(size));
        }
    }
}

TEST(CipheredContainer, AContainerUnderAnotherKeyIsADamagedStream)
{
    QByteArray bytes = QByteArray::fromHex("00000001ffffffff");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(RaisesMessage([&buffer] { TOBISData::CreateFromCipheredStream(buffer); },
        u"Damaged database stream: string length 1783409128 is impossible at byte 0"));
}

QByteArray FileContent(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DumpStream, WritesSixteenBytesPerLine)
{
    QTemporaryDir folder;
    QByteArray bytes = QByteArray::fromHex("000aff") + QByteArray(17, '\x41');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TOBISData::DumpStream(buffer, folder.filePath(QStringLiteral("dump.txt")));
    EXPECT_EQ(FileContent(folder.filePath(QStringLiteral("dump.txt"))),
        QByteArray("00 0A FF 41 41 41 41 41 41 41 41 41 41 41 41 41 \r\n41 41 41 41 \r\n"));
}

TEST(DumpStream, ADumpThatCannotBeWrittenIsReported)
{
    const QString full = QStringLiteral("/dev/full");
    if (!QFile::exists(full))
        GTEST_SKIP() << "this system has no /dev/full";
    QByteArray bytes("abc");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(RaisesMessage([&] { TOBISData::DumpStream(buffer, full); }, u"Cannot write \"/dev/full\": "));
}

TEST(DebugCiphering, DumpsThePlainCipheredAndDecipheredStreams)
{
    QTemporaryDir folder;
    TOBISData database;
    TOBISData::DebugCiphering(database, folder.path());
    const QByteArray zeros = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";
    EXPECT_EQ(FileContent(folder.filePath(QStringLiteral("p.txt"))), zeros + "\r\n");
    EXPECT_EQ(FileContent(folder.filePath(QStringLiteral("d.txt"))), zeros + "00 00 \r\n");
    EXPECT_EQ(FileContent(folder.filePath(QStringLiteral("c.txt"))).size(), 16 * 3 + 2);
}

TEST(DebugCiphering, FailsWhenTheFolderIsMissing)
{
    TOBISData database;
    EXPECT_TRUE(RaisesMessage(
        [&database] { TOBISData::DebugCiphering(database, QStringLiteral("/nonexistent/kestrune")); },
        u"Cannot create \"/nonexistent/kestrune/p.txt\": "));
}

} // namespace
