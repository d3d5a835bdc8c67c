#include "excel/CompoundFile.h"

#include "support/Exception.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t LastRegularSector = 0xFFFFFFFA;
constexpr std::int64_t HeaderBytes = 512;
constexpr std::int64_t HeaderFatSectors = 109; // the first FAT sector numbers stand in the header
constexpr std::int64_t DirectoryEntryBytes = 128;
constexpr std::int64_t MaxNameBytes = 64;
constexpr std::uint8_t StreamEntry = 2; // the object type of a directory entry

Exception Damaged(const std::string& what)
{
    return Exception("the OLE2 container is damaged (" + what + ")");
}

template<class TValue> TValue FromLittleEndian(const char* bytes)
{
    TValue value = 0;
    for (size_t i = sizeof(TValue); i > 0; --i)
        value = static_cast<TValue>(value << 8 | static_cast<unsigned char>(bytes[i - 1]));
    return value;
}

std::int64_t SizeOf(const std::string& data)
{
    return static_cast<std::int64_t>(data.size());
}

std::uint32_t U32(const std::string& data, std::int64_t at)
{
    if (at < 0 || at + 4 > SizeOf(data))
        throw Damaged("a structure lies beyond its end");
    return FromLittleEndian<std::uint32_t>(data.data() + at);
}

std::uint16_t U16(const std::string& data, std::int64_t at)
{
    if (at < 0 || at + 2 > SizeOf(data))
        throw Damaged("a structure lies beyond its end");
    return FromLittleEndian<std::uint16_t>(data.data() + at);
}

// Where a stream starts and how long it is, as a directory entry says (the low 32 bits of
// the size: a workbook stream is never larger).
struct TStreamPlace
{
    std::uint32_t Start;
    std::uint32_t Size;
};

// Whether the last sector of a stream may be cut short by the end of the file.
enum class TLastSector { MayBeShort, MustBeWhole };

class TCompoundFile
{
public:
    explicit TCompoundFile(const std::string& file);
    std::string WorkbookStream();

private:
    void ReadFat();
    std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& table, std::uint32_t start) const;
    std::string ReadStream(
        std::uint32_t start, std::uint64_t size, TLastSector last = TLastSector::MayBeShort) const;
    std::string ReadMiniStream(std::uint32_t start, std::uint64_t size) const;
    void LoadMiniStream(const TStreamPlace& root);
    std::vector<std::uint32_t> ReadTable(std::uint32_t start) const;
    std::int64_t SectorOffset(std::uint32_t sector) const;
    std::u16string EntryName(std::int64_t entry) const;

    const std::string& FFile;
    int FSectorShift = 0;
    int FMiniSectorShift = 0;
    std::uint32_t FMiniStreamCutoff = 0;
    std::vector<std::uint32_t> FFat;
    std::vector<std::uint32_t> FMiniFat;
    std::string FDirectory;
    std::string FMiniStream;
};

TCompoundFile::TCompoundFile(const std::string& file)
    : FFile(file)
{
    if (SizeOf(file) < HeaderBytes)
        throw Damaged("the header is cut off");
    if (U16(file, 0x1C) != 0xFFFE)
        throw Damaged("unknown byte order");
    FSectorShift = U16(file, 0x1E);
    FMiniSectorShift = U16(file, 0x20);
    // Without a mini FAT no stream can lie in the mini stream, however small; one smaller than
    // the cutoff does.
    FMiniStreamCutoff = U32(file, 0x40) > 0 ? U32(file, 0x38) : 0;
    if ((FSectorShift != 9 && FSectorShift != 12) || FMiniSectorShift != 6)
        throw Damaged("unknown sector size");
    ReadFat();
    FDirectory = ReadStream(U32(file, 0x30), std::numeric_limits<std::uint64_t>::max());
    FMiniFat = ReadTable(U32(file, 0x3C));
}

// The FAT sectors are listed in the header, then in a chain of DIFAT sectors.
void TCompoundFile::ReadFat()
{
    // No file needs more FAT sectors than it has sectors; a larger count would only let the
    // table outgrow the file.
    const std::int64_t sectorCount = SizeOf(FFile) >> FSectorShift;
    const size_t fatSectorCount = std::min<size_t>(U32(FFile, 0x2C), static_cast<size_t>(sectorCount));
    const std::int64_t entriesPerSector = std::int64_t {1} << (FSectorShift - 2);
    std::vector<std::uint32_t> fatSectors;
    for (std::int64_t i = 0; i < HeaderFatSectors && fatSectors.size() < fatSectorCount; ++i)
        fatSectors.push_back(U32(FFile, 0x4C + 4 * i));
    std::uint32_t difat = U32(FFile, 0x44);
    for (std::int64_t hops = 0; fatSectors.size() < fatSectorCount && difat <= LastRegularSector; ++hops) {
        if (hops > sectorCount)
            throw Damaged("the DIFAT chain loops");
        const std::int64_t at = SectorOffset(difat);
        for (std::int64_t i = 0; i < entriesPerSector - 1 && fatSectors.size() < fatSectorCount; ++i)
            fatSectors.push_back(U32(FFile, at + 4 * i));
        difat = U32(FFile, at + 4 * (entriesPerSector - 1));
    }
    for (const std::uint32_t sector : fatSectors) {
        if (sector > LastRegularSector)
            break;
        const std::int64_t at = SectorOffset(sector);
        for (std::int64_t i = 0; i < entriesPerSector; ++i)
            FFat.push_back(at + 4 * i + 4 <= SizeOf(FFile) ? U32(FFile, at + 4 * i) : FreeSector);
    }
}

