/*
 * Pins the byte layout of the OBIS database stream. Records are written through TStreamWriter or
 * Saved into a QBuffer and compared byte for byte with layouts built from Int32 and Utf16, and
 * bytes are read back through CreateFromStream. The tests cover string lists, value records,
 * optional values, table sets, items and whole databases. They also cover reads restricted to a
 * code selection, and the Exception messages for failed writes and damaged input. Both helpers
 * copy host memory, so lengths and counts appear in the host's byte order.
 */
#include "obisdata/Stream.h"
#include "TestDatabase.h"
#include "obisdata/Model.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Takes the bytes by value so the read-only QBuffer points at a copy that lives through the whole
// read. Any Exception from CreateFromStream passes on to the caller, which the damage tests rely
// on.
std::unique_ptr<TOBISData> Loaded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TOBISData::CreateFromStream(buffer);
}

// Runs write on a stream writer and returns the bytes it wrote.
template<typename Write> QByteArray Written(Write write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TStreamWriter writer(buffer);
    write(writer);
    // Runs before buffer.data() is taken, so the returned bytes include everything handed to the
    // writer.
    writer.Flush();
    return buffer.data();
}

QByteArray Utf16(const char16_t* text)
{
    const QString string = QString::fromUtf16(text);
    // Gives the UTF-16 code units as raw memory, two bytes each, with no length and no terminator.
    // fromUtf16 without a size stops at the first zero code unit, so u"\r\n" gives four bytes and
    // u"ab\0cd" gives the same bytes as u"ab".
    return QByteArray(reinterpret_cast<const char*>(string.utf16()), 2 * string.size());
}

QByteArray Int32(qint32 value)
{
    // Four bytes in host order, the form every length and count field takes in these layouts.
    return QByteArray(reinterpret_cast<const char*>(&value), 4);
}

TEST(DatabaseStream, AnEmptyDatabaseIsFourteenZeroBytes)
{
    TOBISData database;
    // Fourteen bytes: a four-byte zero word-list length, then ten zero bytes with no media record
    // after any of them. The same zeros read back give no words and no media.
    EXPECT_EQ(Saved(database), QByteArray(14, '\0'));
    const auto read = Loaded(QByteArray(14, '\0'));
    EXPECT_TRUE(read->AllWords().isEmpty());
    for (const auto& media : read->AllMediaData)
        EXPECT_EQ(media, nullptr);
}

TEST(DatabaseStream, StringListsEndEveryEntryWithCrLf)
{
    EXPECT_EQ(Written([](TStreamWriter& S) {
        // The length prefix counts UTF-16 code units, not bytes: 6 + 2 + 6 + 2 = 16 for
        // "active\r\nenergy\r\n".
        WriteStreamStrings(S, Lines({"active", "energy"}));
    }),
        Int32(16) + Utf16(u"active\r\nenergy\r\n"));
    // An empty entry still costs its line break, so its length is 2, while an empty list writes
    // only the zero length.
    EXPECT_EQ(Written([](TStreamWriter& S) { WriteStreamStrings(S, QStringList {QString()}); }),
        Int32(2) + Utf16(u"\r\n"));
    EXPECT_EQ(Written([](TStreamWriter& S) { WriteStreamStrings(S, {}); }), Int32(0));
}

// One reading case: Name becomes the test name through CaseName, Text holds the stored characters
// and Entries the list expected back.
struct StringListCase
{
    const char* Name;
    const char16_t* Text;
    QStringList Entries;
};

class StringListReading : public testing::TestWithParam<StringListCase>
{
};

