/*
 * Lists the addresses the system resolver gives for the device's own host name, then picks the
 * first IPv4 one. A failed lookup yields an empty list rather than an error, so the exception
 * comes from the picking step.
 */
#include "services/ads/IPManager.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Kestrova::CrossPromotion {

std::vector<IPManager::Address> IPManager::ResolveOwnHostName() {
    std::vector<Address> out;
    char name[256] = {};
    // One byte is held back from the zero-filled buffer, so a name cut to fit still ends in a
    // terminator.
    if (gethostname(name, sizeof name - 1) != 0) return out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0) return out;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = a->ai_family == AF_INET
                              ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                              : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) && inet_ntop(a->ai_family, raw, text, sizeof text))
            out.push_back({a->ai_family, text});
    }
    freeaddrinfo(list);
    return out;
}

std::string IPManager::GetLocalIPAddress() {
    for (const Address& a : hostAddresses ? hostAddresses.Ref()() : std::vector<Address>{})
        if (a.family == AF_INET) return a.text;
    throw std::runtime_error("No network adapters with an IPv4 address in the system!");
}

}  // namespace Kestrova::CrossPromotion
