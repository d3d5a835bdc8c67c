/*
 * Builds byte-exact .xls test inputs in two layers. TBody chains little-endian fields into a
 * record body, and Record, Bof, Eof and Biff8Text wrap bodies as BIFF records. WorkbookStream
 * joins a globals substream, a BOUNDSHEET list and one BOF…EOF substream per sheet, filling in
 * each sheet's absolute offset. BuildCompoundFile wraps streams in an OLE2 compound file with a
 * fixed layout: header, one FAT sector, one directory sector, an optional mini FAT sector and mini
 * stream, then regular streams. Its size checks throw std::runtime_error rather than write a
 * second FAT, directory or mini FAT sector.
 */
#include "BiffFiles.h"

#include <QtEndian>

#include <bit>
#include <vector>

namespace {

// qToLittleEndian makes the bytes little-endian whatever the host order, so copying sizeof T raw
// bytes matches the file format.
template<class T> void Append(QByteArray& bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

TBody& TBody::U8(quint8 value)
{
    FBytes.append(static_cast<char>(value));
    return *this;
}

TBody& TBody::U16(quint16 value)
{
    Append(FBytes, value);
    return *this;
}

TBody& TBody::U32(quint32 value)
{
    Append(FBytes, value);
    return *this;
}

TBody& TBody::Double(double value)
{
    Append(FBytes, std::bit_cast<quint64>(value));
    return *this;
}

TBody& TBody::Bytes(const QByteArray& bytes)
{
    FBytes += bytes;
    return *this;
}

QByteArray Record(quint16 id, const TBody& body)
{
    // The length field counts only the body, not the 4-byte id and length header, so a 16-byte BOF
    // body gives a 20-byte record.
    return TBody().U16(id).U16(static_cast<quint16>(body.Bytes().size())).Bytes(body.Bytes()).Bytes();
}

QByteArray Bof(quint16 version)
{
    return Record(0x0809, TBody().U16(version).U16(0x0010).U32(0).U32(0).U32(0));
}

QByteArray Eof()
{
    return Record(0x000A, TBody());
}

TBody Biff8Text(const QByteArray& latin1)
{
    // The zero byte after the count is the option flags byte, marking the characters as one byte
    // each.
    return TBody().U16(static_cast<quint16>(latin1.size())).U8(0).Bytes(latin1);
}

QByteArray WorkbookStream(
    const QByteArray& globals, const std::vector<std::pair<QByteArray, QByteArray>>& sheets, quint16 version)
{
    const bool biff8 = version == 0x0600;
    const auto boundSheet = [&](quint32 offset, const QByteArray& name) {
        const bool chart = name.startsWith("chart:");
        const QByteArray shown = chart ? name.mid(6) : name;
        TBody body;
        // The body is the offset, a zero byte, sheet type 2 for "chart:" names and 0 otherwise,
        // then the name length in bytes; in BIFF 5 the name follows directly.
        body.U32(offset).U8(0).U8(chart ? 2 : 0).U8(static_cast<quint8>(shown.size()));
        if (biff8)
            body.U8(0);
        return Record(0x0085, body.Bytes(shown));
    };
    QByteArray head = Bof(version) + globals;
    qsizetype listSize = 0;
    for (const auto& [name, records] : sheets)
        listSize += boundSheet(0, name).size();
    QByteArray list;
    QByteArray substreams;
    // Sheets start after the globals, the whole BOUNDSHEET list and the globals' EOF. For BIFF 8
    // with no globals and one sheet "A": 20 (BOF) + 13 (BOUNDSHEET) + 4 (EOF) = 37.
    const qsizetype firstSheetAt = head.size() + listSize + Eof().size();
    for (const auto& [name, records] : sheets) {
        // Each offset points at its sheet's BOF: the first sheet's start plus the substreams
        // already written.
        list += boundSheet(static_cast<quint32>(firstSheetAt + substreams.size()), name);
        substreams += Bof(version) + records + Eof();
    }
    return head + list + Eof() + substreams;
}

namespace {

constexpr qsizetype SectorBytes = 512;
constexpr qsizetype MiniSectorBytes = 64;
constexpr qsizetype MiniStreamCutoff = 4096;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 FatSector = 0xFFFFFFFD;

// A directory entry: a storage (the root) or a stream.
QByteArray DirectoryEntry(const QString& name, quint8 type, quint32 start, quint32 size, quint32 rightSibling)
{
    QByteArray bytes;
    for (const QChar c : name)
        Append<quint16>(bytes, c.unicode());
    Append<quint16>(bytes, 0);
    // The name field is a fixed 64 bytes of UTF-16 including its terminator.
    bytes.resize(64, '\0');
    // The length is in bytes and includes the terminator: "Workbook" gives 2 * 9 = 18.
    Append<quint16>(bytes, static_cast<quint16>(2 * (name.size() + 1)));
    bytes.append(static_cast<char>(type));
    bytes.append('\1'); // black
    Append<quint32>(bytes, FreeSector); // left sibling
    Append<quint32>(bytes, rightSibling);
    // Streams are linked only through right siblings, so the root's child is entry 1 and the rest
    // follow from it.
    Append<quint32>(bytes, type == 5 ? 1 : FreeSector); // the root's child: the first stream
    // Zeroed class id, state bits and the two timestamps; with the fields around them each entry
    // is 128 bytes, four to a sector.
    bytes += QByteArray(16 + 4 + 16, '\0');
    Append<quint32>(bytes, start);
    Append<quint32>(bytes, size);
    Append<quint32>(bytes, 0);
    return bytes;
}

qsizetype SectorsFor(qsizetype bytes, qsizetype sectorBytes)
{
    // Rounds up: 0 bytes need 0 sectors, and 513 bytes need 2 sectors of 512 bytes.
    return (bytes + sectorBytes - 1) / sectorBytes;
}

// Appends a chain of count consecutive sectors from first to a FAT and returns first, or
// the end of chain marker for no sector.
quint32 AppendChain(std::vector<quint32>& fat, qsizetype count)
{
    const auto first = static_cast<quint32>(fat.size());
    for (qsizetype i = 0; i < count; ++i)
        fat.push_back(i + 1 == count ? EndOfChain : static_cast<quint32>(fat.size()) + 1);
    return count == 0 ? EndOfChain : first;
}

QByteArray Padded(QByteArray bytes, qsizetype sectorBytes)
{
    bytes.resize(SectorsFor(bytes.size(), sectorBytes) * sectorBytes, '\0');
    return bytes;
}

// Sector 0 holds the FAT, sector 1 the directory, sector 2 the mini FAT (when there is a
// mini stream), then come the mini stream and the streams in regular sectors.
QByteArray BuildCompoundFile(const std::vector<std::pair<QString, QByteArray>>& streams, bool useMiniStream)
{
    // One 512-byte sector holds four 128-byte entries, and one of them is the root.
    if (streams.size() > 3)
        throw std::runtime_error("more streams than one directory sector holds");
    const auto inMiniStream
        = [&](const QByteArray& stream) { return useMiniStream && stream.size() < MiniStreamCutoff; };
    // Entry 0 marks sector 0 as the FAT itself; entry 1 ends the directory's one-sector chain.
    std::vector<quint32> fat {FatSector, EndOfChain};

    // The mini stream: each stream's mini sectors stored last to first.
    std::vector<quint32> miniFat;
    QByteArray miniStream;
    std::vector<quint32> starts;
    for (const auto& [name, stream] : streams) {
        if (!inMiniStream(stream)) {
            // A placeholder; regular streams get their start below, once the mini FAT and mini
            // stream sectors are placed.
            starts.push_back(0);
            continue;
        }
        const auto first = static_cast<quint32>(miniFat.size());
        const qsizetype count = SectorsFor(stream.size(), MiniSectorBytes);
        const QByteArray padded = Padded(stream, MiniSectorBytes);
        for (qsizetype i = count - 1; i >= 0; --i) {
            miniStream += padded.mid(i * MiniSectorBytes, MiniSectorBytes);
            // For a 150-byte stream with count 3 and first 0, pieces 2, 1, 0 land in mini sectors
            // 0, 1, 2 with mini FAT entries EndOfChain, 0, 1. The chain from mini sector 2
            // therefore reads 2, 1, 0, in piece order.
            miniFat.push_back(i == count - 1 ? EndOfChain : first + static_cast<quint32>(count - 2 - i));
        }
        // An empty stream gets no mini sector and starts at EndOfChain.
        starts.push_back(count == 0 ? EndOfChain : first + static_cast<quint32>(count - 1));
    }
    // One mini FAT sector holds 128 four-byte entries.
    if (miniFat.size() > 128)
        throw std::runtime_error("mini stream too large for one mini FAT sector");
    const bool hasMiniStream = !miniFat.empty();
    quint32 miniStreamStart = EndOfChain;
    if (hasMiniStream) {
        // The mini FAT takes sector 2, as the header states; the mini stream's container sectors
        // follow right after it, and their start goes into the root entry.
        AppendChain(fat, 1); // the mini FAT
        miniStreamStart = AppendChain(fat, SectorsFor(miniStream.size(), SectorBytes));
    }
    QByteArray regular;
    // Regular chains are added after the mini ones, so their sector numbers match the order in
    // which the bytes are written.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const QByteArray& stream = streams[i].second;
        if (inMiniStream(stream))
            continue;
        starts[i] = AppendChain(fat, SectorsFor(stream.size(), SectorBytes));
        regular += Padded(stream, SectorBytes);
    }
    if (fat.size() > 128)
        throw std::runtime_error("streams too large for one FAT sector");
    // Both tables fill a whole sector, with unused entries marked free.
    fat.resize(128, FreeSector);
    miniFat.resize(128, FreeSector);

    QByteArray header;
    header += QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    Append<quint16>(header, 0x003E);
    Append<quint16>(header, 0x0003);
    Append<quint16>(header, 0xFFFE);
    Append<quint16>(header, 9); // 512-byte sectors
    Append<quint16>(header, 6); // 64-byte mini sectors
    header += QByteArray(6, '\0');
    Append<quint32>(header, 0); // directory sectors (none counted with 512-byte sectors)
    Append<quint32>(header, 1); // FAT sectors
    Append<quint32>(header, 1); // the first directory sector
    Append<quint32>(header, 0);
    Append<quint32>(header, MiniStreamCutoff);
    Append<quint32>(header, hasMiniStream ? 2 : EndOfChain); // the first mini FAT sector
    Append<quint32>(header, hasMiniStream ? 1 : 0); // mini FAT sectors
    Append<quint32>(header, EndOfChain); // no DIFAT sector
    Append<quint32>(header, 0);
    // The first DIFAT entry names FAT sector 0; the remaining 108 slots are filled with FreeSector
    // below, up to 512 bytes.
    Append<quint32>(header, 0); // the FAT sector
    while (header.size() < SectorBytes)
        Append<quint32>(header, FreeSector);

    QByteArray fatSector;
    for (const quint32 entry : fat)
        Append(fatSector, entry);
    QByteArray directory = DirectoryEntry(QStringLiteral("Root Entry"), 5, miniStreamStart,
        static_cast<quint32>(miniStream.size()), FreeSector);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Stream i is directory entry i + 1, so its right sibling is entry i + 2; the last stream
        // has none.
        const quint32 next = i + 1 < streams.size() ? static_cast<quint32>(i + 2) : FreeSector;
        directory += DirectoryEntry(
            streams[i].first, 2, starts[i], static_cast<quint32>(streams[i].second.size()), next);
    }
    // Sector n sits at file offset 512 * (n + 1), because the header takes the first 512 bytes.
    QByteArray file = header + fatSector + Padded(directory, SectorBytes);
    if (hasMiniStream) {
        QByteArray miniFatSector;
        for (const quint32 entry : miniFat)
            Append(miniFatSector, entry);
        file += miniFatSector + Padded(miniStream, SectorBytes);
    }
    return file + regular;
}

} // namespace

QByteArray CompoundFile(const QByteArray& stream, const QString& name)
{
    return BuildCompoundFile({{name, stream}}, false);
}

QByteArray CompoundFileWithMiniStream(const std::vector<std::pair<QString, QByteArray>>& streams)
{
    return BuildCompoundFile(streams, true);
}
