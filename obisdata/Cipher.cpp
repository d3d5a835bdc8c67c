/*
 * Enciphers and deciphers the database container with chained blocks: each ciphered block is its
 * plain block XORed with the ciphered block before it and with CipherKey, and the first block
 * chains from zero. CipherStream pads the plain stream to whole blocks and enciphers it chunk by
 * chunk, carrying the last ciphered block from one chunk to the next. DecipherBytes undoes this
 * for any span of bytes, because each plain byte needs only its own ciphered byte and the ciphered
 * byte one block earlier. SaveToCipheredStream and DecipherStream wrap a database save or load
 * around these, and DumpStream and DebugCiphering write hex dumps of each stage.
 */
#include "obisdata/Cipher.h"

#include "obisdata/Model.h"
#include "obisdata/Stream.h"
#include "support/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

// Deciphers count bytes, starting at offset in container, into target. Bytes before offset are
// read as well: each plain byte is its ciphered byte XOR the ciphered byte one block earlier XOR
// the key byte at the same position in the block.
void DecipherBytes(const char* container, qint64 offset, qint64 count, char* target)
{
    const qint64 end = offset + count;
    const auto decipherByte = [&](qint64 at) {
        const char previous = at < CipherBlockSize ? 0 : container[at - CipherBlockSize];
        // The key byte is byte (at mod block size) of CipherKey, least significant first, so the
        // fourth byte of every block takes bits 24..31.
        const auto keyByte = static_cast<char>(CipherKey >> (8 * (at % CipherBlockSize))); // little-endian
        *target++ = static_cast<char>(container[at] ^ previous ^ keyByte);
    };
    qint64 at = offset;
    // Bytes go one at a time up to the first block boundary, and across all of block 0, because
    // block 0 has no earlier block for the whole-block loop to read. Each block is read as one
    // quint64, so a block has 8 bytes. With offset 3 and count 20 (end 23), bytes 3..7 are done
    // here and bytes 8..15 as one block. Bytes 16..22 go to the last loop, since 16 + 8 passes 23.
    for (; at < end && (at < CipherBlockSize || at % CipherBlockSize != 0); ++at)
        decipherByte(at);
    // Whole blocks at once: the plain block is the ciphered one, the one before it and the key.
    for (; at + CipherBlockSize <= end; at += CipherBlockSize, target += CipherBlockSize) {
        const quint64 plain = qFromLittleEndian<quint64>(container + at)
            ^ qFromLittleEndian<quint64>(container + at - CipherBlockSize) ^ CipherKey;
        qToLittleEndian(plain, target);
    }
    // The bytes of a final partial block, one at a time.
    for (; at < end; ++at)
        decipherByte(at);
}

namespace {

// Every chunk that reaches CipherBlocks holds whole blocks. The chunk size does, and CipherStream
// pads the stream first, so the shorter last chunk does too.
constexpr qint64 ChunkSize = 1 << 16; // whole blocks

// Enciphers count bytes (whole blocks) of source into target, chaining from previous.
quint64 CipherBlocks(const char* source, char* target, qint64 count, quint64 previous)
{
    for (qint64 offset = 0; offset < count; offset += CipherBlockSize) {
        const quint64 plain = qFromLittleEndian<quint64>(source + offset);
        // previous becomes this block's ciphered value, which the next block chains from.
        // Returning it lets the next chunk carry on the same chain.
        previous = previous ^ plain ^ CipherKey;
        qToLittleEndian(previous, target + offset);
    }
    return previous;
}

void WriteAll(QIODevice& device, const char* data, qint64 count)
{
    // A short write of any length becomes an Exception with the device's error text.
    if (device.write(data, count) != count)
        throw Exception(QStringLiteral("Cannot write the database: %1").arg(device.errorString()));
}

// Checks that S holds whole blocks and leaves it at its first byte.
void CheckContainer(QIODevice& S)
{
    if (!S.seek(0))
        throw Exception(QStringLiteral("Cannot read the database container: %1").arg(S.errorString()));
    const qint64 size = S.size();
    // An empty container is rejected as well, so a container that passes holds at least one block.
    if (size == 0 || size % CipherBlockSize != 0)
        throw Exception(QStringLiteral(
            "Damaged database container: its size of %1 bytes is not a whole number of %2-byte blocks")
                            .arg(size)
                            .arg(CipherBlockSize));
}

// The deciphered bytes of the whole container in S, read from its first byte.
QByteArray DecipheredContainer(QIODevice& S)
{
    // The whole container is deciphered into memory in one pass.
    CheckContainer(S);
    const TDeviceBytes ciphered(S);
    QByteArray plain(ciphered.Size(), Qt::Uninitialized);
    DecipherBytes(ciphered.Data(), 0, ciphered.Size(), plain.data());
    return plain;
}

} // namespace

