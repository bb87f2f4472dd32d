#pragma once
#include <string>
#include <string_view>

namespace engine {

// Text from outside (a typed line, a stored value, a name read from a file) shown on a terminal
// or written as a log line: control characters are escaped ("\n", "\t", "\r", else "\x1b"),
// so it cannot rewrite the terminal or forge a line of its own. Other bytes stay as they are.
std::string Printable(std::string_view text);

}  // namespace engine
