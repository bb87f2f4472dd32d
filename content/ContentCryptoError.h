#pragma once
#include <stdexcept>
#include <string>

namespace Kestrova::Content {

// Content that could not be encrypted or decrypted: a missing key setting, ciphertext that is
// not whole blocks, or padding that fails its check (a wrong password or corrupt content).
class ContentCryptoError : public std::runtime_error {
public:
    explicit ContentCryptoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Kestrova::Content