void TOBISData::CipherStream(QIODevice& Plain, QIODevice& Ciphered)
{
    static constexpr char Zero = 0;
    // The zeros are written at Plain's current position, so Plain must stand at its end. A 13-byte
    // stream gets 3 zeros and becomes 16 bytes. Plain itself keeps this padding.
    while (Plain.size() % CipherBlockSize != 0)
        WriteAll(Plain, &Zero, 1);
    if (!Plain.seek(0))
        throw Exception(QStringLiteral("Cannot read the database stream: %1").arg(Plain.errorString()));

    const TDeviceBytes plain(Plain);
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    // The first block chains from zero.
    quint64 previous = 0;
    for (qint64 offset = 0; offset < plain.Size(); offset += ChunkSize) {
        const qint64 count = std::min(ChunkSize, plain.Size() - offset);
        previous = CipherBlocks(plain.Data() + offset, chunk.data(), count, previous);
        WriteAll(Ciphered, chunk.constData(), count);
    }
    // Leaves Plain at its end, after the padding.
    Plain.seek(plain.Size());
}

void TOBISData::DecipherStream(QIODevice& Plain, QIODevice& Ciphered)
{
    // The deciphered bytes, padding included, go into Plain. Plain is then rewound so that
    // CreateFromStream reads it from the start.
    const QByteArray plain = DecipheredContainer(Ciphered);
    WriteAll(Plain, plain.constData(), plain.size());
    Plain.seek(0);
    CreateFromStream(Plain);
}

void TOBISData::SaveToCipheredStream(QIODevice& S)
{
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    SaveToStream(plain);
    CipherStream(plain, S);
}

std::unique_ptr<TOBISData> TOBISData::CreateFromCipheredStream(QIODevice& S, const TCodeSelection* Selection)
{
    // CheckContainer rejects a size that is not whole blocks before anything is read, and it
    // leaves S at its first byte. The device stays ciphered: the reader is told so.
    CheckContainer(S);
    TStreamReader reader(S, TStreamReader::TBytes::Ciphered);
    auto database = std::make_unique<TOBISData>();
    database->ReadFromStream(reader, Selection);
    return database;
}

void TOBISData::DumpStream(QIODevice& S, const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create \"%1\": %2").arg(FileName, file.errorString()));
    // Bytes are written as upper-case hex pairs, each followed by a space, 16 to a line, and lines
    // end with CRLF. The bytes 0A FF give "0A FF \r\n".
    S.seek(0);
    const TDeviceBytes bytes(S);
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    QByteArray dump;
    for (qint64 i = 0; i < bytes.Size(); ++i) {
        const auto byte = static_cast<quint8>(bytes.Data()[i]);
        dump.append(HexDigits[byte >> 4]);
        dump.append(HexDigits[byte & 15]);
        dump.append(' ');
        if (i % 16 == 15)
            dump.append("\r\n");
    }
    // A final partial line gets its own line ending. A dump whose size is an exact multiple of 16
    // already ended with one.
    if (bytes.Size() % 16 != 0)
        dump.append("\r\n");
    // A small dump only stays in the file's buffer until it is flushed.
    if (file.write(dump) != dump.size() || !file.flush())
        throw Exception(QStringLiteral("Cannot write \"%1\": %2").arg(FileName, file.errorString()));
}

// Saves OBISData into memory, enciphers it and deciphers it again, and writes each stage as a dump
// to p.txt, c.txt and d.txt in Folder.
void TOBISData::DebugCiphering(TOBISData& OBISData, const QString& Folder)
{
    const QDir folder(Folder);
    QBuffer plain;
    QBuffer ciphered;
    QBuffer deciphered;
    for (QBuffer* buffer : {&plain, &ciphered, &deciphered})
        buffer->open(QIODevice::ReadWrite);

    OBISData.SaveToStream(plain);
    DumpStream(plain, folder.filePath(QStringLiteral("p.txt")));
    // DumpStream rewound the buffer. CipherStream pads at the current position, so the buffer must
    // be put back at its end first.
    plain.seek(plain.size());
    CipherStream(plain, ciphered);
    DumpStream(ciphered, folder.filePath(QStringLiteral("c.txt")));
    ciphered.seek(0);
    DecipherStream(deciphered, ciphered);
    DumpStream(deciphered, folder.filePath(QStringLiteral("d.txt")));
}
