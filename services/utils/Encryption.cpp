/*
 * Encrypts text or bytes with AES-128 in CBC mode and carries the result as Base64, with an
 * optional MD5 checksum inside the encrypted text. The string overloads turn the secret into a
 * cipher through GetRijndaelManaged, and both directions end in Run; TryDecrypt adds a reason for
 * the ways decryption can fail. Bad input comes back as an empty string, an empty optional or
 * false. Contexts are created per call, so calls share only constants.
 */
#include "services/utils/Encryption.h"
#include "engine/core/Log.h"
#include <algorithm>
#include <climits>
#include <memory>
#include <openssl/evp.h>

namespace Kestrova::Utils {

namespace {

constexpr size_t blockSize = 16;
// EVP takes int lengths; larger inputs go through in pieces of this size.
constexpr size_t chunk = size_t(1) << 30;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::span<const uint8_t> Bytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

std::optional<std::vector<uint8_t>> Run(std::span<const uint8_t> in, const Encryption::RijndaelManaged& cipher, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, cipher.key.data(), cipher.key.data(), encrypt) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. The extra
    // block covers this, and the final resize cuts off what was not written.
    std::vector<uint8_t> out(in.size() + blockSize);
    size_t written = 0;
    for (size_t at = 0; at < in.size(); at += chunk) {
        int n = static_cast<int>(std::min(chunk, in.size() - at)), got = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &got, in.data() + at, n) != 1) return std::nullopt;
        written += static_cast<size_t>(got);
    }
    int last = 0;
    // When decrypting, this is where bad padding shows, and TryDecrypt reports it as such.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(written + static_cast<size_t>(last));
    return out;
}

