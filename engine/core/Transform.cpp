/*
 * Keeps a tree of local poses and works out world values on demand by recursing through the
 * parents; no world pose is cached, so reads cost more the deeper the transform sits. World
 * setters convert into the parent's space and store the result locally. A change raises `_version`
 * only on the transform written, so a descendant's own counter stays put when an ancestor moves.
 */
#include "engine/core/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Mathf.h"
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::vec3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(const glm::vec3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    ++_version;
}

glm::quat Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up over repeated turns.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    ++_version;
}

glm::vec3 Transform::eulerAngles() const { return Mathf::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Mathf::Euler(d)); }
glm::vec3 Transform::localEulerAngles() const { return Mathf::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    _localRotation = Mathf::Euler(d);
    ++_version;
}

glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local =
        glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1), _localScale);
    return _parent ? _parent->localToWorld() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = _localRotation * (local * _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes the ancestors first, then this translation, rotation and scale. With position 1 and scale
// 2 on an axis and no rotation or parent, world 5 gives 2. An axis scaled to 0 has no inverse and
// gives 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    glm::vec3 s = _localScale;
    glm::vec3 r = glm::inverse(_localRotation) * (p - _localPosition);
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    ++_version;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before detaching, since these walk the old parent chain.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    DetachFromParent();
    _parent = parent;
    ++_version;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1);
        // World scale 6 under a parent of 2 becomes 3; a parent axis of 0 takes the world value
        // instead of dividing.
        _localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    _entity->OnParentChanged();
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->entity().name == head) {
            if (slash == std::string::npos) return c;
            // A failed descent goes on to the next child: with two children named "a", "a/b" finds
            // the `b` under the second when the first has none.
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at this position gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Mathf::LookRotation(dir, worldUp));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = Mathf::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) _localRotation = glm::normalize(_localRotation * q), ++_version;
    else SetRotation(q * rotation());
}

}  // namespace engine
