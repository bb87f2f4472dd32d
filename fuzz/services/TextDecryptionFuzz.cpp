// The first byte gives the key's length, then the key, then the text. Whatever the text, each
// decryption either fails or gives a plain text that encrypts back to exactly that text (the
// encryption has no random part); and encrypting any text with any key decrypts back to it.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "services/utils/Encryption.h"
#include "services/utils/FileUtilities.h"

using Kestrova::Utils::Encryption;
using Kestrova::Utils::FileUtilities;
using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t keyLength = std::min<size_t>(data[0] % 40, size - 1);
    const std::string key(fuzz::Text(data + 1, keyLength));
    const std::string text(fuzz::Text(data + 1 + keyLength, size - 1 - keyLength));

    if (auto bytes = Encryption::FromBase64(text)) Check(Encryption::ToBase64(*bytes) == text);

    int reports = 0;
    bool ok = false;
    const std::string plain = Encryption::Decrypt(text, key, [&](bool r) { ++reports, ok = r; });
    Check(reports == 1);
    if (ok) Check(Encryption::Encrypt(plain, key) == text);
    else Check(plain.empty());
    Check(Encryption::Decrypt(Encryption::Encrypt(text, key), key) == text);

    std::string checked = "untouched";
    if (Encryption::DecryptWithChecksum(text, key, checked)) Check(Encryption::EncryptWithChecksum(checked, key) == text);
    else Check(checked.empty());
    Check(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(text, key), key, checked) && checked == text);

    const std::string decoded = FileUtilities::DecodeData(text);
    if (decoded != text) Check(FileUtilities::EncodeData(decoded) == text);
    Check(FileUtilities::DecodeData(FileUtilities::EncodeData(text)) == text);
    return 0;
}
