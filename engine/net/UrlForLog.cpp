/*
 * Cuts an address down by its delimiters. The query and fragment go first, so an '@' inside them
 * is not mistaken for the end of a user name.
 */
#include "engine/net/UrlForLog.h"

namespace engine {

std::string UrlForLog(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    size_t host = scheme + 3;
    size_t authorityEnd = url.find('/', host);
    std::string_view authority = url.substr(host, authorityEnd == std::string_view::npos ? url.npos : authorityEnd - host);
    // The last '@' counts: "u:p@q@host" leaves "host".
    size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, host)) + std::string(url.substr(host + at + 1));
}

}  // namespace engine
