#pragma once
#include <string>
#include <string_view>

namespace engine {

// An address as the log may show it: without its query and fragment, and without the user
// name and password before its host, where tokens and keys travel. Scheme, host, port and path
// stay, so a line still says which resource it was about.
std::string UrlForLog(std::string_view url);

}  // namespace engine
