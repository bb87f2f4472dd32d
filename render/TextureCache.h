#pragma once
#include "engine/presentation/RenderTexture.h"
#include "engine/presentation/Texture.h"
#include "render/Gl.h"
#include <map>

namespace render {

// GPU copies of the engine's textures. A picture is uploaded the first time it is shown and
// again whenever its pixels have changed since; a render texture is a framebuffer with a colour
// texture and a depth buffer. The copy of a picture not shown for a while is let go, so the
// pictures the game has freed do not keep theirs; one shown again is uploaded again.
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
    // Ends a drawn frame; the copies of pictures not shown in the last `idleFrames` go.
    void EndFrame();
    static constexpr uint64_t idleFrames = 600;
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        GLuint texture = 0, framebuffer = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t revision = 0;  // of the picture when it was uploaded
        uint64_t shown = 0;     // the last frame that asked for it
    };
    Entry& MakeTarget(const engine::RenderTexture& target);
    void Delete(Entry& e);
    std::map<const engine::Texture*, Entry> _entries;
    uint64_t _frame = 0;
};

}  // namespace render
