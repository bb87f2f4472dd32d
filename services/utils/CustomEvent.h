/*
 * Carries an event's name and its parameters, whose types may differ from key to key.
 */
#pragma once
#include <any>
#include <map>
#include <string>

namespace Kestrova::Utils {

// An event name with a parameter map of any values.
class CustomEvent {
public:
    std::string eventName;
    std::map<std::string, std::any> eventParams;

    explicit CustomEvent(std::string eventName) : eventName(std::move(eventName)) {}
    // The value is stored as a std::string, so std::any_cast must ask for that type and not const
    // char*.
    CustomEvent(std::string eventName, const std::string& key, const std::string& value)
        : eventName(std::move(eventName)), eventParams{{key, std::any(value)}} {}
    CustomEvent(std::string eventName, std::map<std::string, std::any> eventParams)
        : eventName(std::move(eventName)), eventParams(std::move(eventParams)) {}
};

}  // namespace Kestrova::Utils
