#pragma once
#include "engine/presentation/RenderTexture.h"
#include "engine/presentation/Texture.h"
#include "render/Gl.h"
#include <map>

namespace render {

// GPU copies of the engine's textures. A picture is uploaded the first time it is shown and
// again whenever its pixels have changed since; a render texture is a framebuffer with a colour
// texture and a depth buffer.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // 0 for a texture with no pixels.
    GLuint Get(const engine::Texture& texture);
    // The framebuffer that draws into this render texture.
    GLuint Framebuffer(const engine::RenderTexture& target);
    // Drops the GPU copies of textures that nothing else holds any more.
    void Forget(const engine::Texture* texture);

private:
    struct Entry {
        GLuint texture = 0, framebuffer = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t revision = 0;  // of the picture when it was uploaded
    };
    Entry& MakeTarget(const engine::RenderTexture& target);
    std::map<const engine::Texture*, Entry> _entries;
};

} // namespace render