// The decrypted text, or nothing with the reason in `why`.
std::optional<std::string> TryDecrypt(std::string_view encryptedText, std::string_view key, std::string& why) {
    auto bytes = Encryption::FromBase64(encryptedText);
    if (!bytes) {
        why = "the text is not valid Base64";
        return std::nullopt;
    }
    // The span overload of Decrypt makes the same test; made here as well, it gets its own reason,
    // so a later failure can be put down to the padding.
    if (bytes->empty() || bytes->size() % blockSize != 0) {
        why = "the data is not a whole number of cipher blocks";
        return std::nullopt;
    }
    auto plain = Encryption::Decrypt(*bytes, Encryption::GetRijndaelManaged(key));
    if (!plain) {
        why = "the padding is invalid (not encrypted with this key)";
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

// The alphabet's values, -1 for every other byte.
struct Base64Table {
    int8_t value[256];
    constexpr Base64Table() : value() {
        for (int i = 0; i < 256; ++i) value[i] = -1;
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // 'A' gets 0, 'a' 26, '0' 52 and '/' 63.
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
};
constexpr Base64Table base64Table;

}  // namespace

Encryption::RijndaelManaged Encryption::GetRijndaelManaged(std::string_view secretKey) {
    RijndaelManaged cipher;
    // Bytes of the secret beyond the size of cipher.key are ignored; a shorter secret fills only
    // the front and leaves the rest as RijndaelManaged starts it.
    std::copy_n(secretKey.begin(), std::min(secretKey.size(), cipher.key.size()), cipher.key.begin());
    return cipher;
}

std::string Encryption::Encrypt(std::string_view plainText, std::string_view key, const ResultCallback&) {
    return Encrypt(Bytes(plainText), key);
}

std::string Encryption::Encrypt(std::span<const uint8_t> plainBytes, std::string_view key, const ResultCallback&) {
    return ToBase64(Encrypt(plainBytes, GetRijndaelManaged(key)));
}

// The result callback tells a failure from an encrypted empty text: both return an empty string,
// but only the second reports true.
std::string Encryption::Decrypt(std::string_view encryptedText, std::string_view key, const ResultCallback& result) {
    std::string why;
    auto plain = TryDecrypt(encryptedText, key, why);
    if (!plain) {
        engine::Log::Warning("Decode Exception: " + why);
        if (result) result(false);
        return {};
    }
    if (result) result(true);
    return *plain;
}

std::string Encryption::EncryptNetworkMessage(std::string_view plainText, std::string_view key) {
    return Encrypt(plainText, key);
}

// Works as Decrypt does but logs at error level and has no callback, so a caller sees a failure
// only as an empty string.
std::string Encryption::DecryptNetworkMessage(std::string_view encryptedText, std::string_view key) {
    std::string why;
    auto plain = TryDecrypt(encryptedText, key, why);
    if (!plain) {
        engine::Log::Error("Decode Exception:" + why);
        return {};
    }
    return *plain;
}

std::vector<uint8_t> Encryption::Encrypt(std::span<const uint8_t> plainBytes, const RijndaelManaged& cipher) {
    // Encryption with a valid key cannot fail short of running out of memory.
    auto out = Run(plainBytes, cipher, true);
    return out ? std::move(*out) : std::vector<uint8_t>{};
}

std::optional<std::vector<uint8_t>> Encryption::Decrypt(std::span<const uint8_t> encryptedData, const RijndaelManaged& cipher) {
    if (encryptedData.empty() || encryptedData.size() % blockSize != 0) return std::nullopt;
    return Run(encryptedData, cipher, false);
}

std::string Encryption::GetMD5Hash(std::string_view plainText) { return GetMD5Hash(Bytes(plainText)); }

std::string Encryption::GetMD5Hash(std::span<const uint8_t> plainBytes) {
    // A fresh digest context per call, so digests need no lock between threads.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
    for (size_t at = 0; ok && at < plainBytes.size(); at += chunk)
        ok = EVP_DigestUpdate(ctx.get(), plainBytes.data() + at, std::min(chunk, plainBytes.size() - at)) == 1;
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first: byte 0xAF becomes "AF", so a 16-byte MD5 digest gives 32
        // characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string Encryption::EncryptWithChecksum(std::string_view plainText, std::string_view key) {
    std::string joined = GetMD5Hash(plainText);
    joined += ',';
    joined += plainText;
    return Encrypt(joined, key);
}

bool Encryption::DecryptWithChecksum(std::string_view encryptedText, std::string_view key, std::string& result) {
    // Cleared first, so result is empty after a failure; encryptedText must therefore not point
    // into it.
    result.clear();
    std::string plain = Decrypt(encryptedText, key);
    // The checksum is hex digits only, so the first comma is the separator even when the text has
    // commas: "a,b" is stored as 32 digits, a comma and then a,b.
    size_t comma = plain.find(',');
    // A comma at position 0 means an empty checksum, which GetMD5Hash gives on failure; without
    // this test two failed digests would compare equal.
    if (comma == std::string::npos || comma == 0) return false;
    std::string_view body = std::string_view(plain).substr(comma + 1);
    if (std::string_view(plain).substr(0, comma) != GetMD5Hash(body)) return false;
    result = body;
    return true;
}

std::string Encryption::ToBase64(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + 1);
    // Pieces a multiple of 3 bytes long encode without padding in between.
    constexpr size_t piece = 3 * (size_t(1) << 28);
    std::vector<unsigned char> buffer;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        size_t n = std::min(piece, bytes.size() - at);
        // EVP_EncodeBlock writes a closing zero byte after the characters: 5 bytes need 8
        // characters, and (5 + 2) / 3 * 4 + 1 = 9. The count in got leaves that byte out.
        buffer.resize((n + 2) / 3 * 4 + 1);
        int got = EVP_EncodeBlock(buffer.data(), bytes.data() + at, static_cast<int>(n));
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(got));
    }
    return out;
}

std::optional<std::vector<uint8_t>> Encryption::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // "QQ==" has a padding of 2: the decoder returns 3 bytes and the last resize keeps 1.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Catches '=' anywhere but the end, and also white space, which EVP_DecodeBlock would skip at
    // the ends of its input. Without the cast, a byte above 127 would be a negative index where
    // char is signed.
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (base64Table.value[static_cast<unsigned char>(text[i])] < 0) return std::nullopt;
    // Before padding the last character carries bits that no byte uses. They are ignored, as
    // openssl, coreutils and Python ignore them: a text another tool encoded non-canonically
    // still decodes to the bytes those tools read from it.
    std::vector<uint8_t> out(text.size() / 4 * 3);
    size_t written = 0;
    // A multiple of 4 characters, so no group is split between pieces, and small enough for an int
    // length.
    constexpr size_t piece = 4 * (size_t(1) << 28);
    for (size_t at = 0; at < text.size(); at += piece) {
        size_t n = std::min(piece, text.size() - at);
        int got =
            EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(n));
        if (got < 0) return std::nullopt;
        written += static_cast<size_t>(got);
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(written - padding);
    return out;
}

}  // namespace Kestrova::Utils
