#include "support/platform/Files.h"

#include "support/Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Raise(const char* what, const std::string& fileName, int error)
{
    throw Exception(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

// The permissions of the file it replaces, or those the process gives a new file.
mode_t NewFileMode(const std::string& fileName)
{
    struct stat existing;
    if (::stat(fileName.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes all bytes, going on after interruptions and partial writes; false with errno set when
// some could not be written.
bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

void ReplaceFileWhole(const std::string& fileName, std::string_view bytes)
{
    std::string temporary = fileName + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        Raise("Cannot create", fileName, errno);
    int error = 0;
    if (::fchmod(descriptor, NewFileMode(fileName)) != 0 || !WriteAll(descriptor, bytes)
        || ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), fileName.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        Raise("Cannot write", fileName, error);
    }
}
