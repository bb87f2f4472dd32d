#pragma once
#include "engine/core/Context.h"
#include <type_traits>

namespace engine {

// A public static variable of a façade whose value lives in the current context: reading and
// assigning `Gui::color` reach `Context::Current().Get<State>().*Member`; `->` reaches what it
// points to (`AdHelper::instance->Show()`) or, for a value, the value (`cache->find(name)`).
// It holds nothing itself.
template <class State, class T, T State::*Member>
class ContextValue {
public:
    static T& Ref() { return Context::Current().Get<State>().*Member; }
    operator T&() const { return Ref(); }
    ContextValue& operator=(const T& value) {
        Ref() = value;
        return *this;
    }
    ContextValue& operator=(T&& value) {
        Ref() = std::move(value);
        return *this;
    }
    // A pointer as it is; a handle (Ref, unique_ptr) so that its own -> applies; anything else
    // by address.
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T> || requires(T & t) { t.operator->(); }) return Ref();
        else return &Ref();
    }
    // A handle's own calls, for the handles façades hold (Ref, unique_ptr).
    auto Get() const requires requires(T& t) { t.Get(); }
    { return Ref().Get(); }
    auto get() const requires requires(T& t) { t.get(); }
    { return Ref().get(); }
    void reset() const requires requires(T& t) { t.reset(); }
    { Ref().reset(); }
    explicit operator bool() const requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, T&>) {
        return static_cast<bool>(Ref());
    }
    friend bool operator==(const ContextValue&, const T& b) { return Ref() == b; }
};

}  // namespace engine
