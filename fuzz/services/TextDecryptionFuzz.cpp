// The first byte gives the key's length, then the key, then the text. Whatever the text, each
// decryption either fails or gives a plain text that encrypts back to that text in its
// canonical form (the encryption has no random part; the text may differ only in the unused
// bits before its padding); and encrypting any text with any key decrypts back to it.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "services/utils/Encryption.h"
#include "services/utils/FileUtilities.h"

using fuzz::Check;
using Kestrova::Utils::Encryption;
using Kestrova::Utils::FileUtilities;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t keyLength = std::min<size_t>(data[0] % 40, size - 1);
    const std::string key(fuzz::Text(data + 1, keyLength));
    const std::string text(fuzz::Text(data + 1 + keyLength, size - 1 - keyLength));

    // The canonical form of the text: itself, or the same text with the unused bits of the
    // character before the padding cleared.
    std::string canonical = text;
    if (auto bytes = Encryption::FromBase64(text)) {
        canonical = Encryption::ToBase64(*bytes);
        Check(canonical.size() == text.size());
        size_t differ = 0;
        for (size_t i = 0; i < text.size(); ++i) differ += canonical[i] != text[i];
        const size_t padding = text.size() - std::min(text.size(), text.find_last_not_of('=') + 1);
        Check(differ == 0 ||
              (differ == 1 && padding > 0 && canonical[text.size() - 1 - padding] != text[text.size() - 1 - padding]));
        Check(Encryption::FromBase64(canonical) == bytes);
    }

    int reports = 0;
    bool ok = false;
    const std::string plain = Encryption::Decrypt(text, key, [&](bool r) { ++reports, ok = r; });
    Check(reports == 1);
    if (ok) Check(Encryption::Encrypt(plain, key) == canonical);
    else Check(plain.empty());
    Check(Encryption::Decrypt(Encryption::Encrypt(text, key), key) == text);

    std::string checked = "untouched";
    if (Encryption::DecryptWithChecksum(text, key, checked)) Check(Encryption::EncryptWithChecksum(checked, key) == canonical);
    else Check(checked.empty());
    Check(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(text, key), key, checked) && checked == text);

    const std::string decoded = FileUtilities::DecodeData(text);
    if (decoded != text) Check(FileUtilities::EncodeData(decoded) == canonical);
    Check(FileUtilities::DecodeData(FileUtilities::EncodeData(text)) == text);
    return 0;
}
