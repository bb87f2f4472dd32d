#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrova::Utils {

// Text and byte encryption with a text key, as the saved files and network messages carry it:
// AES-128-CBC with PKCS#7 padding, the key's UTF-8 bytes cut or zero-padded to 16 and used as
// the IV as well, Base64 around the cipher text. The format is fixed by data already written,
// so the IV cannot become random here. Every transform is safe on any thread.
class Encryption {
public:
    // Told whether a decryption worked, once, after it ran.
    using ResultCallback = std::function<void(bool)>;

    // A prepared cipher: the 16 key bytes, which are also the IV.
    struct RijndaelManaged {
        std::array<uint8_t, 16> key{};
    };
    static RijndaelManaged GetRijndaelManaged(std::string_view secretKey);

    // Base64 of the cipher text. `result` is accepted for callers that pass one and never called.
    static std::string Encrypt(std::string_view plainText, std::string_view key, const ResultCallback& result = {});
    static std::string Encrypt(std::span<const uint8_t> plainBytes, std::string_view key, const ResultCallback& result = {});
    // The plain text, or empty when the text is not Base64 or not encrypted with this key; the
    // failure is logged as a warning ("Decode Exception: ...") and reported to `result`.
    static std::string Decrypt(std::string_view encryptedText, std::string_view key, const ResultCallback& result = {});

    static std::string EncryptNetworkMessage(std::string_view plainText, std::string_view key);
    // As Decrypt, but a failure is logged at error level ("Decode Exception:...").
    static std::string DecryptNetworkMessage(std::string_view encryptedText, std::string_view key);

    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plainBytes, const RijndaelManaged& cipher);
    // Nothing when the bytes are not whole blocks or the padding is wrong (another key).
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> encryptedData, const RijndaelManaged& cipher);

    // 32 upper-case hex digits.
    static std::string GetMD5Hash(std::string_view plainText);
    static std::string GetMD5Hash(std::span<const uint8_t> plainBytes);

    // Encrypts MD5(text) + "," + text.
    static std::string EncryptWithChecksum(std::string_view plainText, std::string_view key);
    // True, with the text in `result`, only when the text decrypts and its checksum matches;
    // otherwise false and `result` empty.
    static bool DecryptWithChecksum(std::string_view encryptedText, std::string_view key, std::string& result);

    // Standard Base64 with padding, no line breaks.
    static std::string ToBase64(std::span<const uint8_t> bytes);
    // Nothing for anything but padded Base64 (no whitespace, no stray characters); the unused
    // bits before the padding may be set, as other decoders allow.
    static std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);
};

}  // namespace Kestrova::Utils
