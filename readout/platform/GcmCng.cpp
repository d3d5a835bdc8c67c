#include "readout/Gcm.h"
#include "readout/platform/GcmSizes.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <stdexcept>

// Windows' CNG (bcrypt). Every call that ciphers is given real output buffers, even for no bytes:
// with a null output pointer BCryptDecrypt may only report the size it would write, and Wine's
// CNG then answers success for GCM without checking the tag.

namespace {

// CNG's answer when a GCM tag does not hold (ntstatus.h, which the Windows headers keep apart).
constexpr NTSTATUS AuthTagMismatch = static_cast<NTSTATUS>(0xC000A002UL);

struct TAlgorithmClose
{
    void operator()(BCRYPT_ALG_HANDLE algorithm) const { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
using TAlgorithm = std::unique_ptr<void, TAlgorithmClose>;

struct TKeyDestroy
{
    void operator()(BCRYPT_KEY_HANDLE key) const { BCryptDestroyKey(key); }
};
using TKey = std::unique_ptr<void, TKeyDestroy>;

void Require(NTSTATUS status)
{
    if (!BCRYPT_SUCCESS(status))
        throw std::runtime_error("AES-GCM of the crypto library failed");
}

ULONG Size(std::size_t size)
{
    return static_cast<ULONG>(size);
}

// CNG takes its buffers by non-const pointer, though it only reads the input ones.
PUCHAR Input(TBytes bytes)
{
    return const_cast<PUCHAR>(bytes.data());
}

// An AES key of CNG in the chaining mode given (BCRYPT_CHAIN_MODE_GCM or _ECB); the key is
// destroyed before its algorithm is closed.
struct TAesContext
{
    TAlgorithm Algorithm;
    TKey Key;
};

TAesContext AesWithMode(const TAesKey& key, const wchar_t* mode)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    Require(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_AES_ALGORITHM, nullptr, 0));
    TAesContext context {TAlgorithm(algorithm), TKey()};
    Require(BCryptSetProperty(algorithm, BCRYPT_CHAINING_MODE,
        reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(mode)), Size((std::wcslen(mode) + 1) * sizeof(wchar_t)),
        0));
    BCRYPT_KEY_HANDLE handle = nullptr;
    Require(BCryptGenerateSymmetricKey(
        algorithm, &handle, nullptr, 0, const_cast<PUCHAR>(key.data()), Size(key.size()), 0));
    context.Key.reset(handle);
    return context;
}

BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(
    TBytes iv, TBytes additionalData, PUCHAR tag, std::size_t tagSize)
{
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = Input(iv);
    info.cbNonce = Size(iv.size());
    info.pbAuthData = additionalData.empty() ? nullptr : Input(additionalData);
    info.cbAuthData = Size(additionalData.size());
    info.pbTag = tag;
    info.cbTag = Size(tagSize);
    return info;
}

// A buffer of the size given that always has storage, so that CNG never sees a null output.
std::vector<std::uint8_t> OutputFor(std::size_t size)
{
    std::vector<std::uint8_t> output;
    output.reserve(size == 0 ? 1 : size);
    output.resize(size);
    return output;
}

// GCM's counter mode alone. CNG has no counter mode, so the counter is built here on CNG's
// single-block AES (ECB): the keystream is the encryption of the counter blocks that GCM
// enciphers with, the IV followed by the 32-bit big-endian counter from 2 on (1 is kept for
// the tag), and the plain bytes are the ciphertext xored with it. Only the counter is by hand;
// every AES block is CNG's.
std::vector<std::uint8_t> CounterMode(const TAesKey& key, TBytes iv, TBytes input)
{
    constexpr std::size_t Block = 16;
    const std::size_t blocks = (input.size() + Block - 1) / Block;
    std::vector<std::uint8_t> counters(blocks * Block);
    for (std::size_t index = 0; index < blocks; ++index) {
        std::uint8_t* counter = counters.data() + index * Block;
        std::copy(iv.begin(), iv.end(), counter);
        const auto value = static_cast<std::uint32_t>(index + 2);
        for (int at = 0; at < 4; ++at)
            counter[12 + at] = static_cast<std::uint8_t>(value >> (24 - 8 * at));
    }
    std::vector<std::uint8_t> keystream = OutputFor(counters.size());
    if (!counters.empty()) {
        const TAesContext aes = AesWithMode(key, BCRYPT_CHAIN_MODE_ECB);
        ULONG written = 0;
        Require(BCryptEncrypt(aes.Key.get(), counters.data(), Size(counters.size()), nullptr, nullptr, 0,
            keystream.data(), Size(keystream.size()), &written, 0));
    }
    std::vector<std::uint8_t> output(input.size());
    for (std::size_t at = 0; at < input.size(); ++at)
        output[at] = static_cast<std::uint8_t>(input[at] ^ keystream[at]);
    return output;
}

} // namespace

std::optional<std::vector<std::uint8_t>> GcmDecrypt(
    const TAesKey& key, TBytes iv, TBytes additionalData, TBytes ciphertext, TBytes tag)
{
    RequireGcmIv(iv);
    RequireGcmTag(tag);
    const TAesContext aes = AesWithMode(key, BCRYPT_CHAIN_MODE_GCM);
    std::vector<std::uint8_t> expected(tag.begin(), tag.end());
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info
        = ModeInfo(iv, additionalData, expected.data(), expected.size());
    std::vector<std::uint8_t> plain = OutputFor(ciphertext.size());
    ULONG written = 0;
    const NTSTATUS status = BCryptDecrypt(aes.Key.get(), ciphertext.empty() ? nullptr : Input(ciphertext),
        Size(ciphertext.size()), &info, nullptr, 0, plain.data(), Size(plain.size()), &written, 0);
    if (status == AuthTagMismatch)
        return std::nullopt;
    Require(status);
    return plain;
}

std::vector<std::uint8_t> GcmDecryptUnchecked(const TAesKey& key, TBytes iv, TBytes ciphertext)
{
    RequireGcmIv(iv);
    return CounterMode(key, iv, ciphertext);
}

TGcmSealed GcmEncrypt(const TAesKey& key, TBytes iv, TBytes additionalData, TBytes plain)
{
    RequireGcmIv(iv);
    const TAesContext aes = AesWithMode(key, BCRYPT_CHAIN_MODE_GCM);
    TGcmSealed sealed {OutputFor(plain.size()), std::vector<std::uint8_t>(16)};
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info
        = ModeInfo(iv, additionalData, sealed.Tag.data(), sealed.Tag.size());
    ULONG written = 0;
    Require(BCryptEncrypt(aes.Key.get(), plain.empty() ? nullptr : Input(plain), Size(plain.size()), &info,
        nullptr, 0, sealed.Ciphertext.data(), Size(sealed.Ciphertext.size()), &written, 0));
    return sealed;
}

void EraseKey(TAesKey& key)
{
    SecureZeroMemory(key.data(), key.size());
}
