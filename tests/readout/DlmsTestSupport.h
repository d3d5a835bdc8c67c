#pragma once

// What the tests of DLMS pushes share: a notification as meters of the first layout send it, the
// keys of a test meter, and the entries to compare.

#include "DlmsWriter.h"
#include "tests/readout/ReadoutTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace dlms {

constexpr int W = 27, Wh = 30, A = 33, V = 35;

inline const TTitle MeterTitle {'K', 'E', 'S', 0x00, 0x12, 0x34, 0x56, 0x78};
inline const TKey EncryptionKey {
    0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
inline const TKey AuthenticationKey {
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

// {code, value, {scaler, unit}} structures, and the clock as {code, value}.
inline TBytes CodedBody()
{
    return Array({Structure({Code({0, 0, 1, 0, 0, 255}), Octets(DateTimeBytes(2026, 12, 13, 7, 59, 40))}),
        Structure({Code({1, 0, 1, 7, 0, 255}), DoubleLongUnsigned(1122), ScalerUnit(0, W)}),
        Structure({Code({1, 0, 32, 7, 0, 255}), LongUnsigned(2307), ScalerUnit(-1, V)}),
        Structure({Code({1, 0, 1, 8, 0, 255}), DoubleLongUnsigned(10049926), ScalerUnit(0, Wh)})});
}

// A body of count energy registers 1-0:1.8.E (E = 0, 1, ...), each holding E, a big frame's worth.
inline TBytes EnergyRegisters(std::uint8_t count, std::int8_t scaler = 0)
{
    std::vector<TBytes> values;
    for (std::uint8_t rate = 0; rate < count; ++rate)
        values.push_back(
            Structure({Code({1, 0, 1, 8, rate, 255}), DoubleLongUnsigned(rate), ScalerUnit(scaler, Wh)}));
    return Array(values);
}

inline const std::vector<std::string> CodedValues {"0-0:1.0.0*255 = 2026-12-13 07:59:40",
    "1-0:1.7.0*255 = 1122 W", "1-0:32.7.0*255 = 230.7 V", "1-0:1.8.0*255 = 10049926 Wh"};

inline TBytes CodedNotification()
{
    return Notification(CodedBody());
}

inline std::shared_ptr<const TDlmsKeyTable> MeterKeys(bool withAuthentication = true)
{
    auto keys = std::make_shared<TDlmsKeyTable>();
    keys->Add(MeterTitle,
        {EncryptionKey, withAuthentication ? std::optional<TAesKey>(AuthenticationKey) : std::nullopt});
    return keys;
}

inline std::vector<TReadoutEntry> Read(
    const TBytes& input, std::shared_ptr<const TDlmsKeyTable> keys = nullptr, std::size_t pieceSize = 0)
{
    return ReadEntries(::TBytes(input), pieceSize, TReadoutOptions {{}, std::move(keys)});
}

// The texts of the entries of one depth: 0 frames, 1 APDUs, 2 values.
inline std::vector<std::string> Texts(const std::vector<TReadoutEntry>& entries, int depth)
{
    std::vector<std::string> texts;
    for (const TReadoutEntry& entry : entries) {
        if (entry.Line == 0 && entry.Depth == depth)
            texts.push_back(entry.Text);
    }
    return texts;
}

inline std::vector<std::string> ValueTexts(const std::vector<TReadoutEntry>& entries)
{
    return Texts(entries, 2);
}

// Every note of the entries of one depth, in order.
inline std::vector<std::string> Notes(const std::vector<TReadoutEntry>& entries, int depth)
{
    std::vector<std::string> notes;
    for (const TReadoutEntry& entry : entries) {
        if (entry.Line == 0 && entry.Depth == depth)
            notes.insert(notes.end(), entry.Notes.begin(), entry.Notes.end());
    }
    return notes;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace dlms
