// Any bytes either fail with ContentCryptoError or decrypt to a file that encrypts back to the
// same bytes; any file encrypts to bytes that decrypt back to it.
#include "FuzzSupport.h"
#include "content/ContentCryptoError.h"
#include "content/CryptoHelper.h"
#include "engine/core/Log.h"

using Kestrova::Content::CryptoHelper;
using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        auto plain = CryptoHelper::DeCryptContentFile(bytes);
        Check(CryptoHelper::EnCryptContentFile(plain) == bytes);
    } catch (const Kestrova::Content::ContentCryptoError&) {
    }
    Check(CryptoHelper::DeCryptContentFile(CryptoHelper::EnCryptContentFile(bytes)) == bytes);
    return 0;
}
