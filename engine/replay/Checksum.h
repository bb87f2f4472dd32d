#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// FNV-1a over 64 bits: a replay file's seal against truncation and changed bytes, and the digest
// of what a session did. It guards against accidents, not against someone who wants to forge.
class Checksum {
public:
    Checksum& Add(std::string_view bytes) {
        for (unsigned char c : bytes) _value = (_value ^ c) * 0x100000001b3ULL;
        return *this;
    }
    uint64_t value() const { return _value; }
    // 16 lower-case hexadecimal digits.
    std::string hex() const;

    static uint64_t Of(std::string_view bytes) { return Checksum().Add(bytes).value(); }

private:
    uint64_t _value = 0xcbf29ce484222325ULL;
};

}  // namespace engine
