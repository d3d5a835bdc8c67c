#include "cli/InputChunks.h"

#include "cli/Source.h"
#include "support/Exception.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int ChunkSize = 64 * 1024;

// One read of the descriptor, as the system gives it: what a pipe or a port has ready, or up to
// the size from a file.
long ReadSome(int descriptor, char* buffer, int size)
{
#ifdef _WIN32
    return _read(descriptor, buffer, static_cast<unsigned>(size));
#else
    long read = 0;
    do {
        read = ::read(descriptor, buffer, static_cast<std::size_t>(size));
    } while (read < 0 && errno == EINTR);
    return read;
#endif
}

} // namespace

TInputChunks::TInputChunks(const QString& name)
    : FName(name)
{
    if (name == StandardInputArgument) {
        if (!FFile.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw Exception(QStringLiteral("Cannot read the standard input: %1").arg(FFile.errorString()));
    } else {
        FFile.setFileName(name);
        OpenForReading(FFile);
    }
}

QByteArray TInputChunks::Next()
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    const long read = ReadSome(FFile.handle(), chunk.data(), ChunkSize);
    if (read < 0)
        throw Exception(QStringLiteral("Cannot read \"%1\": %2")
                            .arg(FName, QString::fromLocal8Bit(std::strerror(errno))));
    chunk.truncate(read);
    return chunk;
}
