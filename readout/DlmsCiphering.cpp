/*
 * Reads the header of general-glo-ciphering and general-ded-ciphering APDUs and deciphers their
 * content with AES-GCM. ReadCipheredApdu yields a TCipheredApdu with the system title, security
 * control, frame counter and the place and size of the content. CipheredApduNotes describes that
 * header, and Decipher takes it with the same APDU bytes and the keys for its system title.
 * Decipher returns either the plain content or a key problem, and sets TagHolds only when the
 * authentication tag was checked and held.
 */
#include "readout/DlmsCiphering.h"

#include "readout/BigEndian.h"
#include "readout/ByteText.h"
#include "readout/Gcm.h"

#include <algorithm>

namespace {

constexpr std::uint8_t GlobalCiphering = 0xDB;
constexpr std::uint8_t DedicatedCiphering = 0xDC;
constexpr std::size_t SystemTitleSize = 8;
constexpr std::size_t FrameCounterSize = 4;
constexpr std::size_t TagSize = 12;
constexpr std::uint8_t SuiteBits = 0x0F;
constexpr std::uint8_t BroadcastKey = 0x40;

// Used to show the first three system title bytes as a maker code when all of them are capital
// letters.
bool IsCapitalLetter(std::uint8_t byte)
{
    return byte >= 'A' && byte <= 'Z';
}

std::string SecurityText(const TCipheredApdu& header)
{
    std::string text = "security control " + HexDigits(header.SecurityControl, 2) + ": ";
    if (header.Authenticated() && header.Encrypted())
        text += "authenticated and encrypted";
    else if (header.Encrypted())
        text += "encrypted";
    else if (header.Authenticated())
        text += "authenticated";
    else
        text += "neither authenticated nor encrypted";
    // The low four bits give the security suite number.
    text += ", security suite " + std::to_string(header.SecurityControl & SuiteBits);
    if ((header.SecurityControl & BroadcastKey) != 0)
        text += ", broadcast key";
    if (header.Compressed())
        text += ", compressed";
    return text;
}

// Builds the 12-byte GCM initialisation vector: the 8-byte system title, then the frame counter
// big-endian, so counter 0x102 adds 00 00 01 02.
std::vector<std::uint8_t> InitialisationVector(const TCipheredApdu& header)
{
    std::vector<std::uint8_t> iv(header.SystemTitle.begin(), header.SystemTitle.end());
    for (int shift = 24; shift >= 0; shift -= 8)
        iv.push_back(static_cast<std::uint8_t>(header.FrameCounter >> shift));
    return iv;
}

// The security control byte and the authentication key, then what else is authenticated.
std::vector<std::uint8_t> AdditionalData(const TCipheredApdu& header, const TAesKey& key, TBytes more)
{
    // Decipher passes the plain content as more only when the APDU is authenticated but not
    // encrypted.
    std::vector<std::uint8_t> data {header.SecurityControl};
    data.insert(data.end(), key.begin(), key.end());
    data.insert(data.end(), more.begin(), more.end());
    return data;
}

constexpr const char* TagFails = "the authentication tag does not hold: the keys do not fit this meter, or "
                                 "the frame is damaged; its content is not shown";

} // namespace

bool IsCipheredApduTag(std::uint8_t tag)
{
    return tag == GlobalCiphering || tag == DedicatedCiphering;
}

