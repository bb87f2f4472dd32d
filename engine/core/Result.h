#pragma once
#include "engine/core/Log.h"
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The reason a call failed on outside data; converts to any Result. `missing` tells a file (an
// asset) that is not there at all from one that is there and wrong, for a caller to whom the
// first is an ordinary answer (the end of a numbered series of records).
struct Failure {
    std::string error;
    bool missing = false;
};

// What a call that can fail on outside data (a scene or template file, a build list, a
// simulated run) gives back: its value, or the reason naming the file, entity and field. Such
// a call logs nothing itself; its caller decides whether a failure is a log line, an exit code
// or a failed test.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _value(std::move(value)) {}
    Result(Failure failure) : _error(std::move(failure.error)), _missing(failure.missing) {}

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return _error; }
    bool missing() const { return _missing; }
    // The failure, to hand on as another Result's.
    Failure failure() const { return {_error, _missing}; }
    T& value() { return _value.value(); }  // throws on a failure, rather than reading nothing
    const T& value() const { return _value.value(); }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }
    // The value, or T{} after logging the failure as an error: for a behaviour, which has no
    // caller to hand a failure to.
    T OrLog() {
        if (!ok()) Log::Error(_error);
        return ok() ? std::move(*_value) : T{};
    }

private:
    std::optional<T> _value;
    std::string _error;
    bool _missing = false;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : _failed(true), _error(std::move(failure.error)), _missing(failure.missing) {}

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return _error; }
    bool missing() const { return _missing; }
    Failure failure() const { return {_error, _missing}; }
    // Logs a failure as an error; whether it succeeded.
    bool OrLog() const {
        if (_failed) Log::Error(_error);
        return !_failed;
    }

private:
    bool _failed = false;
    std::string _error;
    bool _missing = false;
};

}  // namespace engine
