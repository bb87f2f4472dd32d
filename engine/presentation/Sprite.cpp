/*
 * Builds sprites as checked rectangles over a shared texture, and reads and writes sprite fields
 * by texture name. Only that name is written, so a custom rect or pivot does not survive a save
 * and load.
 */
#include "engine/presentation/Sprite.h"
#include "engine/core/FieldError.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec2 pivot) {
    if (!texture || texture->destroyed()) return nullptr;
    // Touching the far edge is allowed: on a texture 64 wide, x 48 with width 16 fits and width 17
    // does not.
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > texture->width() ||
        rect.y + rect.w > texture->height())
        return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    // The size is read before texture is moved away in the call below.
    glm::vec4 rect(0, 0, texture->width(), texture->height());
    return Create(std::move(texture), rect);
}

void FieldIO<std::shared_ptr<Sprite>>::Visit(FieldVisitor& f, const char* name, std::shared_ptr<Sprite>& v) {
    std::string textureName = v && v->texture ? v->texture->name : std::string();
    f.Visit(name, textureName);
    // An absent field keeps the sprite it had.
    if (!f.Reading() || (name && !f.Has(name))) return;
    if (textureName.empty()) {
        v = nullptr;
        return;
    }
    auto loaded = Load<Texture2D>(textureName);
    if (!loaded) throw FieldError(name ? name : "[]", loaded.error());
    v = Sprite::Create(*loaded);
}

}  // namespace engine
