/*
 * Parses keyframed animation clips from JSON and samples them over time. Reading an asset loads
 * its text and passes it to Parse, which checks each member and stops at the first bad one with a
 * message naming its place. Parse also sets up what sampling relies on: every track has at least
 * one key, key times strictly increase, and rotations are already quaternions. At run time
 * LocalTime maps elapsed seconds to clip time, and a track's Sample turns such a time into a
 * value.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Mathf.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Printable.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// The property names a clip file may use. Parse rejects a name that is not listed, so a new
// property needs a row here as well as its component count.
constexpr PropertyName kProperties[] = {
    {"position", AnimatedProperty::Position},
    {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},
    {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},
    {"canvasAlpha", AnimatedProperty::CanvasAlpha},
    {"interactable", AnimatedProperty::Interactable},
    {"fieldOfView", AnimatedProperty::FieldOfView},
};

// glm's quaternion constructor takes w first while the vector keeps it last, so these two must
// stay exact inverses.
glm::vec4 AsVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// A key's value: a number for one-component properties, else an array of exactly that many.
bool ReadValue(const nlohmann::json& j, int count, glm::vec4& out) {
    // Components the property does not use stay 0, so Sample can interpolate all four without
    // asking how many count.
    out = glm::vec4(0);
    if (count == 1) {
        if (!j.is_number()) return false;
        out.x = j.get<float>();
        // A JSON number too large for a float, such as 1e300, is refused here instead of entering
        // the interpolation as infinity.
        return std::isfinite(out.x);
    }
    if (!j.is_array() || int(j.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

}  // namespace

// Parse demands exactly this many numbers in each key. Rotation counts its three angles as written
// in the file, not the four quaternion components stored afterwards. Properties not listed here
// take a single number.
int ComponentCount(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Rotation:
    case AnimatedProperty::Scale: return 3;
    case AnimatedProperty::Color: return 4;
    default: return 1;
    }
}

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly between the first and last key, so the search
    // ends before running off the list. With keys at 0, 0.2 and 0.5 and a time of 0.35, it stops
    // at index 2 and t is 0.15 / 0.3 = 0.5.
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float t = (time - a.time) / (b.time - a.time);
    // Rotations take the spherical path because blending quaternion components linearly would not
    // keep unit length.
    if (property == AnimatedProperty::Rotation) return AsVec4(Mathf::Slerp(AsQuat(a.value), AsQuat(b.value), t));
    return a.value + (b.value - a.value) * t;
}

// With a length of 1.5, an elapsed time of 3.5 gives 0.5 when looping and 1.5 otherwise. A looping
// clip is back at 0 exactly at its length. The zero-length case returns early because fmod by 0
// yields NaN.
float AnimationClip::LocalTime(float elapsed) const {
    if (length <= 0) return 0;
    if (!loop) return std::min(elapsed, length);
    return std::fmod(std::max(elapsed, 0.0f), length);
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::Parse(std::string_view text, const std::string& source) {
    // Names in the message come from the file: a control character in one must not break the line.
    auto fail = [&](const std::string& what) { return Failure{source + ": " + Printable(what)}; };
    auto parsed = OutsideJson::Parse(text, source);
    if (!parsed) return parsed.failure();
    nlohmann::json& j = *parsed;
    if (!j.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("loop is not true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) return fail("no tracks array");
    // The latest key time over all tracks, not just the last track read.
    float lastKey = 0;
    for (size_t t = 0; t < j["tracks"].size(); ++t) {
        const auto& jt = j["tracks"][t];
        std::string where = "tracks[" + std::to_string(t) + "]";
        if (!jt.is_object()) return fail(where + " is not an object");
        AnimationTrack track;
        if (!jt.contains("path") || !jt["path"].is_string()) return fail(where + ".path is not text");
        track.path = jt["path"].get<std::string>();
        if (!jt.contains("property") || !jt["property"].is_string()) return fail(where + ".property is not text");
        std::string property = jt["property"].get<std::string>();
        bool known = false;
        for (const auto& p : kProperties)
            if (property == p.name) track.property = p.property, known = true;
        if (!known) return fail(where + ".property '" + property + "' is not an animated property");
        if (!jt.contains("keys") || !jt["keys"].is_array() || jt["keys"].empty())
            return fail(where + ".keys is not a list of [time, value]");
        int count = ComponentCount(track.property);
        for (size_t k = 0; k < jt["keys"].size(); ++k) {
            const auto& jk = jt["keys"][k];
            std::string kw = where + ".keys[" + std::to_string(k) + "]";
            Keyframe key;
            if (!jk.is_array() || jk.size() != 2 || !jk[0].is_number()) return fail(kw + " is not [time, value]");
            key.time = jk[0].get<float>();
            if (!std::isfinite(key.time) || key.time < 0) return fail(kw + " has a negative or odd time");
            // Equal times are refused as well: Sample divides by the gap between neighbouring
            // keys.
            if (!track.keys.empty() && key.time <= track.keys.back().time)
                return fail(kw + " is not later than the key before it");
            if (!ReadValue(jk[1], count, key.value))
                return fail(kw + " value needs " + (count == 1 ? std::string("a number") : std::to_string(count) + " numbers"));
            // Euler keys become quaternions once, so sampling only interpolates.
            if (track.property == AnimatedProperty::Rotation) key.value = AsVec4(Mathf::Euler(glm::vec3(key.value)));
            track.keys.push_back(key);
        }
        lastKey = std::max(lastKey, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    // An explicit length replaces this default and may differ from the last key. With a last key
    // at 0.5, a length of 0.8 holds the final value for 0.3 seconds, while a length of 0.3 cuts
    // off the later keys.
    clip->length = lastKey;
    if (j.contains("length")) {
        if (!j["length"].is_number() || !(j["length"].get<float>() >= 0)) return fail("length is not a number of seconds");
        clip->length = j["length"].get<float>();
    }
    return clip;
}

// The full path doubles as the source name, so parse errors point at the file.
Result<std::shared_ptr<AnimationClip>> AssetFile<AnimationClip>::Read(const std::string& name) {
    const std::string path = Assets::Path("animations/" + name + ".json");
    auto text = OutsideFile::Read(path, kMaxAssetBytes);
    if (!text) return text.failure();
    return AnimationClip::Parse(*text, path);
}

}  // namespace engine
