#pragma once
#include "engine/presentation/Texture2D.h"
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

// What a person notices in a picture, measured loosely: colours, their spread, how much two
// pictures differ.
namespace pixels {

inline glm::vec3 At(const engine::Texture2D& t, int x, int y) {
    uint32_t p = t.GetPixel(x, y);
    return {float((p >> 24) & 255) / 255, float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255};
}

// The median colour of a square patch, channel by channel, so a line or a speck does not sway it.
inline glm::vec3 Median(const engine::Texture2D& t, glm::ivec2 centre, int radius) {
    std::vector<float> c[3];
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) continue;
            glm::vec3 v = At(t, x, y);
            for (int i = 0; i < 3; ++i) c[i].push_back(v[i]);
        }
    glm::vec3 out(0);
    for (int i = 0; i < 3; ++i) {
        if (c[i].empty()) return out;
        std::nth_element(c[i].begin(), c[i].begin() + long(c[i].size() / 2), c[i].end());
        out[i] = c[i][c[i].size() / 2];
    }
    return out;
}

// The hue of a colour regardless of its brightness: light, shade and a dark veil over the
// scene change the brightness but keep the proportions.
inline glm::vec3 Chroma(glm::vec3 c) {
    float sum = c.r + c.g + c.b;
    return sum > 1e-4f ? c / sum : glm::vec3(1.0f / 3);
}

// Distinct colours after rounding to 4 bits a channel.
inline int DistinctColours(const engine::Texture2D& t) {
    std::vector<bool> seen(4096);
    int n = 0;
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x < t.width(); x += 2) {
            uint32_t p = t.GetPixel(x, y);
            int key = int(((p >> 28) & 15) << 8 | ((p >> 20) & 15) << 4 | ((p >> 12) & 15));
            if (!seen[size_t(key)]) {
                seen[size_t(key)] = true;
                ++n;
            }
        }
    return n;
}

// The share of pixels within the rectangle [a, b) whose colour is within `tolerance` of `c`.
inline float ShareNear(const engine::Texture2D& t, glm::ivec2 a, glm::ivec2 b, glm::vec3 c, float tolerance) {
    int in = 0, all = 0;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x) {
            ++all;
            if (glm::length(At(t, x, y) - c) < tolerance) ++in;
        }
    return all ? float(in) / float(all) : 0;
}

// The share of pixels in [a, b) that differ clearly between two pictures of one size.
inline float ShareChanged(const engine::Texture2D& p, const engine::Texture2D& q, glm::ivec2 a, glm::ivec2 b) {
    int changed = 0, all = 0;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x) {
            ++all;
            if (glm::length(At(p, x, y) - At(q, x, y)) > 0.15f) ++changed;
        }
    return all ? float(changed) / float(all) : 0;
}

}  // namespace pixels
