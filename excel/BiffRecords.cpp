/*
 * Reads the record stream of an Excel BIFF file. TBiffRecordWalk goes through the stream from a
 * starting offset and gives one record at a time, as an id, a body view and the record's byte
 * offset. TBiffReader takes a record, or a record followed by the records that continue it, and
 * reads little-endian numbers and strings from their bodies as if they were one body. Reading
 * never copies the stream: record bodies are views into it, so the stream must outlive both walk
 * and reader. Every error is raised through BiffRecordError, which names the record's id and
 * offset.
 */
#include "excel/BiffRecords.h"

#include "support/Utf8.h"

#include <algorithm>
#include <bit>

namespace {

// The header holds the record id and then the body length, each as two little-endian bytes.
constexpr std::int64_t RecordHeaderBytes = 4;
// A header whose length is larger than this is rejected.
constexpr std::uint16_t MaxRecordLength = 8224;

// Lower-case hexadecimal digits, at least `width` of them.
std::string HexText(unsigned value, int width)
{
    // For example, (0xa, 4) gives "000a", (0, 4) gives "0000", and (0x12345, 4) gives all five
    // digits.
    std::string digits;
    for (; value > 0 || static_cast<int>(digits.size()) < width; value >>= 4)
        digits.insert(digits.begin(), "0123456789abcdef"[value & 0xF]);
    return digits;
}

std::string RecordName(std::uint16_t id)
{
    return "0x" + HexText(id, 4);
}

template<class TValue> TValue FromLittleEndian(const char* bytes)
{
    // Reads the bytes from last to first, shifting each one in, so {0x34, 0x12} gives 0x1234
    // whatever the host's byte order.
    TValue value = 0;
    for (size_t i = sizeof(TValue); i > 0; --i)
        value = static_cast<TValue>(value << 8 | static_cast<unsigned char>(bytes[i - 1]));
    return value;
}

} // namespace

Exception BiffRecordError(const TBiffRecord& record, const std::string& problem)
{
    // For example, "record 0x000a at byte 512: " followed by the problem.
    return Exception(
        "record " + RecordName(record.Id) + " at byte " + std::to_string(record.Offset) + ": " + problem);
}

// ---- TBiffRecordWalk ----

TBiffRecordWalk::TBiffRecordWalk(const std::string& stream, std::int64_t offset)
    : FStream(stream)
    , FAt(offset)
{ }

bool TBiffRecordWalk::Next(TBiffRecord& record)
{
    // With fewer than four bytes left, or a negative position, the walk ends without an error, so
    // one to three trailing bytes are ignored.
    if (FAt < 0 || FAt + RecordHeaderBytes > static_cast<std::int64_t>(FStream.size()))
        return false;
    const auto id = FromLittleEndian<std::uint16_t>(FStream.data() + FAt);
    const auto length = FromLittleEndian<std::uint16_t>(FStream.data() + FAt + 2);
    // The record's Offset is the position of its header, not of its body.
    record = TBiffRecord {id, {}, FAt};
    if (length > MaxRecordLength)
        throw BiffRecordError(record,
            "its length " + std::to_string(length) + " exceeds the " + std::to_string(MaxRecordLength)
                + " bytes a record may have");
    // In a 10-byte stream, a header at 6 with length 0 is accepted, while length 1 needs byte 11
    // and throws.
    if (FAt + RecordHeaderBytes + length > static_cast<std::int64_t>(FStream.size()))
        throw BiffRecordError(
            record, "its " + std::to_string(length) + " bytes run past the end of the stream");
    record.Body = std::string_view(FStream.data() + FAt + RecordHeaderBytes, length);
    // The position advances only after a record has been accepted, so a record that throws stays
    // the current one.
    FAt += RecordHeaderBytes + length;
    return true;
}

std::uint16_t TBiffRecordWalk::NextId() const
{
    // Returns 0 at the end of the stream, the same value it would return for a record whose id is
    // 0.
    if (FAt < 0 || FAt + RecordHeaderBytes > static_cast<std::int64_t>(FStream.size()))
        return 0;
    return FromLittleEndian<std::uint16_t>(FStream.data() + FAt);
}

// ---- TBiffReader ----

TBiffReader::TBiffReader(const TBiffRecord& record)
    : FRecords {record}
{ }

TBiffReader::TBiffReader(std::vector<TBiffRecord> records)
    : FRecords(std::move(records))
{ }

Exception TBiffReader::Error(const std::string& problem) const
{
    // The index is clamped to the last record, so an error raised after the last body is exhausted
    // still names that record.
    return BiffRecordError(FRecords[std::min(FIndex, FRecords.size() - 1)], problem);
}

void TBiffReader::EnterNextRecordIfAtEnd()
{
    // A loop rather than a single step, so empty bodies are passed over. At the last record the
    // position stays at its end.
    while (FPos == BodySize(FIndex) && FIndex + 1 < FRecords.size()) {
        ++FIndex;
        FPos = 0;
    }
}

