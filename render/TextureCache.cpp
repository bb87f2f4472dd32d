/*
 * Keeps one GPU copy per engine texture, keyed by the texture's address. Get sorts its argument by
 * type: a render texture goes to MakeTarget, which makes its framebuffer once, and a picture is
 * uploaded again when its revision no longer matches. Get also stamps a picture with the current
 * frame, and EndFrame advances that count and drops the copies whose stamp is too old. Entries own
 * their GL objects, so Delete comes before an erase and the context must still be current in the
 * destructor.
 */
#include "render/TextureCache.h"
#include "engine/presentation/Texture2D.h"
#include <algorithm>

namespace render {

TextureCache::~TextureCache() {
    for (auto& [t, e] : _entries) Delete(e);
}

void TextureCache::Delete(Entry& e) {
    glDeleteTextures(1, &e.texture);
    if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.depth) glDeleteRenderbuffers(1, &e.depth);
}

// A copy last shown in frame 100 is still there at frame 700, a difference of 600, and goes when
// the count reaches 701.
void TextureCache::EndFrame() {
    ++_frame;
    // Render textures stay: their picture is only on the GPU, and a camera may have drawn it once.
    for (auto it = _entries.begin(); it != _entries.end();)
        if (!it->second.framebuffer && _frame - it->second.shown > idleFrames) {
            Delete(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
}

GLuint TextureCache::Get(const engine::Texture& texture) {
    if (auto* rt = dynamic_cast<const engine::RenderTexture*>(&texture)) return MakeTarget(*rt).texture;
    auto* picture = dynamic_cast<const engine::Texture2D*>(&texture);
    if (!picture || picture->destroyed() || picture->width() <= 0 || picture->height() <= 0) return 0;
    auto it = _entries.find(&texture);
    if (it != _entries.end() && it->second.revision == picture->revision()) {
        it->second.shown = _frame;
        return it->second.texture;
    }
    // The whole texture is replaced, as the size may have changed too. The name returned earlier
    // is then dead, so callers ask again rather than keep it.
    if (it != _entries.end()) {
        Delete(it->second);
        _entries.erase(it);
    }
    Entry e;
    e.width = picture->width();
    e.height = picture->height();
    e.revision = picture->revision();
    e.shown = _frame;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows come from the top; texture coordinates here start at the bottom, so flip on upload.
    std::vector<uint8_t> flipped(picture->pixels().size());
    // Row 0 goes to the last row: at height 4, rows 0, 1, 2, 3 land in 3, 2, 1, 0.
    size_t row = size_t(e.width) * 4;
    for (int y = 0; y < e.height; ++y)
        std::copy_n(picture->pixels().data() + size_t(y) * row, row, flipped.data() + size_t(e.height - 1 - y) * row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return (_entries[&texture] = e).texture;
}

TextureCache::Entry& TextureCache::MakeTarget(const engine::RenderTexture& target) {
    auto it = _entries.find(&target);
    if (it != _entries.end() && it->second.framebuffer) return it->second;
    Entry e;
    // A framebuffer with an attachment of no size is incomplete, so each side is at least 1.
    e.width = target.width() > 0 ? target.width() : 1;
    e.height = target.height() > 0 ? target.height() : 1;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are made here, and GL's default minifying filter needs them: without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &e.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, e.width, e.height);
    glGenFramebuffers(1, &e.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return _entries[&target] = e;
}

GLuint TextureCache::Framebuffer(const engine::RenderTexture& target) { return MakeTarget(target).framebuffer; }

}  // namespace render
