/*
 * Carries an event's name and parameters that are all 32-bit integers, so readers need no type
 * test.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace Kestrova::Utils {

// An event name with a map of integer parameters.
class CustomEventInt {
public:
    std::string eventName;
    std::map<std::string, int32_t> eventParams;

    explicit CustomEventInt(std::string eventName) : eventName(std::move(eventName)) {}
    // The parameter hides the member of the same name, so code in the constructor body would see
    // the moved-from string.
    CustomEventInt(std::string eventName, const std::string& key, int32_t value)
        : eventName(std::move(eventName)), eventParams{{key, value}} {}
    CustomEventInt(std::string eventName, std::map<std::string, int32_t> eventParams)
        : eventName(std::move(eventName)), eventParams(std::move(eventParams)) {}
};

}  // namespace Kestrova::Utils
