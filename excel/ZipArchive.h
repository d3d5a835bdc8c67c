#pragma once

#include "excel/Limits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

// A ZIP archive held in memory, read entry by entry. All entries read count towards one
// total decompressed size, and an entry may not decompress far beyond its compressed size.
// Both are checked against the bytes really produced, not the sizes the archive claims.
// Failures are Exceptions carrying just the problem.
class TZipArchive
{
public:
    explicit TZipArchive(std::string data, TZipLimits limits = {});
    ~TZipArchive();
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    // Entry names are compared without regard to letter case, as part names of a package are.
    bool Contains(const std::string& name) const;
    // The decompressed content of an entry.
    std::vector<char> Read(const std::string& name);

private:
    struct TDiscard
    {
        void operator()(zip* archive) const;
    };
    struct TEntry
    {
        std::string Name;
        std::uint64_t Index = 0;
        std::int64_t ClaimedSize = 0; // by the archive, untrusted
        std::int64_t RatioLimit = 0; // the most it may decompress to by its compressed size
        std::int64_t Limit = 0; // the most it may decompress to, the total included
    };

    TEntry Find(const std::string& name) const;
    // Raises the error of an entry that has decompressed to more than its limit.
    void CheckLimit(const TEntry& entry, std::int64_t produced) const;
    // Decompresses the entry into target until capacity bytes are there or the entry ends,
    // or only counts its bytes when target is null; returns the bytes produced.
    std::int64_t Decompress(const TEntry& entry, char* target, std::int64_t capacity) const;

    std::string FData; // the archive reads from this buffer
    TZipLimits FLimits;
    std::unique_ptr<zip, TDiscard> FArchive;
    std::int64_t FBytesRead = 0;
};
