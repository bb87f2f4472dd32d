/*
 * Takes the value four bits at a time from the top, so leading zeros are kept.
 */
#include "engine/replay/Checksum.h"

namespace engine {

std::string Checksum::hex() const {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[size_t(i)] = digits[(_value >> (60 - 4 * i)) & 0xf];
    return out;
}

}  // namespace engine
