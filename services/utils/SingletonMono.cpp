/*
 * Demangles a runtime type name and keeps only the bare class name.
 */
#include "services/utils/SingletonMono.h"
#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace Kestrova::Utils {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first because they may hold "::" too: "a::Box<b::Item>" becomes
    // "a::Box", then "Box".
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Kestrova::Utils
