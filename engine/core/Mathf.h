#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The small set of interpolation helpers game code leans on.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    // Spherical interpolation of directions: the result's length blends the two lengths.
    static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    static float Angle(const glm::quat& a, const glm::quat& b);
    // Critically damped spring: reaches `target` in about `smoothTime` without overshoot.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = 1e30f);
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                                float deltaTime, float maxSpeed = 1e30f);
    // Rotation from Euler angles in degrees, applied z, then x, then y.
    static glm::quat Euler(const glm::vec3& degrees);
    // Euler angles in degrees, each in 0..360.
    static glm::vec3 EulerAngles(const glm::quat& q);
    // Rotation that looks along `forward` (+z) with `up` as close to +y as possible.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
    static float Repeat(float t, float length);
};

}  // namespace engine
