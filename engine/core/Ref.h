#pragma once
#include "engine/core/Object.h"
#include <memory>
#include <type_traits>

namespace engine {

// Weak handle to an engine object. Tests false once the target is destroyed; a behaviour keeps
// these, never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? static_cast<const Object*>(object)->Handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _handle(other.RawHandle()) {}

    T* Get() const {
        if (!_handle || !_handle->target) return nullptr;
        return static_cast<T*>(static_cast<Object*>(_handle->target));
    }
    explicit operator bool() const { return _handle && _handle->target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { _handle.reset(); }

    // Two Refs are equal when they were made from the same object, even after it died.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _handle == other.RawHandle();
    }
    bool operator==(std::nullptr_t) const { return !*this; }

    const std::shared_ptr<ObjectHandle>& RawHandle() const { return _handle; }
    static Ref FromHandle(std::shared_ptr<ObjectHandle> handle) {
        Ref r;
        r._handle = std::move(handle);
        return r;
    }

private:
    std::shared_ptr<ObjectHandle> _handle;
};

// Checked downcast of a Ref: empty when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    if (!ref) return {};
    return dynamic_cast<U*>(ref.Get()) ? Ref<U>::FromHandle(ref.RawHandle()) : Ref<U>{};
}

}  // namespace engine
