#pragma once

#include "readout/AxdrData.h"
#include "readout/DlmsKeys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Ciphered APDUs, general-glo-ciphering (tag DB, global keys) and general-ded-ciphering (DC,
// dedicated keys): the tag, the system title (its length 08 and 8 bytes: the maker's three
// letters and a serial number), the length of the rest, the security control byte, the frame
// counter (4 bytes) and the ciphertext, followed by a tag of 12 bytes when it is authenticated.
//
// The security control byte: bits 0-3 the security suite, bit 4 authenticated, bit 5 encrypted,
// bit 6 the broadcast key, bit 7 compressed. AES-128-GCM with the IV system title and frame
// counter and the encryption key; when authenticated the additional data is the security control
// byte and the authentication key (followed by the APDU itself when it is authenticated only).
struct TCipheredApdu
{
    std::uint8_t Tag = 0;
    TSystemTitle SystemTitle {};
    std::uint8_t SecurityControl = 0;
    std::uint32_t FrameCounter = 0;
    std::size_t ContentOffset = 0; // of the ciphertext in the APDU
    std::size_t ContentSize = 0;
    std::size_t Size = 0; // the whole APDU

    bool Authenticated() const { return (SecurityControl & 0x10) != 0; }
    bool Encrypted() const { return (SecurityControl & 0x20) != 0; }
    bool Compressed() const { return (SecurityControl & 0x80) != 0; }
};

// Whether the byte is the tag of a ciphered APDU.
bool IsCipheredApduTag(std::uint8_t tag);

// The header of the ciphered APDU that begins the bytes. Raises EDlmsDamage.
TCipheredApdu ReadCipheredApdu(TBytes apdu);

// What the header says, a line each: system title and maker, security, frame counter, sizes.
std::vector<std::string> CipheredApduNotes(const TCipheredApdu& header);

// The content of a ciphered APDU with the keys given: the plain bytes, or why there are none.
struct TDeciphering
{
    std::optional<std::vector<std::uint8_t>> Plain;
    bool TagHolds = false; // the authentication tag was checked and holds
    std::vector<std::string> Notes; // whether the tag was checked
    std::optional<std::string> KeyProblem; // a key needed, or keys that do not fit
};

// How the key problem of a ciphered APDU for which no key was given begins; a problem of keys
// that do not fit begins otherwise.
inline constexpr std::string_view KeyNeededProblem = "key needed";

// keys is null when the user has none for this meter. Content that is only authenticated is
// plain already; its tag is checked when the authentication key is there.
TDeciphering Decipher(const TCipheredApdu& header, TBytes apdu, const TDlmsKeys* keys);
