#pragma once
#include "services/utils/Message.h"
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

namespace Kestrova::Utils {

// A subscriber of the bus. Two handlers are the same when they call the same method on the same
// object (or the same free function), which is what Unsubscribe compares.
class MessageHandler {
public:
    MessageHandler() = default;

    template <class T>
    static MessageHandler Of(T* target, void (T::*method)(const Message&)) {
        MessageHandler h;
        h._target = target;
        static_assert(sizeof(method) <= sizeof(h._method), "member pointer wider than expected");
        std::memcpy(h._method.data(), &method, sizeof(method));
        h._call = [target, method](const Message& m) { (target->*method)(m); };
        return h;
    }
    static MessageHandler Of(void (*function)(const Message&)) {
        MessageHandler h;
        static_assert(sizeof(function) <= sizeof(h._method), "function pointer wider than expected");
        std::memcpy(h._method.data(), &function, sizeof(function));
        h._call = function;
        return h;
    }

    explicit operator bool() const { return static_cast<bool>(_call); }
    void operator()(const Message& message) const { _call(message); }
    bool operator==(const MessageHandler& other) const {
        return _call && other._call && _target == other._target && _method == other._method;
    }

private:
    const void* _target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    std::function<void(const Message&)> _call;
};

}  // namespace Kestrova::Utils
