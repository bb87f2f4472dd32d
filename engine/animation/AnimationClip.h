#pragma once
#include "engine/core/Load.h"
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a track of a clip writes. Transform tracks are relative to the entity's resting pose,
// so one clip serves entities placed anywhere: position keys are offsets, rotation keys (Euler
// degrees) turn after the resting rotation, scale keys and field-of-view keys are factors.
// Colour and alpha keys are absolute.
enum class AnimatedProperty {
    Position,      // Transform, local
    Rotation,      // Transform, local
    Scale,         // Transform, local
    Color,         // Graphic colour, r g b a
    Alpha,         // Graphic colour alpha only
    CanvasAlpha,   // CanvasGroup alpha
    Interactable,  // CanvasGroup interactable (a key of 0.5 or more allows clicks)
    FieldOfView,   // Camera
};

struct Keyframe {
    float time = 0;
    glm::vec4 value{0};  // as many components as the property has; rotation: a quaternion x y z w
};

struct AnimationTrack {
    std::string path;  // entity path from the controller's entity; "." is that entity
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // ascending time, at least one

    // The value at `time`: the first key before it, the last after it, linear between keys
    // (rotation between keys turns the shortest way, as a quaternion in x y z w).
    glm::vec4 Sample(float time) const;
};

// A keyframed clip, engine::Load<AnimationClip>(name), read once a run from
// assets/animations/NAME.json:
//   {"length": 0.5, "loop": false,
//    "tracks": [{"path": "Character/Racket", "property": "rotation",
//                "keys": [[0, [0, 0, 0]], [0.2, [-80, 0, 0]], [0.5, [0, 0, 0]]]}]}
// Properties: "position", "rotation", "scale", "color", "alpha", "canvasAlpha",
// "interactable", "fieldOfView". `length` defaults to the last key's time.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // The clip in `text`, or the reason naming `source` and the bad member.
    static Result<std::shared_ptr<AnimationClip>> Parse(std::string_view text, const std::string& source);

    // Clip time for a state that has played `elapsed` seconds: wraps when looping, else stops
    // at the end.
    float LocalTime(float elapsed) const;
};

template <>
struct AssetFile<AnimationClip> {
    static constexpr const char* kind = "animation";
    static constexpr bool forTheRun = true;
    static Result<std::shared_ptr<AnimationClip>> Read(const std::string& name);
};

// Components a property has in a key (rotation: 3 Euler angles).
int ComponentCount(AnimatedProperty property);

}  // namespace engine
