#pragma once
#include "engine/core/Ref.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class AnimationController;
class ParticleSystem;
class Transform;
}  // namespace engine

// The walk both characters on court share: a step toward the mark, the animator's "Right" and
// "Moving", the dust under the feet, and the body turned toward its way of walking. The player
// and the opponent stand on opposite sides of the net, so only their facing differs.
class CourtWalk {
public:
    struct Facing {
        bool rightIsPositiveX;  // the character's right hand points along world +x
        float idleYaw;          // standing: toward the net
        float rightYaw;         // walking to its right
        float leftYaw;          // walking to its left
    };
    // What one frame's walk works on; the animator and the dust may be missing.
    struct Body {
        engine::Transform& transform;
        const engine::Ref<engine::AnimationController>& anim;
        const engine::Ref<engine::ParticleSystem>& dust;
        float speed;      // world units a second
        float turnSpeed;  // share of the remaining turn a second
    };

    explicit CourtWalk(Facing facing);

    // One frame's walk toward `target` (zero: none yet, and nothing happens). The character walks
    // while it stands more than a short step from the target and is not `held`; it steps toward
    // `goal`, which is the target unless it follows something else. With `turn` false the body
    // keeps its rotation.
    void Step(const Body& body, glm::vec3 target, glm::vec3 goal, bool held, bool turn);

    bool moving() const { return _moving; }
    bool right() const { return _right; }
    float rotation() const { return _rotation; }  // the yaw the body turns toward

private:
    Facing _facing;
    bool _moving = false;
    bool _right = false;
    float _rotation;
    // The last turn worked out: from this rotation toward this yaw, the rotation aimed at.
    glm::quat _turnFrom{0, 0, 0, 0};
    float _turnYaw = 0;
    glm::quat _turnGoal{1, 0, 0, 0};
};
