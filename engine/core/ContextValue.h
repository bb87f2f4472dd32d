#pragma once
#include "engine/core/Context.h"

namespace engine {

// A façade's public static variable whose value lives in the current context: reading and
// assigning `Gui::color` reach `Context::Current().Get<State>().*Member`. It holds nothing itself.
template <class State, class T, T State::*Member>
class ContextValue {
public:
    static T& Ref() { return Context::Current().Get<State>().*Member; }
    operator T() const { return Ref(); }
    ContextValue& operator=(const T& value) {
        Ref() = value;
        return *this;
    }
    friend bool operator==(const ContextValue& a, const T& b) { return Ref() == b; }
};

}  // namespace engine
