/*
 * Reads a whole workbook file into memory within a byte limit and chooses the reader by the file's
 * first bytes. ReadWorkbookFile checks the path and refuses a regular file whose size already
 * exceeds the limit. It then reads through ReadAtMost and checks the length again, because the
 * size may be unknown or may have grown. OpenWorkbook passes the bytes to the .xlsx or the .xls
 * reader according to the signature.
 */
#include "excel/Workbook.h"

#include "excel/WorkbookError.h"
#include "excel/XlsWorkbook.h"
#include "excel/XlsxWorkbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view ZipSignature("PK\x03\x04", 4);
constexpr std::string_view Ole2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::int64_t ReadPieceBytes = std::int64_t {64} << 10;

struct TFileClose
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileClose>;

// At most maxBytes + 1 bytes of the file, read in pieces: a file whose size is not known
// beforehand (a device or a pipe) is not read beyond the limit either. A file of the size it
// had when opened fills the room set aside for it, and no more.
std::string ReadAtMost(std::FILE* file, std::int64_t size, std::int64_t maxBytes)
{
    std::string content;
    content.reserve(static_cast<size_t>(std::min(size, maxBytes) + 1));
    std::vector<char> piece(static_cast<size_t>(ReadPieceBytes));
    // Example with maxBytes 100: the first fread asks for min(65536, 101) = 101 bytes. A 50-byte
    // file stops when fread returns 0 at its end. A file of 101 bytes or more stops with 101 bytes
    // held, which the caller reports as too large.
    while (static_cast<std::int64_t>(content.size()) <= maxBytes) {
        const auto want = static_cast<size_t>(
            std::min(ReadPieceBytes, maxBytes + 1 - static_cast<std::int64_t>(content.size())));
        const size_t got = std::fread(piece.data(), 1, want, file);
        if (got == 0)
            break;
        content.append(piece.data(), got);
    }
    return content;
}

std::string ReadWorkbookFile(const std::string& fileName, std::int64_t maxBytes)
{
    namespace fs = std::filesystem;
    const fs::path path(std::u8string(fileName.begin(), fileName.end()));
    std::error_code error;
    // Because an error code is passed, a path that cannot be examined does not throw; its status
    // fails exists() and it is reported as not existing.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        throw WorkbookError(fileName, "the file does not exist");
    if (fs::is_directory(status))
        throw WorkbookError(fileName, "the file cannot be opened (file to open is a directory)");
    const TFile file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        throw WorkbookError(
            fileName, "the file cannot be opened (" + std::string(std::strerror(errno)) + ")");
    const auto tooLarge = [&] {
        return WorkbookError(fileName, "the file is larger than " + std::to_string(maxBytes) + " bytes");
    };
    // Only a regular file has a size known beforehand. Any other file counts as 0, so only the
    // limit inside ReadAtMost bounds its reading.
    const std::int64_t size
        = fs::is_regular_file(status) ? static_cast<std::int64_t>(fs::file_size(path, error)) : 0;
    if (size > maxBytes)
        throw tooLarge();
    std::string content = ReadAtMost(file.get(), size, maxBytes);
    if (std::ferror(file.get()))
        throw WorkbookError(fileName, "the file cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (static_cast<std::int64_t>(content.size())
        > maxBytes) // it grew while being read, or its size was not known
        throw tooLarge();
    if (content.empty())
        throw WorkbookError(fileName, "the file is empty");
    return content;
}

} // namespace

std::unique_ptr<TWorkbook> OpenWorkbook(const std::string& fileName, const TWorkbookLimits& limits)
{
    std::string content = ReadWorkbookFile(fileName, limits.MaxFileBytes);
    // The .xls reader receives a reference to this local string, which lives only until this
    // function returns, so that reader must not keep it beyond its constructor.
    if (content.starts_with(ZipSignature))
        return std::make_unique<TXlsxWorkbook>(fileName, std::move(content), limits);
    if (content.starts_with(Ole2Signature))
        return std::make_unique<TXlsWorkbook>(fileName, content, limits);
    throw WorkbookError(fileName, "the file is neither an .xlsx nor an .xls workbook");
}
