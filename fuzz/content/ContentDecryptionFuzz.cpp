// Any bytes either fail with ContentCryptoError or decrypt to a file that encrypts back to the
// same bytes; any file encrypts to bytes that decrypt back to it. The key is derived once, at
// start: its derivation is slow by design and takes no outside input, and redoing it on every
// input kept the fuzzer at a few dozen runs a second. The start also checks that the content
// files' own functions, which derive on each call, agree with the derived key both ways.
#include "FuzzSupport.h"
#include "content/ContentCryptoError.h"
#include "content/CryptoHelper.h"
#include "engine/core/Log.h"

using fuzz::Check;
using Kestrova::Content::CryptoHelper;

namespace {
CryptoHelper::DerivedKey key;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    key = CryptoHelper::DeriveKey(CryptoHelper::ContentPasswordBytes());
    const std::vector<uint8_t> sample = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xe0, 'M', 'T', 'r', 'k', 0};
    Check(CryptoHelper::AES_Decrypt(CryptoHelper::EnCryptContentFile(sample), key) == sample);
    Check(CryptoHelper::DeCryptContentFile(CryptoHelper::AES_Encrypt(sample, key)) == sample);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        auto plain = CryptoHelper::AES_Decrypt(bytes, key);
        Check(CryptoHelper::AES_Encrypt(plain, key) == bytes);
    } catch (const Kestrova::Content::ContentCryptoError&) {}
    Check(CryptoHelper::AES_Decrypt(CryptoHelper::AES_Encrypt(bytes, key), key) == bytes);
    return 0;
}
