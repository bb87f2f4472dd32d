#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/presentation/Texture2D.h"
#include <glm/glm.hpp>
#include <memory>

namespace engine {

// A part of a texture shown on screen. It shares the texture, never copies its pixels. `rect`
// is in pixels of the texture (x, y, width, height); `pivot` is relative to the rect (0.5, 0.5 =
// centre).
class Sprite {
public:
    std::shared_ptr<Texture2D> texture;
    glm::vec4 rect{0};
    glm::vec2 pivot{0.5f, 0.5f};

    // nullptr when the texture is missing or the rect does not lie inside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec2 pivot = {0.5f, 0.5f});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
    // False once its texture is destroyed.
    bool alive() const { return texture && !texture->destroyed(); }
};

// A sprite field names a picture of the assets; the sprite shows all of it.
template <>
struct FieldIO<std::shared_ptr<Sprite>> {
    static void Visit(FieldVisitor& f, const char* name, std::shared_ptr<Sprite>& v);
};

}  // namespace engine