std::int64_t TCompoundFile::SectorOffset(std::uint32_t sector) const
{
    const std::int64_t at = (static_cast<std::int64_t>(sector) + 1) << FSectorShift;
    if (sector > LastRegularSector || at >= SizeOf(FFile))
        throw Damaged("sector " + std::to_string(sector) + " lies beyond the end of the file");
    return at;
}

std::vector<std::uint32_t> TCompoundFile::Chain(
    const std::vector<std::uint32_t>& table, std::uint32_t start) const
{
    std::vector<std::uint32_t> chain;
    for (std::uint32_t sector = start; sector != EndOfChain;) {
        if (sector >= table.size())
            throw Damaged("a sector chain leads nowhere");
        if (chain.size() >= table.size())
            throw Damaged("a sector chain loops");
        chain.push_back(sector);
        sector = table[sector];
    }
    return chain;
}

// A stream in the regular sectors; a short last sector of the file counts as far as it goes,
// unless it must be whole.
std::string TCompoundFile::ReadStream(std::uint32_t start, std::uint64_t size, TLastSector last) const
{
    std::string content;
    if (start == EndOfChain || size == 0)
        return content;
    content.reserve(static_cast<size_t>(std::min<std::uint64_t>(size, FFile.size())));
    const std::int64_t sectorBytes = std::int64_t {1} << FSectorShift;
    for (const std::uint32_t sector : Chain(FFat, start)) {
        const std::int64_t at = SectorOffset(sector);
        if (last == TLastSector::MustBeWhole && at + sectorBytes > SizeOf(FFile))
            throw Damaged("sector " + std::to_string(sector) + " is cut short by the end of the file");
        content.append(FFile.data() + at, static_cast<size_t>(std::min(sectorBytes, SizeOf(FFile) - at)));
        if (static_cast<std::uint64_t>(content.size()) >= size)
            break;
    }
    if (static_cast<std::uint64_t>(content.size()) > size)
        content.resize(static_cast<size_t>(size));
    return content;
}

std::string TCompoundFile::ReadMiniStream(std::uint32_t start, std::uint64_t size) const
{
    std::string content;
    if (start == EndOfChain || size == 0)
        return content;
    const std::int64_t sectorBytes = std::int64_t {1} << FMiniSectorShift;
    for (const std::uint32_t sector : Chain(FMiniFat, start)) {
        const std::int64_t at = static_cast<std::int64_t>(sector) << FMiniSectorShift;
        if (at + sectorBytes > SizeOf(FMiniStream))
            throw Damaged("a mini sector lies beyond the mini stream");
        content.append(FMiniStream.data() + at, static_cast<size_t>(sectorBytes));
        if (static_cast<std::uint64_t>(content.size()) >= size)
            break;
    }
    if (static_cast<std::uint64_t>(content.size()) > size)
        content.resize(static_cast<size_t>(size));
    return content;
}

// A table of sector numbers (the mini FAT) stored as a stream.
std::vector<std::uint32_t> TCompoundFile::ReadTable(std::uint32_t start) const
{
    const std::string bytes = ReadStream(start, std::numeric_limits<std::uint64_t>::max());
    std::vector<std::uint32_t> table;
    for (std::int64_t at = 0; at + 4 <= SizeOf(bytes); at += 4)
        table.push_back(U32(bytes, at));
    return table;
}

// The mini stream, whole: its size is checked against the file before anything is set aside,
// and a sector the file cuts short is damage.
void TCompoundFile::LoadMiniStream(const TStreamPlace& root)
{
    if (root.Size > FFile.size())
        throw Damaged(
            "the mini stream claims " + std::to_string(root.Size) + " bytes, more than the file holds");
    FMiniStream = ReadStream(root.Start, root.Size, TLastSector::MustBeWhole);
    if (FMiniStream.size() != root.Size)
        throw Damaged("the mini stream is shorter than its root entry says");
}

// The name up to its first null character.
std::u16string TCompoundFile::EntryName(std::int64_t entry) const
{
    // A name holds at most 64 bytes, within its entry.
    const std::int64_t nameBytes = U16(FDirectory, entry + 0x40);
    if (nameBytes > MaxNameBytes)
        throw Damaged("a directory entry has a name of " + std::to_string(nameBytes) + " bytes");
    std::u16string name;
    for (std::int64_t i = 0; i + 2 <= nameBytes; i += 2) {
        const char16_t c = U16(FDirectory, entry + i);
        if (c == 0)
            break;
        name += c;
    }
    return name;
}

// The workbook stream: the first stream entry named "Workbook" (BIFF 8) or "Book"
// (BIFF 5/7). The root entry, which gives the mini stream, is the first entry.
std::string TCompoundFile::WorkbookStream()
{
    if (SizeOf(FDirectory) < DirectoryEntryBytes)
        throw Damaged("the directory is empty");
    const TStreamPlace root {U32(FDirectory, 0x74), U32(FDirectory, 0x78)};
    for (std::int64_t entry = DirectoryEntryBytes; entry + DirectoryEntryBytes <= SizeOf(FDirectory);
         entry += DirectoryEntryBytes) {
        const std::u16string name = EntryName(entry);
        const TStreamPlace place {U32(FDirectory, entry + 0x74), U32(FDirectory, entry + 0x78)};
        if (static_cast<std::uint8_t>(FDirectory[static_cast<size_t>(entry + 0x42)]) != StreamEntry
            || (name != u"Workbook" && name != u"Book"))
            continue;
        if (place.Size >= FMiniStreamCutoff)
            return ReadStream(place.Start, place.Size);
        LoadMiniStream(root);
        return ReadMiniStream(place.Start, place.Size);
    }
    throw Exception("the OLE2 file holds no workbook stream");
}

} // namespace

std::string ReadWorkbookStream(const std::string& file)
{
    return TCompoundFile(file).WorkbookStream();
}
