#pragma once
#include "services/utils/MessageBusType.h"
#include <any>

namespace Kestrova::Utils {

// One message of the bus: its id and a payload the bus passes through untouched.
class Message {
public:
    MessageBusType messageType = NONE;
    std::any data;

    Message() = default;
    explicit Message(MessageBusType type) : messageType(type) {}
    Message(MessageBusType type, std::any data) : messageType(type), data(std::move(data)) {}
};

}  // namespace Kestrova::Utils
