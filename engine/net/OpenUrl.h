#pragma once
#include <string>

namespace engine {

// Hands an outside address (a web page, a store page) to the desktop's opener as one
// argument; no shell sees it. Returns false, with a log line, when the address is refused
// (empty, starting with "-", holding control characters) or no opener could be started.
bool OpenUrl(const std::string& url);
// The program used, "xdg-open" unless changed (tests use a recorder).
void SetUrlOpener(const std::string& program);

}  // namespace engine
