#pragma once
#include "engine/core/Object.h"
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

class Entity;

enum class Space { Self, World };

// Position, rotation and scale of an entity, relative to its parent. Forward is +z, up +y,
// right +x; Euler angles are degrees applied z, x, then y.
class Transform : public Object {
public:
    explicit Transform(Entity& entity) : _entity(&entity) {}

    Entity& entity() const { return *_entity; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p, ++_version; }
    const glm::quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) { _localRotation = glm::normalize(q), ++_version; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) { _localScale = s, ++_version; }
    glm::vec3 lossyScale() const;

    // Moves with every change of the local pose or of the parent: while it and its ancestors'
    // stand still, the world pose is what it was, to the bit.
    uint64_t version() const { return _version; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    Transform* parent() const { return _parent; }
    // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge number in
    // the cast and throws too.
    Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& path) const;  // child by name, "a/b" descends
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0}) { LookAt(target.position(), worldUp); }
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

    glm::mat4 localToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Applies rotation only, so scale and position have no effect on the result.
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

private:
    friend class Entity;
    // Links new nodes directly through `_parent` and `_children`.
    friend class SceneBuilder;
    friend class Runtime;
    // Unlinks both sides but neither adjusts the local pose nor notifies the entity; SetParent
    // does that.
    void DetachFromParent();

    Entity* _entity;
    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _version = 0;
};

}  // namespace engine
