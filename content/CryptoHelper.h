#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Kestrova::Content {

// Content files are the AES-256-CBC ciphertext (PKCS#7 padding) of a MIDI file, nothing else.
// The key and IV are 48 bytes of PBKDF2-HMAC-SHA1 (1000 iterations, the content salt) over the
// SHA-256 of the content password. Every function throws ContentCryptoError on failure.
class CryptoHelper {
public:
    // The key (32 bytes) and IV (16) a password gives. Deriving them is slow by design, so a
    // caller that handles many files under one password derives once and passes this.
    struct DerivedKey {
        std::array<uint8_t, 48> bytes{};
    };

    static std::vector<uint8_t> DeCryptContentFile(std::span<const uint8_t> bytesToBeDecrypted);
    static std::vector<uint8_t> AES_Decrypt(std::span<const uint8_t> bytesToBeDecrypted, std::span<const uint8_t> passwordBytes);
    static std::vector<uint8_t> AES_Decrypt(std::span<const uint8_t> bytesToBeDecrypted, const DerivedKey& key);

    // The inverse, for the content tools.
    static std::vector<uint8_t> EnCryptContentFile(std::span<const uint8_t> bytesToBeEncrypted);
    static std::vector<uint8_t> AES_Encrypt(std::span<const uint8_t> bytesToBeEncrypted, std::span<const uint8_t> passwordBytes);
    static std::vector<uint8_t> AES_Encrypt(std::span<const uint8_t> bytesToBeEncrypted, const DerivedKey& key);

    static DerivedKey DeriveKey(std::span<const uint8_t> passwordBytes);

    // SHA-256 of the content password from the key setting.
    static std::vector<uint8_t> ContentPasswordBytes();
};

}  // namespace Kestrova::Content
