#pragma once
#include <memory>

namespace engine {

class Object;

// Shared between an object and every Ref to it. The object clears `target` the moment it is
// destroyed, so Refs test false at once while the memory stays valid until the frame ends.
struct ObjectHandle {
    Object* target = nullptr;
};

// Anything a Ref can point at: entities, transforms, components.
class Object {
public:
    Object() : _handle(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _handle->target = nullptr; }

    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }
    bool IsDestroyed() const { return _handle->target == nullptr; }

protected:
    void MarkDestroyed() { _handle->target = nullptr; }

private:
    std::shared_ptr<ObjectHandle> _handle;
};

}  // namespace engine
