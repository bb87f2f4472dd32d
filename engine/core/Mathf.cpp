/*
 * Steps and blends numbers, vectors and rotations, and converts rotations between quaternions,
 * Euler angles in degrees and a facing direction. The functions hold no state of their own:
 * SmoothDamp keeps its speed in the caller's velocity, which must be passed back on the next call.
 * Euler and EulerAngles share one axis order and must change together.
 */
#include "engine/core/Mathf.h"
#include <algorithm>
#include <cmath>

namespace engine {

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 Mathf::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDistanceDelta is negative: the first test then fails even at
    // the target, and d / dist would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

// Turns the direction and blends the length separately: halfway from (2, 0, 0) to (0, 4, 0) is 45
// degrees round with length 3, about (2.12, 2.12, 0).
glm::vec3 Mathf::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    glm::vec3 na = a / la, nb = b / lb;
    // Rounding can push the dot just past 1, where acos gives NaN.
    float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    glm::vec3 rel = nb - na * dot;
    float rl = glm::length(rel);
    glm::vec3 dir;
    if (rl < 1e-6f) {
        if (dot > 0) dir = na;
        else {  // opposite: turn about any perpendicular axis
            glm::vec3 axis = std::fabs(na.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            glm::vec3 perp = glm::normalize(glm::cross(na, axis));
            dir = na * std::cos(theta) + perp * std::sin(theta);
        }
    } else {
        dir = na * std::cos(theta) + (rel / rl) * std::sin(theta);
    }
    return dir * (la + (lb - la) * t);
}

glm::quat Mathf::Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Mathf::Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence fabs. The dot is the cosine of half the angle: 0.7071
    // gives 45, doubled to 90 degrees.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

glm::quat Mathf::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target to within maxChange of current; originalTo keeps the real
    // one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {  // no overshoot
        output = originalTo;
        // output equals originalTo here, so velocity becomes 0 and the next call starts from rest.
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

glm::vec3 Mathf::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    glm::vec3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // The limit is on the length, not on each axis, so the direction is kept.
    if (len > maxChange) change = change / len * maxChange;
    glm::vec3 tgt = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = tgt + (change + temp) * exp;
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : glm::vec3(0);
    }
    return output;
}

glm::quat Mathf::Euler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(d.x * Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(d.y * Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(d.z * Deg2Rad, glm::vec3(0, 0, 1));
    // Applied right to left: z, then x, then y.
    return qy * qx * qz;
}

float Mathf::Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // A tiny negative t can round up to length itself; returning 0 keeps the result below length.
    // In the plain case, -30 with length 360 gives 330.
    return r >= length ? 0.0f : r;
}

glm::vec3 Mathf::EulerAngles(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
    // For R = Ry * Rx * Rz: m[2][1] = -sin(x)
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        // At x = 90 degrees only y - z can be recovered, at -90 only y + z: (90, 50, 20) comes
        // back as about (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float deg = Repeat(rad * Rad2Deg, 360.0f);
        return std::fabs(deg - 360.0f) < 1e-4f ? 0.0f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat Mathf::LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    float len = glm::length(forwardIn);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forwardIn / len;
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up/down
    // Reached when forward lies along z and upIn gives no sideways axis either.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    // Recomputed from f and r so the three axes are perpendicular even when upIn leans towards f.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
