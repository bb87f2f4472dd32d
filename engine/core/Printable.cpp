/*
 * Escapes control characters byte by byte: 0x1b becomes the four characters \x1b, while a
 * backslash and the bytes of multi-byte UTF-8 characters pass unchanged.
 */
#include "engine/core/Printable.h"

namespace engine {

std::string Printable(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (u < 0x20 || u == 0x7f) out += std::string("\\x") + digits[u >> 4] + digits[u & 15];
        else out += c;
    }
    return out;
}

}  // namespace engine
