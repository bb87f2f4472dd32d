/*
 * Encrypts and decrypts content bytes with AES-256-CBC through OpenSSL's EVP interface. The
 * password overloads derive a key and IV first, while the derived-key overloads go straight to the
 * one cipher routine that serves both directions. The content-file pair gets its password bytes by
 * hashing the configured password. No state is kept between calls, so every call that starts from
 * a password reads the salt setting and runs the derivation again.
 */
#include "content/CryptoHelper.h"
#include "content/ContentCryptoError.h"
#include "content/GlobalKey.h"
#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace Kestrova::Content {

namespace {

// Part of the file format: with another count the same password gives another key, and existing
// content files no longer decrypt.
constexpr int iterations = 1000;
constexpr size_t keySize = 32, ivSize = 16, blockSize = 16;

// 32 bytes pass and 33 throw. Empty input passes too, as 0 is a multiple of 16, and then fails in
// the final step, which needs a padded block.
void CheckWholeBlocks(std::span<const uint8_t> in) {
    if (in.size() % blockSize != 0)
        throw ContentCryptoError("Content decryption failed: " + std::to_string(in.size()) +
                                 " bytes is not a whole number of cipher blocks");
}

std::vector<uint8_t> Run(std::span<const uint8_t> in, const CryptoHelper::DerivedKey& k, bool encrypt) {
    // Ties the literal 48 in the header to the 32 + 16 split used below.
    static_assert(sizeof k.bytes == keySize + ivSize);
    if (!encrypt) CheckWholeBlocks(in);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k.bytes.data(), k.bytes.data() + keySize, encrypt) != 1)
        throw ContentCryptoError("Content cipher could not start");

    // Padding adds 1 to 16 bytes, so 32 bytes encrypt to 48. One spare block is therefore enough.
    std::vector<uint8_t> out(in.size() + blockSize);
    int written = 0, last = 0;
    // EVP takes int lengths; content files are far below that, so one update suffices.
    if (in.size() > static_cast<size_t>(INT32_MAX - blockSize) ||
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        throw ContentCryptoError("Content cipher failed");
    // When decrypting, the update holds back the last block; this step checks its padding and
    // writes what remains after the bytes already written.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw ContentCryptoError("Content decryption failed: the padding is wrong (a wrong password or corrupt content)");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

CryptoHelper::DerivedKey CryptoHelper::DeriveKey(std::span<const uint8_t> passwordBytes) {
    auto salt = GlobalKey::GetMidiSalt();
    // A missing, mistyped or badly spelled salt arrives here as an empty vector, so this one test
    // covers them all.
    if (salt.size() != 8)
        throw ContentCryptoError(std::string("Content key setting ") + GlobalKey::settingAsset + " has no 8-byte salt");
    DerivedKey k;
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(passwordBytes.data()), static_cast<int>(passwordBytes.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(k.bytes.size()),
                          k.bytes.data()) != 1)
        throw ContentCryptoError("Content key derivation failed");
    return k;
}

std::vector<uint8_t> CryptoHelper::ContentPasswordBytes() {
    std::string password = GlobalKey::GetMidiKey();
    // Without this check an empty password would still hash to a normal 32-byte digest and only
    // show up later as a padding error.
    if (password.empty())
        throw ContentCryptoError(std::string("Content key setting ") + GlobalKey::settingAsset + " has no password");
    std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const uint8_t*>(password.data()), password.size(), digest.data());
    return digest;
}

std::vector<uint8_t> CryptoHelper::DeCryptContentFile(std::span<const uint8_t> bytesToBeDecrypted) {
    return AES_Decrypt(bytesToBeDecrypted, ContentPasswordBytes());
}

std::vector<uint8_t> CryptoHelper::AES_Decrypt(std::span<const uint8_t> bytesToBeDecrypted,
                                               std::span<const uint8_t> passwordBytes) {
    // A torn file fails before the slow derivation.
    CheckWholeBlocks(bytesToBeDecrypted);
    return Run(bytesToBeDecrypted, DeriveKey(passwordBytes), false);
}

std::vector<uint8_t> CryptoHelper::AES_Decrypt(std::span<const uint8_t> bytesToBeDecrypted, const DerivedKey& key) {
    return Run(bytesToBeDecrypted, key, false);
}

std::vector<uint8_t> CryptoHelper::EnCryptContentFile(std::span<const uint8_t> bytesToBeEncrypted) {
    return AES_Encrypt(bytesToBeEncrypted, ContentPasswordBytes());
}

std::vector<uint8_t> CryptoHelper::AES_Encrypt(std::span<const uint8_t> bytesToBeEncrypted,
                                               std::span<const uint8_t> passwordBytes) {
    return Run(bytesToBeEncrypted, DeriveKey(passwordBytes), true);
}

std::vector<uint8_t> CryptoHelper::AES_Encrypt(std::span<const uint8_t> bytesToBeEncrypted, const DerivedKey& key) {
    return Run(bytesToBeEncrypted, key, true);
}

}  // namespace Kestrova::Content
