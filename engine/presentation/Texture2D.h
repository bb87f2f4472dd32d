#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Load.h"
#include "engine/presentation/Texture.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: RGBA, 8 bits a channel, rows from the top. Shared through shared_ptr by
// the sprites, materials and caches that show it.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height);  // opaque black

    int width() const override { return _width; }
    int height() const override { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Writable pixels: taking them counts as a change of the picture (see revision()).
    std::vector<uint8_t>& pixels() {
        _revision = NextRevision();
        return _pixels;
    }
    // Changes whenever the pixels may have changed, and differs from every other picture's, so a
    // copy on the GPU knows it is out of date, also for a new picture that took a freed one's
    // address.
    uint64_t revision() const { return _revision; }
    uint32_t GetPixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside the picture
    void SetPixel(int x, int y, uint32_t rgba);

    // What a picture may promise in its header (16 Mpx, 64 MiB in memory), and the most that
    // deflate shrinks data by, so a PNG of a few bytes cannot claim gigabytes.
    static constexpr int64_t kMaxPixels = int64_t(4096) * 4096;
    static constexpr int64_t kMaxDeflateRatio = 1032;

    // Replaces size and pixels with a PNG, JPEG, BMP, TGA or GIF picture. False, and the
    // texture unchanged, when the bytes hold no picture; a picture refused for what its header
    // claims is a warning.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    static std::shared_ptr<Texture2D> FromBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const;

    // Frees the pixels at once; holders see destroyed() and a 0 x 0 picture.
    void Destroy();
    bool destroyed() const { return _destroyed; }

private:
    friend struct AssetFile<Texture2D>;
    static uint64_t NextRevision();
    // LoadImage with the reason for a failure instead of a warning.
    Result<void> Decode(const std::vector<uint8_t>& bytes);

    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
    bool _destroyed = false;
    uint64_t _revision = NextRevision();
};

// A picture of the assets, engine::Load<Texture2D>(name): textures/NAME.png, decoded once and
// shared while anything shows it.
template <>
struct AssetFile<Texture2D> {
    static constexpr const char* kind = "texture";
    static constexpr bool forTheRun = false;
    static Result<std::shared_ptr<Texture2D>> Read(const std::string& name);
};

// A texture field names a picture of the assets ("icon" reads textures/icon.png).
template <>
struct FieldIO<std::shared_ptr<Texture2D>> {
    static void Visit(FieldVisitor& f, const char* name, std::shared_ptr<Texture2D>& v);
};

}  // namespace engine
