#pragma once

#include "excel/CodePages.h"
#include "support/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The records of a BIFF workbook stream (.xls), and reading their fields.

enum TBiffRecordId : std::uint16_t {
    briFormula = 0x0006,
    briEof = 0x000A,
    briFilePass = 0x002F,
    briContinue = 0x003C,
    briCodePage = 0x0042,
    briBoundSheet = 0x0085,
    briMulRk = 0x00BD,
    briRString = 0x00D6,
    briSst = 0x00FC,
    briLabelSst = 0x00FD,
    briDimensions = 0x0200,
    briNumber = 0x0203,
    briLabel = 0x0204,
    briBoolErr = 0x0205,
    briString = 0x0207,
    briRk = 0x027E,
    briBof = 0x0809,
};

// One record: its type, its body, and the stream offset of its header.
struct TBiffRecord
{
    std::uint16_t Id = 0;
    std::string_view Body;
    std::int64_t Offset = 0;
};

// The records of a stream one after the other, from an offset.
class TBiffRecordWalk
{
public:
    TBiffRecordWalk(const std::string& stream, std::int64_t offset);

    // Moves to the next record; false at the end of the stream. Raises Exception on a record
    // longer than the format allows or running past the end of the stream.
    bool Next(TBiffRecord& record);
    // The type of the record after the last one read, 0 at the end of the stream.
    std::uint16_t NextId() const;

private:
    const std::string& FStream;
    std::int64_t FAt;
};

// Reads the fields of a record, or of a record and the CONTINUE records after it as one
// run of bytes (a shared string table). Every read is checked against what is left; a
// failure names the record and its offset.
class TBiffReader
{
public:
    explicit TBiffReader(const TBiffRecord& record);
    explicit TBiffReader(std::vector<TBiffRecord> records);

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    double Double();
    void Skip(std::uint64_t bytes);
    // What is left, in this record and the ones after it.
    std::uint64_t BytesLeft() const;

    // A BIFF 8 string: a character count of countBytes bytes (1 or 2), a flags byte, the
    // optional counts of formatting runs and extended data, the characters (8-bit or 16-bit,
    // changing at a CONTINUE record, which then begins with a flags byte), then the runs and
    // the extended data, which are passed over.
    std::string Biff8String(int countBytes);
    // A BIFF 5 string: a character count of countBytes bytes, then 8-bit characters in the
    // code page.
    std::string Biff5String(int countBytes, const TBiffCodePage& codePage);

    // The problem, naming the record being read and its offset.
    Exception Error(const std::string& problem) const;

private:
    std::string_view Take(std::int64_t bytes);
    void EnterNextRecordIfAtEnd();
    std::int64_t BodySize(size_t index) const
    {
        return static_cast<std::int64_t>(FRecords[index].Body.size());
    }

    std::vector<TBiffRecord> FRecords;
    size_t FIndex = 0;
    std::int64_t FPos = 0;
};

// "record 0x00FD at byte 1234: problem".
Exception BiffRecordError(const TBiffRecord& record, const std::string& problem);
