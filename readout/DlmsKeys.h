#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

// The keys a grid operator gives the user of a meter for the data its customer port pushes, by
// the system title each meter sends. They are only ever used to decipher: nothing prints them,
// and the table erases them from memory when it is destroyed.

using TAesKey = std::array<std::uint8_t, 16>;
using TSystemTitle = std::array<std::uint8_t, 8>;

struct TDlmsKeys
{
    TAesKey Encryption {}; // the global unicast encryption key
    std::optional<TAesKey> Authentication; // the authentication key, when the user has it
};

// Keys for named meters and, optionally, keys for any other meter.
class TDlmsKeyTable
{
public:
    TDlmsKeyTable() = default;
    TDlmsKeyTable(const TDlmsKeyTable&) = delete;
    TDlmsKeyTable& operator=(const TDlmsKeyTable&) = delete;
    ~TDlmsKeyTable();

    void Add(const TSystemTitle& title, const TDlmsKeys& keys);
    void AddForAnyMeter(const TDlmsKeys& keys);
    // The keys of the meter of that system title, else the keys for any meter; null when none.
    const TDlmsKeys* Find(const TSystemTitle& title) const;

private:
    std::map<TSystemTitle, TDlmsKeys> FByTitle;
    std::optional<TDlmsKeys> FForAnyMeter;
};
