#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Load.h"
#include "engine/presentation/Texture.h"
#include <memory>
#include <string>

namespace engine {

// A picture a camera draws into (the results bracket shows the characters this way). Named
// ones, engine::Load<RenderTexture>(name), are made at defaultSize on first use and shared by
// every field that names them in a run; the renderer fills them.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : _width(width), _height(height) {}
    int width() const override { return _width; }
    int height() const override { return _height; }

    static constexpr int defaultSize = 256;

private:
    int _width, _height;
};

template <>
struct AssetFile<RenderTexture> {
    static constexpr const char* kind = "render texture";
    static constexpr bool forTheRun = true;  // a camera and an image that never meet still share it
    static Result<std::shared_ptr<RenderTexture>> Read(const std::string&) {
        return std::make_shared<RenderTexture>(RenderTexture::defaultSize, RenderTexture::defaultSize);
    }
};

// A render-texture field names it; every field with that name shares one.
template <>
struct FieldIO<std::shared_ptr<RenderTexture>> {
    static void Visit(FieldVisitor& f, const char* name, std::shared_ptr<RenderTexture>& v);
};

}  // namespace engine
