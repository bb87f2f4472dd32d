#pragma once
#include "engine/core/ContextValue.h"
#include <functional>
#include <string>
#include <vector>

namespace Kestrova::CrossPromotion {

// The device's local IPv4 address, as its own host name resolves.
class IPManager {
public:
    struct Address {
        int family;  // AF_INET, AF_INET6
        std::string text;
    };

    // The addresses of this host's own name, from the system's resolver.
    static std::vector<Address> ResolveOwnHostName();

private:
    struct Resolver {
        std::function<std::vector<Address>()> hostAddresses = ResolveOwnHostName;
    };

public:
    // What GetLocalIPAddress asks in the current context; tests put a resolver of their own in
    // its place.
    static inline engine::ContextValue<Resolver, std::function<std::vector<Address>()>, &Resolver::hostAddresses> hostAddresses;

    // The first IPv4 address; throws std::runtime_error when there is none.
    static std::string GetLocalIPAddress();
};

}  // namespace Kestrova::CrossPromotion
