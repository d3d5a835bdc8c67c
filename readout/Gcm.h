#pragma once

#include "readout/DlmsKeys.h"
#include "readout/Entry.h"

#include <optional>
#include <vector>

// AES-128-GCM, as DLMS security suites 0 and 1 use it, by the platform's own crypto library:
// OpenSSL's libcrypto on POSIX systems (readout/platform/GcmOpenSsl.cpp), CNG on Windows
// (readout/platform/GcmCng.cpp). Nothing else in the readers asks which platform they run on.
// Raises std::runtime_error when the library fails (no memory) and std::invalid_argument for an
// IV of another length than GCM's 12 bytes or a tag to check of fewer than 12 or more than 16.

// Deciphers and checks the tag, which may be shortened (DLMS sends 12 of its 16 bytes); nothing
// when the tag does not hold. With no ciphertext it checks the tag over the additional data alone.
std::optional<std::vector<std::uint8_t>> GcmDecrypt(
    const TAesKey& key, TBytes iv, TBytes additionalData, TBytes ciphertext, TBytes tag);

// Deciphers without a tag to check: GCM's counter mode alone, for APDUs ciphered without
// authentication. Whether the key was right shows only in the plain bytes.
std::vector<std::uint8_t> GcmDecryptUnchecked(const TAesKey& key, TBytes iv, TBytes ciphertext);

struct TGcmSealed
{
    std::vector<std::uint8_t> Ciphertext;
    std::vector<std::uint8_t> Tag; // the full 16 bytes
};

// Enciphers and computes the tag: what the writers of test frames cipher their APDUs with.
TGcmSealed GcmEncrypt(const TAesKey& key, TBytes iv, TBytes additionalData, TBytes plain);

// Overwrites a key in memory in a way the compiler cannot leave out.
void EraseKey(TAesKey& key);
