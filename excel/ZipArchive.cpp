/*
 * Opens a ZIP archive held in memory through libzip and returns the decompressed content of its
 * entries, while limiting how many bytes they may produce. Find turns a name into an entry that
 * carries two limits. One comes from its compressed size; the other also counts what earlier reads
 * produced. Decompress enforces both after every chunk it reads, through CheckLimit, so the size
 * the archive claims is never relied on. Read chooses between a single pass and measuring before
 * reading, and it alone advances FBytesRead, so only entries read in full count towards the total.
 */
#include "excel/ZipArchive.h"

#include "support/Exception.h"

#include <zip.h>

#include <algorithm>

namespace {

// Entries claiming at most this size are read in one pass; see TZipArchive::Read.
constexpr std::int64_t MaxOnePassBytes = std::int64_t {16} << 20;
// The pieces an entry is measured in.
constexpr std::int64_t MeasurePieceBytes = std::int64_t {64} << 10;

// Deleter that closes an opened entry however Decompress is left, thrown exceptions included.
struct TZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The source is created with freep 0, so libzip reads the caller's buffer and does not free it;
// data must outlive the archive.
zip_t* OpenArchive(const std::string& data)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(data.data(), static_cast<zip_uint64_t>(data.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // When zip_open_from_source fails, the source still belongs to the caller and is freed
        // here.
        zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw Exception("the file is not a valid ZIP archive (" + reason + ")");
    }
    zip_error_fini(&error);
    return archive;
}

} // namespace

void TZipArchive::TDiscard::operator()(zip* archive) const
{
    // zip_discard closes the archive without writing anything back, which suits an archive opened
    // read-only.
    zip_discard(archive);
}

// FData is declared before FArchive, so the archive is opened over the buffer in its final place,
// not over the moved-from argument.
TZipArchive::TZipArchive(std::string data, TZipLimits limits)
    : FData(std::move(data))
    , FLimits(limits)
    , FArchive(OpenArchive(FData))
{ }

TZipArchive::~TZipArchive() = default;

bool TZipArchive::Contains(const std::string& name) const
{
    return zip_name_locate(FArchive.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

TZipArchive::TEntry TZipArchive::Find(const std::string& name) const
{
    const zip_int64_t index = zip_name_locate(FArchive.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        throw Exception(name + " is missing");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw Exception(name + " cannot be read (" + zip_strerror(FArchive.get()) + ")");
    // The compressed size is clamped to INT64_MAX / MaxRatio so that multiplying it by MaxRatio
    // cannot overflow; when it is unknown it counts as 0 and the floor applies.
    const std::int64_t compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE)
        ? static_cast<std::int64_t>(std::min<zip_uint64_t>(stat.comp_size, INT64_MAX / FLimits.MaxRatio))
        : 0;

    TEntry entry;
    entry.Name = name;
    entry.Index = static_cast<std::uint64_t>(index);
    // An unknown size counts as 0: Read then decompresses at most 1 byte, and if that byte exists,
    // it falls back to measuring.
    entry.ClaimedSize = (stat.valid & ZIP_STAT_SIZE)
        ? static_cast<std::int64_t>(std::min<zip_uint64_t>(stat.size, INT64_MAX))
        : 0;
    entry.RatioLimit = std::max(FLimits.RatioFloorBytes, compressedSize * FLimits.MaxRatio);
    // Example: 4000 bytes left of the total and a ratio limit of 100000 give a Limit of 4000.
    entry.Limit = std::min(FLimits.MaxTotalBytes - FBytesRead, entry.RatioLimit);
    return entry;
}

void TZipArchive::CheckLimit(const TEntry& entry, std::int64_t produced) const
{
    if (produced <= entry.Limit)
        return;
    // The message names whichever bound was the tighter one; when both are equal, the total is
    // named.
    if (entry.RatioLimit < FLimits.MaxTotalBytes - FBytesRead)
        throw Exception(entry.Name + " decompresses to more than " + std::to_string(FLimits.MaxRatio)
            + " times its compressed size");
    throw Exception(entry.Name + " takes the decompressed size of the workbook beyond "
        + std::to_string(FLimits.MaxTotalBytes) + " bytes");
}

std::int64_t TZipArchive::Decompress(const TEntry& entry, char* target, std::int64_t capacity) const
{
    // Each call opens the entry afresh, so measuring and then reading both start from its first
    // byte.
    const std::unique_ptr<zip_file_t, TZipFileClose> file(zip_fopen_index(FArchive.get(), entry.Index, 0));
    if (!file)
        throw Exception(entry.Name + " cannot be opened (" + zip_strerror(FArchive.get()) + ")");
    // Without a target the content is only measured, a piece at a time.
    std::vector<char> piece(target ? 0 : MeasurePieceBytes);
    std::int64_t produced = 0;
    for (;;) {
        char* at = target ? target + produced : piece.data();
        const std::int64_t room = target ? capacity - produced : static_cast<std::int64_t>(piece.size());
        // Only a full target gets here, since a measuring piece never has zero room; Read relies
        // on this to stop one byte past the claimed size.
        if (room == 0)
            return produced;
        const zip_int64_t count = zip_fread(file.get(), at, static_cast<zip_uint64_t>(room));
        if (count < 0)
            throw Exception(entry.Name + " is damaged (" + zip_file_strerror(file.get()) + ")");
        if (count == 0)
            return produced;
        produced += count;
        // Checked after every chunk, so no more than one chunk past the limit is produced before
        // the exception.
        CheckLimit(entry, produced);
    }
}

std::vector<char> TZipArchive::Read(const std::string& name)
{
    const TEntry entry = Find(name);
    std::vector<char> content;
    // A small entry is read in one pass into a buffer of the size it claims, with one byte
    // more to show whether there is more to come. Any other entry is measured first and then
    // read into a buffer of its size: a buffer that grew as the content came would hold much
    // of it twice.
    if (entry.ClaimedSize <= MaxOnePassBytes) {
        // Example: a claim of 1000 with a Limit of 5000 gives 1001 bytes of room. Producing 1001
        // shows that the claim was too small, while a Limit of 500 gives 501 bytes of room, and
        // the 501st byte throws.
        content.resize(static_cast<size_t>(std::min(entry.ClaimedSize, entry.Limit)) + 1);
        const std::int64_t produced
            = Decompress(entry, content.data(), static_cast<std::int64_t>(content.size()));
        content.resize(static_cast<size_t>(produced));
        // Content shorter than claimed is accepted as it is.
        if (produced <= entry.ClaimedSize) {
            FBytesRead += produced;
            return content;
        }
        // The one-pass buffer is released before measuring, so that it is not held alongside the
        // second buffer.
        content = std::vector<char>();
    }
    const std::int64_t size = Decompress(entry, nullptr, 0);
    content.resize(static_cast<size_t>(size));
    // A second pass that ends short of the measured size shows that the entry does not decompress
    // the same way twice.
    if (Decompress(entry, content.data(), size) != size)
        throw Exception(name + " is damaged (it decompresses to different sizes)");
    // Only a completed read counts towards the total.
    FBytesRead += size;
    return content;
}
