/*
 * Runs AES-128-GCM through OpenSSL's EVP interface. Started builds a context in four steps: the
 * cipher, then the IV length, then the key and IV, then the additional data. Ciphered pushes the
 * bytes through in one update. Decryption sets the expected tag only after the update, and the
 * final call checks it. Encryption calls final first and reads the 16-byte tag after that. The
 * unchecked decryption uses the same context with no additional data and never calls final, so its
 * output is not authenticated.
 */
#include "readout/Gcm.h"
#include "readout/platform/GcmSizes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

struct TContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using TContext = std::unique_ptr<EVP_CIPHER_CTX, TContextFree>;

void Require(int result)
{
    if (result != 1)
        throw std::runtime_error("AES-GCM of the crypto library failed");
}

int Size(TBytes bytes)
{
    return static_cast<int>(bytes.size());
}

enum class TDirection { Encrypt, Decrypt };

// A context ready to cipher one way with the key and IV, the additional data given to it.
TContext Started(TDirection direction, const TAesKey& key, TBytes iv, TBytes additionalData)
{
    TContext context(EVP_CIPHER_CTX_new());
    if (!context)
        throw std::runtime_error("AES-GCM of the crypto library failed");
    const int encrypt = direction == TDirection::Encrypt ? 1 : 0;
    // The key and IV are given only after the IV length is set, because OpenSSL needs the length
    // before it takes the IV.
    Require(EVP_CipherInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr, encrypt));
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, Size(iv), nullptr));
    Require(EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), iv.data(), encrypt));
    int written = 0;
    // The additional data is fed with a null output, which tells GCM it is authenticated only.
    if (!additionalData.empty())
        Require(
            EVP_CipherUpdate(context.get(), nullptr, &written, additionalData.data(), Size(additionalData)));
    return context;
}

std::vector<std::uint8_t> Ciphered(EVP_CIPHER_CTX* context, TBytes input)
{
    std::vector<std::uint8_t> output(input.size());
    int written = 0;
    // Empty input skips the update, so no null data pointer reaches OpenSSL, and the output stays
    // empty.
    if (!input.empty())
        Require(EVP_CipherUpdate(context, output.data(), &written, input.data(), Size(input)));
    return output;
}

} // namespace

std::optional<std::vector<std::uint8_t>> GcmDecrypt(
    const TAesKey& key, TBytes iv, TBytes additionalData, TBytes ciphertext, TBytes tag)
{
    RequireGcmIv(iv);
    RequireGcmTag(tag);
    const TContext context = Started(TDirection::Decrypt, key, iv, additionalData);
    std::vector<std::uint8_t> plain = Ciphered(context.get(), ciphertext);
    std::vector<std::uint8_t> expected(tag.begin(), tag.end());
    // The tag is copied because the control call takes a non-const pointer, and it must be set
    // before the final call.
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, Size(tag), expected.data()));
    int written = 0;
    std::uint8_t end[16];
    // Only a failed final call returns no plain text. GCM writes no bytes here, so the end buffer
    // is spare room.
    if (EVP_CipherFinal_ex(context.get(), end, &written) != 1)
        return std::nullopt;
    return plain;
}

std::vector<std::uint8_t> GcmDecryptUnchecked(const TAesKey& key, TBytes iv, TBytes ciphertext)
{
    RequireGcmIv(iv);
    return Ciphered(Started(TDirection::Decrypt, key, iv, {}).get(), ciphertext);
}

TGcmSealed GcmEncrypt(const TAesKey& key, TBytes iv, TBytes additionalData, TBytes plain)
{
    RequireGcmIv(iv);
    const TContext context = Started(TDirection::Encrypt, key, iv, additionalData);
    TGcmSealed sealed {Ciphered(context.get(), plain), std::vector<std::uint8_t>(16)};
    int written = 0;
    std::uint8_t end[16];
    Require(EVP_CipherFinal_ex(context.get(), end, &written));
    // The tag exists only after the final call.
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, 16, sealed.Tag.data()));
    return sealed;
}

void EraseKey(TAesKey& key)
{
    // OPENSSL_cleanse zeroes the key in a way the compiler does not drop as a dead store.
    OPENSSL_cleanse(key.data(), key.size());
}