// A field never spans two records.
std::string_view TBiffReader::Take(std::int64_t bytes)
{
    EnterNextRecordIfAtEnd();
    const std::string_view body = FRecords[FIndex].Body;
    // A field that does not fit in the rest of the current body throws, even when later records
    // hold more bytes.
    if (FPos + bytes > BodySize(FIndex))
        throw Error("the record is too short for its fields (" + std::to_string(body.size()) + " bytes)");
    const std::string_view field = body.substr(static_cast<size_t>(FPos), static_cast<size_t>(bytes));
    FPos += bytes;
    return field;
}

std::uint8_t TBiffReader::U8()
{
    return static_cast<std::uint8_t>(Take(1)[0]);
}

std::uint16_t TBiffReader::U16()
{
    return FromLittleEndian<std::uint16_t>(Take(2).data());
}

std::uint32_t TBiffReader::U32()
{
    return FromLittleEndian<std::uint32_t>(Take(4).data());
}

double TBiffReader::Double()
{
    // The eight little-endian bytes are taken as the bit pattern of the double.
    return std::bit_cast<double>(FromLittleEndian<std::uint64_t>(Take(8).data()));
}

std::uint64_t TBiffReader::BytesLeft() const
{
    // The bytes left in the current body plus the full size of every record after it.
    auto left = static_cast<std::uint64_t>(BodySize(FIndex) - FPos);
    for (size_t i = FIndex + 1; i < FRecords.size(); ++i)
        left += static_cast<std::uint64_t>(FRecords[i].Body.size());
    return left;
}

void TBiffReader::Skip(std::uint64_t bytes)
{
    // The total is checked before anything moves, so a skip that is too long leaves the position
    // unchanged.
    if (bytes > BytesLeft())
        throw Error(std::to_string(bytes) + " bytes to pass over run past its end");
    while (bytes > 0) {
        EnterNextRecordIfAtEnd();
        // Each step takes at most what is left of the current body. A skip can therefore end in
        // the middle of a later record.
        const auto step = static_cast<std::int64_t>(
            std::min<std::uint64_t>(bytes, static_cast<std::uint64_t>(BodySize(FIndex) - FPos)));
        FPos += step;
        bytes -= static_cast<std::uint64_t>(step);
    }
}

std::string TBiffReader::Biff8String(int countBytes)
{
    const std::uint32_t count = countBytes == 1 ? U8() : U16();
    const std::uint8_t flags = U8();
    // Bit 0x01 of the flags selects two-byte characters, bit 0x08 adds a 16-bit run count, and bit
    // 0x04 adds a 32-bit length of extra data. The runs and the extra data follow the characters
    // and are skipped.
    bool wide = flags & 0x01;
    const std::uint16_t runs = (flags & 0x08) ? U16() : 0;
    const std::uint32_t extended = (flags & 0x04) ? U32() : 0;
    if (count > BytesLeft())
        throw Error("a string of " + std::to_string(count) + " characters runs past its end");
    std::u16string text;
    text.reserve(count);
    for (std::uint32_t left = count; left > 0;) {
        // When a body ends in the middle of the characters, reading moves on to the next record.
        // Such a record starts with a flag byte before the characters continue.
        if (FPos == BodySize(FIndex)) {
            if (FIndex + 1 == FRecords.size())
                throw Error("a string of " + std::to_string(count) + " characters runs past its end");
            ++FIndex;
            FPos = 0;
            wide = U8() & 0x01; // the characters go on in this record, with their width anew
            continue;
        }
        const std::int64_t width = wide ? 2 : 1;
        // With two-byte characters and 5 bytes left, at most 2 characters fit here. The odd byte
        // then gives 0 on the next pass, which throws.
        const std::int64_t fitting = std::min<std::int64_t>(left, (BodySize(FIndex) - FPos) / width);
        if (fitting == 0)
            throw Error("a character of a string is cut");
        const char* at = FRecords[FIndex].Body.data() + FPos;
        for (std::int64_t i = 0; i < fitting; ++i) {
            text.push_back(wide ? FromLittleEndian<char16_t>(at + 2 * i)
                                : static_cast<char16_t>(static_cast<unsigned char>(at[i])));
        }
        FPos += fitting * width;
        left -= static_cast<std::uint32_t>(fitting);
    }
    // Each run takes four bytes. The characters are read before the runs and extra data are passed
    // over.
    Skip(std::uint64_t {runs} * 4 + extended);
    return Utf16ToUtf8(text);
}

std::string TBiffReader::Biff5String(int countBytes, const TBiffCodePage& codePage)
{
    const std::uint32_t count = countBytes == 1 ? U8() : U16();
    if (count > BytesLeft())
        throw Error("a string of " + std::to_string(count) + " characters runs past its end");
    // The count is taken as a byte count and read in one Take, so a BIFF5 string has to fit in the
    // current body.
    return codePage.Decode(Take(static_cast<std::int64_t>(count)));
}
