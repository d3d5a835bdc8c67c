/*
 * Deciphers AES-128-GCM through OpenSSL's EVP interface. Decryption builds a context from the
 * cipher, the IV length, the key and the IV, and feeds it the additional data; Deciphered then
 * runs the ciphertext through it. GcmDecrypt sets the expected tag and lets the final step check
 * it, while GcmDecryptUnchecked stops after the counter-mode output.
 */
#include "readout/Gcm.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

struct TContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using TContext = std::unique_ptr<EVP_CIPHER_CTX, TContextFree>;

// Every EVP call used here reports success as 1; anything else becomes std::runtime_error.
void Require(int result)
{
    if (result != 1)
        throw std::runtime_error("AES-GCM of the crypto library failed");
}

int Size(TBytes bytes)
{
    return static_cast<int>(bytes.size());
}

// A context ready to decipher with the key and IV, the additional data given to it.
TContext Decryption(const TAesKey& key, TBytes iv, TBytes additionalData)
{
    TContext context(EVP_CIPHER_CTX_new());
    if (!context)
        throw std::runtime_error("AES-GCM of the crypto library failed");
    // The IV length must be set after the cipher is chosen and before the key and IV go in, which
    // is why initialization takes two calls.
    Require(EVP_DecryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr));
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, Size(iv), nullptr));
    Require(EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), iv.data()));
    int written = 0;
    // Additional data goes in with no output buffer, so it enters only the tag.
    if (!additionalData.empty())
        Require(
            EVP_DecryptUpdate(context.get(), nullptr, &written, additionalData.data(), Size(additionalData)));
    return context;
}

std::vector<std::uint8_t> Deciphered(EVP_CIPHER_CTX* context, TBytes ciphertext)
{
    // GCM yields exactly as many plain bytes as cipher bytes, so the buffer is sized once.
    std::vector<std::uint8_t> plain(ciphertext.size());
    int written = 0;
    if (!ciphertext.empty())
        Require(EVP_DecryptUpdate(context, plain.data(), &written, ciphertext.data(), Size(ciphertext)));
    return plain;
}

} // namespace

std::optional<std::vector<std::uint8_t>> GcmDecrypt(
    const TAesKey& key, TBytes iv, TBytes additionalData, TBytes ciphertext, TBytes tag)
{
    const TContext context = Decryption(key, iv, additionalData);
    std::vector<std::uint8_t> plain = Deciphered(context.get(), ciphertext);
    // The ctrl call takes a non-const pointer, hence the copy of the tag.
    std::vector<std::uint8_t> expected(tag.begin(), tag.end());
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, Size(tag), expected.data()));
    int written = 0;
    std::uint8_t end[16];
    // Fails when the tag computed over the additional data and ciphertext differs from the given
    // one; the plain bytes are then dropped.
    if (EVP_DecryptFinal_ex(context.get(), end, &written) != 1)
        return std::nullopt;
    return plain;
}

std::vector<std::uint8_t> GcmDecryptUnchecked(const TAesKey& key, TBytes iv, TBytes ciphertext)
{
    // The context is a temporary that lives until the end of this statement, so get() stays valid
    // while Deciphered runs; with no final step, no tag is checked.
    return Deciphered(Decryption(key, iv, {}).get(), ciphertext);
}
