/*
 * Small value type for a colour, usable in constant expressions; channels are stored exactly as
 * given, with no clamping to the range.
 */
#pragma once
#include <glm/vec4.hpp>

namespace engine {

// RGBA with float channels in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Alpha is 0 as well, whereas a default-constructed Color has alpha 1 and equals Black().
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace engine
