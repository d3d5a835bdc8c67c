// The readers of binary readouts over arbitrary bytes, every format at once as a binary capture
// is read, with and without the keys of ciphered DLMS pushes: the first byte chooses no keys, an
// encryption key, or both keys. Fed whole and in pieces they give the same entries; every entry
// lies inside the input; no entry ever says a key.
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReadoutChecks.h"
#include "notation/AsciiText.h"
#include "readout/ByteText.h"
#include "readout/ReadoutReader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr TAesKey EncryptionKey {
    0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
constexpr TAesKey AuthenticationKey {
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

TReadoutOptions OptionsFor(std::uint8_t choice)
{
    TReadoutOptions options;
    if (choice % 3 == 0)
        return options;
    auto keys = std::make_shared<TDlmsKeyTable>();
    keys->AddForAnyMeter(
        {EncryptionKey, choice % 3 == 2 ? std::optional<TAesKey>(AuthenticationKey) : std::nullopt});
    options.Keys = std::move(keys);
    return options;
}

// The hexadecimal digits of a text, upper case: how a key may be written out, blanks or not.
std::string HexDigitsOf(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (IsHexDigit(c))
            digits += "0123456789ABCDEF"[HexDigitValue(c)];
    }
    return digits;
}

std::string KeyDigits(const TAesKey& key)
{
    return HexDigitsOf(HexOctets(key));
}

std::vector<TReadoutEntry> Read(TBytes input, std::size_t pieceSize, const TReadoutOptions& options)
{
    return ScanInPieces(BinaryFormats(options), input, pieceSize);
}

bool SaysAKey(std::string_view text)
{
    static const std::string encryption = KeyDigits(EncryptionKey);
    static const std::string authentication = KeyDigits(AuthenticationKey);
    const std::string digits = HexDigitsOf(text);
    return digits.find(encryption) != std::string::npos || digits.find(authentication) != std::string::npos;
}

// Whether the input itself holds a key, as bytes or as text: then an entry may rightly show it.
bool HoldsAKey(TBytes input)
{
    const auto holds = [input](const TAesKey& key) {
        return std::search(input.begin(), input.end(), key.begin(), key.end()) != input.end();
    };
    return holds(EncryptionKey) || holds(AuthenticationKey)
        || SaysAKey(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
}

void CheckNoKeySaid(const std::vector<TReadoutEntry>& entries)
{
    for (const TReadoutEntry& entry : entries) {
        bool says = SaysAKey(entry.Text) || SaysAKey(entry.Raw);
        for (const std::string& note : entry.Notes)
            says = says || SaysAKey(note);
        for (const TEntryValue& value : entry.Values)
            says = says || SaysAKey(value.Value);
        for (const TProblem& problem : entry.Problems)
            says = says || SaysAKey(problem.Message);
        FuzzRequire(!says, "no entry says a key", QString::fromStdString(entry.Text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    const TReadoutOptions options = OptionsFor(data[0]);
    const TBytes input(data + 1, size - 1);
    const std::vector<TReadoutEntry> whole = Read(input, std::max<std::size_t>(input.size(), 1), options);
    CheckEntries(whole, input.size());
    if (!HoldsAKey(input))
        CheckNoKeySaid(whole);
    FuzzRequire(SameEntries(whole, Read(input, PieceSize(input), options)),
        "the entries do not depend on how the input arrives");
    return 0;
}
