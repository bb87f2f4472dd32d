#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/presentation/Texture.h"
#include <memory>
#include <string>

namespace engine {

// A picture a camera draws into (the results bracket shows the characters this way). Named
// ones are shared by every field that names them; the renderer fills them.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : _width(width), _height(height) {}
    int width() const override { return _width; }
    int height() const override { return _height; }

    static constexpr int defaultSize = 256;
    // The one render texture of this name, made at defaultSize on first use.
    static std::shared_ptr<RenderTexture> Named(const std::string& name);

private:
    int _width, _height;
};

// A render-texture field names it; every field with that name shares one.
template <>
struct FieldIO<std::shared_ptr<RenderTexture>> {
    static void Visit(FieldVisitor& f, const char* name, std::shared_ptr<RenderTexture>& v);
};

}  // namespace engine