TEST_P(StringListReading, SplitsAtEveryLineBreak)
{
    const QString text = QString::fromUtf16(GetParam().Text);
    // The prefix is text.size(), the code-unit count, which matches what WriteStreamStrings
    // writes.
    QByteArray bytes = Int32(static_cast<qint32>(text.size())) + Utf16(GetParam().Text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TStreamReader reader(buffer);
    EXPECT_EQ(ReadStreamStrings(reader), GetParam().Entries);
}

// CRLF counts as one break, so "a\r\n\r\nb\r\n" yields a, an empty entry and b. A lone LF or CR
// also ends an entry, a missing final break still yields the last entry, and an empty text gives
// an empty list.
INSTANTIATE_TEST_SUITE_P(Texts, StringListReading,
    testing::Values(StringListCase {"emptyEntryBetween", u"a\r\n\r\nb\r\n", Lines({"a", "", "b"})},
        StringListCase {"oneEmptyEntry", u"\r\n", QStringList {QString()}}, StringListCase {"empty", u"", {}},
        StringListCase {"loneLineFeedSplits", u"a\nb\r\n", Lines({"a", "b"})},
        StringListCase {"loneCarriageReturnSplits", u"a\rb", Lines({"a", "b"})},
        StringListCase {"noFinalBreak", u"a\r\nb", Lines({"a", "b"})},
        StringListCase {"nulEndsEverything", u"ab\0cd\r\ne\r\n", Lines({"ab"})}),
    CaseName());

TEST(DatabaseStream, ValueRecordsKeepEveryField)
{
    TValue value = TValue::CreateRange(1, 3);
    value.AddRange(5, 5);
    value.ByteValue = 9;
    // Ranges 1-3 and 5-5, with ByteValue 9, all go into one 36-byte record.
    const QByteArray bytes = Written([&value](TStreamWriter& S) { value.SaveToStream(S); });
    ASSERT_EQ(bytes.size(), 36);
    // Byte 1 holds the ByteValue 9, and bytes 2 and 3 match the bounds of the first range.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("03090103"));
    // Bytes 4 to 35 form a 256-bit set, one bit per byte value with bit 0 first. Here 0x2e has
    // bits 1, 2, 3 and 5 set, exactly the members of 1-3 and 5.
    EXPECT_EQ(bytes.mid(4), QByteArray::fromHex("2e") + QByteArray(31, '\0'));

    // A single value takes the same 36 bytes, so here the record size does not depend on how many
    // ranges were added.
    EXPECT_EQ(Written([](TStreamWriter& S) { TValue::CreateSingle(7).SaveToStream(S); }).size(), 36);
}

TEST(DatabaseStream, OptionalValuesArePresenceBytesAndRecords)
{
    // A null pointer writes only a zero presence byte.
    EXPECT_EQ(Written([](TStreamWriter& S) { WriteStreamOptionalValue(S, nullptr); }), QByteArray(1, '\0'));
    const TValue value = TValue::CreateSingle(3);
    const QByteArray present = Written([&value](TStreamWriter& S) { WriteStreamOptionalValue(S, &value); });
    EXPECT_EQ(present.size(), 37);
    // Presence byte 01, then the 36-byte record of the single value 3 straight after it: 1 + 36 =
    // 37.
    EXPECT_EQ(present.left(3), QByteArray::fromHex("010103"));
}

TEST(DatabaseStream, TheTableSetHoldsTheCharacterCodesOfTheDigits)
{
    TOBISMediaData media;
    // Only table 3 exists. The character '3' has code 51 = 6 × 8 + 3, which is bit 3 of set byte
    // 6.
    media.Tables[3] = std::make_unique<TTable>();
    media.Tables[3]->Column = TColumn::C;
    const QByteArray bytes = Written([&media](TStreamWriter& S) { media.SaveToStream(S); });
    // count 0, byte set (byte 6 = 0x08 for "3"), column C, no entries, no variables
    EXPECT_EQ(bytes,
        Int32(0) + QByteArray(6, '\0') + QByteArray::fromHex("08") + QByteArray(25, '\0')
            + QByteArray::fromHex("4300") + Int32(0) + Int32(0));

    media.Tables[8] = std::make_unique<TTable>();
    media.Tables[9] = std::make_unique<TTable>();
    const QByteArray withEightAndNine = Written([&media](TStreamWriter& S) { media.SaveToStream(S); });
    // The characters '8' and '9' have codes 56 and 57, which are bits 0 and 1 of set byte 7,
    // giving 0x03. The offset 4 skips the item count.
    EXPECT_EQ(withEightAndNine.mid(4 + 7, 1), QByteArray::fromHex("03"));
}

TEST(DatabaseStream, AnItemEndsInItsThreeOptionalValues)
{
    auto item = MakeItem(17, {Single(1), Single(0), Single(1), Single(8), Range(0, 4), Single(255)}, {"x"});
    const auto save = [&item] { return Written([&item](TStreamWriter& S) { item->SaveToStream(S); }); };
    // With no optional value set, the item ends in three zero presence bytes.
    EXPECT_TRUE(save().endsWith(QByteArray(3, '\0')));
    // The 4 + 6 is the text list {"x"}: a length of 3 plus the six bytes of "x\r\n".
    EXPECT_EQ(save().size(), 4 + 2 + 6 * 36 + 4 + 6 + 3);

    item->InterfaceClasses = std::make_unique<TValue>(Single(3));
    // An empty TValue still counts as present, since presence follows the pointer. Each of the
    // three now takes 37 bytes.
    item->AltInterfaceClasses = std::make_unique<TValue>();
    item->ValueTypes = std::make_unique<TValue>(Single(6));
    EXPECT_EQ(save().size(), 4 + 2 + 6 * 36 + 4 + 6 + 3 * 37);
}

// A database that uses every kind of record.
std::unique_ptr<TOBISData> SampleDatabase()
{
    auto database = std::make_unique<TOBISData>();
    AddLines(*database, 3, {"def,NONE =", "N1A,0,,,,,null"});
    AddLines(*database, 1,
        {"def,ALL = *", "def,Chan = 0-64", "N2C,,,1,,,,,Active power+", "N2C,,,2,,,,,Active power-",
            ",1,Chan,1-2,8,0-4,255,Channel $B,$2,Time integral 1,Rate $E,,3,4,6",
            ",1,0,ALL,ALL,ALL,ALL,,Any,,,,,,"});
    AddLines(*database, 0, {",&,0,1,0,0,255,,Clock,,,,8,,", ",0,0,96,1,0,255,,Meter serial number,,,,1,,9"});
    // Expansion replaces the $2 in the channel line's text with the N2C entry for its C value, as
    // "Active power-" in the selection test shows. $B and $E stay as they are.
    database->ExpandTables();
    return database;
}

TEST(DatabaseStream, ReadingAndWritingAgainGivesTheSameBytes)
{
    auto database = SampleDatabase();
    const QByteArray first = Saved(*database);
    const auto read = Loaded(first);
    // Saving what was read must reproduce the first bytes exactly, and words, matching lines and
    // the variable must come back too.
    EXPECT_EQ(Saved(*read), first);
    EXPECT_EQ(read->AllWords(), database->AllWords());
    EXPECT_EQ(read->GetMatchingLines({}, {}, {}, {}), database->GetMatchingLines({}, {}, {}, {}));
    EXPECT_EQ(
        read->AllMediaData[1]->Variables.Find(QStringLiteral("CHAN"))->ToString(), QStringLiteral("[0-64]"));
}

std::unique_ptr<TOBISData> LoadedFor(QByteArray bytes, const TCodeSelection& codes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto database = TOBISData::CreateFromStream(buffer, &codes);
    // Even a read that keeps only some definitions must consume the whole database, so the device
    // ends at the stream's end.
    EXPECT_EQ(buffer.pos(), bytes.size());
    return database;
}

TEST(DatabaseStream, AReadForSomeCodesDescribesThemAsTheWholeDatabase)
{
    // 1.0.99.98.0.0 and 0.0.96.2.0.255 match nothing in the sample, so the selected database must
    // also agree where the whole one has no text.
    const TCodeSelection codes {Code("1.3.2.8.4.255"), Code("1.0.99.98.0.0"), Code("0.0.1.0.0.255"),
        Code("0.0.96.1.0.255"), Code("0.0.96.2.0.255")};
    const auto whole = SampleDatabase();
    const auto selected = LoadedFor(Saved(*whole), codes);
    for (const TOBISCode& code : codes)
        EXPECT_EQ(selected->GetOBISText(code), whole->GetOBISText(code))
            << TOBISData::OBISCodeToOBISStr(code).toStdString();
    // Media 3 has no item lines in the sample, yet its slot still comes back, empty.
    ASSERT_NE(selected->AllMediaData[3], nullptr);
    EXPECT_TRUE(selected->AllMediaData[3]->Items.empty());
}

TEST(DatabaseStream, AReadForSomeCodesKeepsOnlyTheDefinitionsThatCoverThem)
{
    const auto selected = LoadedFor(Saved(*SampleDatabase()), {Code("1.0.2.8.4.255")});
    EXPECT_EQ(selected->GetMatchingLines({}, {}, {}, {}),
        Lines({"6|{A=1, B=0, C=[0-255], D=[0-255], E=[0-255], F=[0-255]}|Any",
            "*5|{A=1, B=[0-64], C=2, D=8, E=[0-4], F=255}|Channel $B; Active power-; Time integral 1; Rate "
            "$E|IC=3 AltIC=4 Types=6 "}));
}

TEST(DatabaseStream, TheStoredWordListIsKeptAsItIs)
{
    // 13 code units (4 + 2 + 5 + 2), followed by ten zero bytes for the empty media.
    QByteArray bytes = Int32(13) + Utf16(u"zeta\r\nalpha\r\n") + QByteArray(10, '\0');
    const auto read = Loaded(bytes);
    // The words keep their stored order rather than being sorted, and saving again reproduces the
    // same bytes.
    EXPECT_EQ(read->AllWords(), Lines({"zeta", "alpha"}));
    EXPECT_EQ(Saved(*read), bytes);
}

TEST(DatabaseStream, TheReaderLeavesThePositionAfterTheDatabase)
{
    TOBISData database;
    QByteArray bytes = QByteArray("xx") + Saved(database) + QByteArray("tail");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(2);
    TOBISData::CreateFromStream(buffer);
    // Reading starts at the current position, 2, and stops after the 14 bytes of the empty
    // database, leaving "tail" unread.
    EXPECT_EQ(buffer.pos(), 16);
}

// A device with no room left: every write fails.
class TFullDevice : public QIODevice
{
public:
    // Opened write-only in the constructor so writes reach writeData, which always fails with the
    // error string the test expects in the message.
    TFullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

TEST(DatabaseStream, AWriteThatFailsIsReported)
{
    const auto database = SampleDatabase();
    TFullDevice plain;
    // The device's error string follows "Cannot write the database: ", for the plain save and the
    // ciphered save alike.
    EXPECT_TRUE(RaisesMessage(
        [&] { database->SaveToStream(plain); }, u"Cannot write the database: No space left on device"));
    TFullDevice ciphered;
    EXPECT_TRUE(RaisesMessage([&] { database->SaveToCipheredStream(ciphered); },
        u"Cannot write the database: No space left on device"));
}

TEST(DamagedStream, EveryTruncationIsReportedWithItsOffset)
{
    const QByteArray whole = Saved(*SampleDatabase());
    // Every cut, from zero bytes up to one byte short, must throw with the damage prefix and an
    // offset in its message.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        try {
            Loaded(whole.left(size));
            ADD_FAILURE() << "accepted a stream cut at " << size;
        } catch (const Exception& e) {
            EXPECT_TRUE(
                QString::fromStdString(e.Message()).startsWith(QStringLiteral("Damaged database stream: ")))
                << e.what();
            EXPECT_TRUE(QString::fromStdString(e.Message()).contains(QStringLiteral(" at byte ")))
                << e.what();
        }
    }
}