TCipheredApdu ReadCipheredApdu(TBytes apdu)
{
    TCipheredApdu header;
    header.Tag = apdu[0];
    std::size_t at = 1;
    // The length byte of the system title must be 8. An APDU ending right after its tag is left to
    // the truncation check below.
    if (at < apdu.size() && apdu[at] != SystemTitleSize)
        throw EDlmsDamage {TProblemKind::Form, at,
            "a system title of " + std::to_string(apdu[at]) + " bytes where it has 8"};
    ++at;
    if (apdu.size() < at + SystemTitleSize)
        throw EDlmsDamage {TProblemKind::Truncated, apdu.size(), "the APDU ends inside its system title"};
    std::copy_n(apdu.begin() + static_cast<std::ptrdiff_t>(at), SystemTitleSize, header.SystemTitle.begin());
    at += SystemTitleSize;
    const std::size_t lengthAt = at;
    // ReadAxdrLength moves at past the length bytes.
    const std::size_t length = ReadAxdrLength(apdu, at);
    if (length < 1 + FrameCounterSize)
        throw EDlmsDamage {TProblemKind::Length, lengthAt,
            "a length of " + std::to_string(length) + ", too short for security control and frame counter"};
    // Size runs from the tag to the end of the declared content, leaving any later bytes for the
    // caller to report.
    header.Size = at + length;
    // The security control is read before truncation is checked, taking 0 when it is missing, only
    // to choose the tag size; the truncation check below then throws.
    header.SecurityControl = apdu.size() > at ? apdu[at] : 0;
    const std::size_t tagSize = header.Authenticated() ? TagSize : 0;
    if (length < 1 + FrameCounterSize + tagSize)
        throw EDlmsDamage {TProblemKind::Length, lengthAt,
            "a length of " + std::to_string(length) + ", too short for its frame counter and tag"};
    // For example, a length of 32 with 10 bytes present gives "the APDU ends after 10 of the 32
    // bytes its length gives".
    if (apdu.size() < header.Size)
        throw EDlmsDamage {TProblemKind::Truncated, apdu.size(),
            "the APDU ends after " + std::to_string(apdu.size() - at) + " of the " + std::to_string(length)
                + " bytes its length gives"};
    ++at;
    header.FrameCounter = static_cast<std::uint32_t>(BigEndian(apdu.subspan(at, FrameCounterSize)));
    header.ContentOffset = at + FrameCounterSize;
    // The content lies between the frame counter and the tag: an authenticated length of 40 leaves
    // 40 - 1 - 4 - 12 = 23 bytes.
    header.ContentSize = header.Size - header.ContentOffset - tagSize;
    return header;
}

std::vector<std::string> CipheredApduNotes(const TCipheredApdu& header)
{
    std::string title = "system title " + HexOctets(header.SystemTitle);
    if (std::all_of(header.SystemTitle.begin(), header.SystemTitle.begin() + 3, IsCapitalLetter))
        title += " (maker " + std::string(header.SystemTitle.begin(), header.SystemTitle.begin() + 3) + ")";
    return {title, SecurityText(header),
        "frame counter " + HexDigits(header.FrameCounter, 8) + " (" + std::to_string(header.FrameCounter)
            + ")",
        std::to_string(header.ContentSize) + " bytes of content"
            + (header.Authenticated() ? ", authentication tag of 12 bytes" : "")};
}

TDeciphering Decipher(const TCipheredApdu& header, TBytes apdu, const TDlmsKeys* keys)
{
    TDeciphering result;
    const TBytes content = apdu.subspan(header.ContentOffset, header.ContentSize);
    // With neither authentication nor encryption, the content is copied as it is and no key is
    // needed.
    if (!header.Authenticated() && !header.Encrypted()) {
        result.Plain.emplace(content.begin(), content.end());
        return result;
    }
    // Secured content with no keys gives a key problem that names the system title.
    if (!keys) {
        result.KeyProblem = std::string(KeyNeededProblem) + ": no key was given for system title "
            + HexOctets(header.SystemTitle);
        return result;
    }
    const std::vector<std::uint8_t> iv = InitialisationVector(header);
    // The tag is the 12 bytes after the content, or empty when the APDU is not authenticated.
    const TBytes tag
        = apdu.subspan(header.ContentOffset + header.ContentSize, header.Authenticated() ? TagSize : 0);
    // With an authentication key, GCM checks the tag. Encrypted content goes in as ciphertext;
    // content that is only authenticated goes into the additional data, with empty ciphertext, so
    // GCM serves only to check the tag.
    if (header.Authenticated() && keys->Authentication) {
        const std::vector<std::uint8_t> additional
            = AdditionalData(header, *keys->Authentication, header.Encrypted() ? TBytes {} : content);
        result.Plain
            = GcmDecrypt(keys->Encryption, iv, additional, header.Encrypted() ? content : TBytes {}, tag);
        // A tag that fails leaves no plain content, only the problem.
        if (!result.Plain) {
            result.KeyProblem = TagFails;
            return result;
        }
        result.TagHolds = true;
        result.Notes.push_back("the authentication tag holds");
        // When the content is only authenticated, the plain result is the content itself, since
        // the GCM call was given no ciphertext.
        if (!header.Encrypted())
            result.Plain.emplace(content.begin(), content.end());
        return result;
    }
    // Without an authentication key the tag goes unchecked, and ReadCiphered then relies on
    // whether the plain content reads.
    if (header.Authenticated())
        result.Notes.push_back("the authentication tag is not checked: no authentication key was given");
    result.Plain = header.Encrypted() ? GcmDecryptUnchecked(keys->Encryption, iv, content)
                                      : std::vector<std::uint8_t>(content.begin(), content.end());
    return result;
}
