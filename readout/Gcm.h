#pragma once

#include "readout/DlmsKeys.h"
#include "readout/Entry.h"

#include <optional>
#include <vector>

// AES-128-GCM, as DLMS security suites 0 and 1 use it, by OpenSSL's libcrypto. Raises
// std::runtime_error when the library fails (no memory).

// Deciphers and checks the tag, which may be shortened (DLMS sends 12 of its 16 bytes); nothing
// when the tag does not hold. With no ciphertext it checks the tag over the additional data alone.
std::optional<std::vector<std::uint8_t>> GcmDecrypt(
    const TAesKey& key, TBytes iv, TBytes additionalData, TBytes ciphertext, TBytes tag);

// Deciphers without a tag to check: GCM's counter mode alone, for APDUs ciphered without
// authentication. Whether the key was right shows only in the plain bytes.
std::vector<std::uint8_t> GcmDecryptUnchecked(const TAesKey& key, TBytes iv, TBytes ciphertext);