struct DamageCase
{
    const char* Name;
    QByteArray Bytes;
    const char* Message;
};

class DamagedStreams : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedStreams, EndTheReadWithAClearError)
{
    try {
        Loaded(GetParam().Bytes);
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()), QString::fromLatin1(GetParam().Message));
    }
}

// Word list, presence byte of media 0, then the media record.
QByteArray Media0(const QByteArray& record)
{
    return Int32(0) + QByteArray::fromHex("01") + record;
}

// A value record of zeros; every value record is 36 bytes long.
const QByteArray EmptyValue = QByteArray(36, '\0');

// Offsets count from the start of the stream. Byte 5 follows the four-byte word-list length and
// the presence byte of media 0. Byte 41 follows the item count and the 32-byte table set, and is
// where the variable count begins when no table bit is set. Counts are checked against what the
// stream can still hold, so 100000 items in 300 bytes, or one variable with only 38 bytes after
// its count, are reported as impossible at the count itself.
INSTANTIATE_TEST_SUITE_P(Streams, DamagedStreams,
    testing::Values(DamageCase {"hugeWordList", Int32(0x7FFFFFFF),
                        "Damaged database stream: string length 2147483647 is impossible at byte 0"},
        DamageCase {"negativeWordList", Int32(-1) + QByteArray(10, '\0'),
            "Damaged database stream: string length -1 is impossible at byte 0"},
        DamageCase {"hugeItemCount", Media0(Int32(100000) + QByteArray(300, '\0')),
            "Damaged database stream: item count 100000 is impossible at byte 5"},
        DamageCase {"negativeItemCount", Media0(Int32(-5)),
            "Damaged database stream: item count -5 is impossible at byte 5"},
        DamageCase {"unknownKind",
            Media0(Int32(1) + Int32(7) + QByteArray(2, '\0') + QByteArray::fromHex("04")
                + QByteArray(300, '\0')),
            "Damaged database stream: value kind 4 is unknown at byte 16"},
        DamageCase {"badTableColumn",
            Media0(Int32(0) + QByteArray(6, '\0') + QByteArray::fromHex("01") + QByteArray(25, '\0')
                + QByteArray::fromHex("4700") + QByteArray(8, '\0')),
            "Damaged database stream: table column is not a field letter at byte 43"},
        DamageCase {"hugeTableEntryCount",
            Media0(Int32(0) + QByteArray(6, '\0') + QByteArray::fromHex("01") + QByteArray(25, '\0')
                + QByteArray::fromHex("4100") + Int32(1000)),
            "Damaged database stream: table entry count 1000 is impossible at byte 43"},
        DamageCase {"hugeVariableCount",
            Media0(Int32(0) + QByteArray(32, '\0') + Int32(3) + Int32(0) + EmptyValue),
            "Damaged database stream: variable count 3 is impossible at byte 41"},
        DamageCase {"variableCutShort",
            Media0(Int32(0) + QByteArray(32, '\0') + Int32(1) + Int32(0) + QByteArray(34, '\0')),
            "Damaged database stream: variable count 1 is impossible at byte 41"}),
    CaseName());

} // namespace
