#include "engine/presentation/Texture2D.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldError.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <string_view>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

Texture2D::Texture2D(int width, int height) : _width(width), _height(height) {
    // One negative side makes the whole picture 0 x 0, so the product below cannot wrap.
    if (_width < 0 || _height < 0) _width = _height = 0;
    _pixels.assign(size_t(_width) * size_t(_height) * 4, 0);
    // Alpha is the fourth byte of each pixel, hence the start at 3.
    for (size_t i = 3; i < _pixels.size(); i += 4) _pixels[i] = 255;
}

uint64_t Texture2D::NextRevision() {
    // Atomic, so pictures made on different threads still get different numbers; relaxed order is
    // enough because only uniqueness matters. Counting starts at 1.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

uint32_t Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    // Four bytes a pixel, row by row: in a picture 4 wide, (2, 1) starts at byte (1 * 4 + 2) * 4 =
    // 24. The cast to size_t keeps the product out of int.
    const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Texture2D::SetPixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    // A write outside the picture has returned by now, so it does not count as a change.
    _revision = NextRevision();
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

namespace {

// The decoder reserves memory for a chunk's declared length before it reads the chunk, so a few
// bytes that declare a huge chunk would cost gigabytes: every chunk must lie within the file.
bool PngChunksFit(const std::vector<uint8_t>& b) {
    // Starts behind the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the data and 4
    // of checksum, so a 13-byte IHDR moves pos from 8 to 33.
    for (size_t pos = 8; pos + 8 <= b.size();) {
        uint64_t length = uint64_t(b[pos]) << 24 | uint64_t(b[pos + 1]) << 16 | uint64_t(b[pos + 2]) << 8 | b[pos + 3];
        // The sum is 64-bit and cannot wrap, and the loop condition keeps pos below the file size,
        // so the subtraction cannot either.
        if (length + 12 > b.size() - pos) return false;
        if (std::memcmp(&b[pos + 4], "IEND", 4) == 0) return true;
        pos += 12 + size_t(length);
    }
    // A file that ends without IEND passes here; only the declared lengths are judged, and the
    // rest is left to the decoder.
    return true;
}

// The decoder also reads PNM, PSD, HDR and Softimage pictures, which we take from nowhere; its
// PNM reader reads past the end of its buffer on a short file. They are known by their start.
bool OtherFormat(const std::vector<uint8_t>& b) {
    auto startsWith = [&](std::string_view s) { return b.size() >= s.size() && std::memcmp(b.data(), s.data(), s.size()) == 0; };
    for (std::string_view s : {"P5", "P6", "8BPS", "#?RADIANCE", "#?RGBE", "\x53\x80\xf6\x34"})
        if (startsWith(s)) return true;
    return false;
}

// Why the decoder must not be given these bytes, judged by their start and what their header
// claims; nothing when they may be tried. The header is checked before decoding, because the
// decoder allocates what it promises: no more pixels than kMaxPixels, and no more raw bytes
// than the compressed data can hold (deflate shrinks by at most kMaxDeflateRatio).
Result<void> Refusal(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > size_t(INT_MAX)) return Failure{"picture refused: more bytes than a picture may have"};
    if (OtherFormat(bytes)) return Failure{"picture refused: not a PNG, JPEG, BMP, TGA or GIF file"};
    int w = 0, h = 0, channels = 0;
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) return {};
    if (w <= 0 || h <= 0 || int64_t(w) * h > Texture2D::kMaxPixels)
        return Failure{"picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels refused: more than " +
                       std::to_string(Texture2D::kMaxPixels) + " pixels"};
    static const uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bool png = bytes.size() >= sizeof pngSignature && std::equal(pngSignature, pngSignature + 8, bytes.begin());
    if (!png) return {};
    if (!PngChunksFit(bytes)) return Failure{"picture refused: a PNG chunk claims more bytes than the file holds"};
    int64_t bytesPerSample = stbi_is_16_bit_from_memory(bytes.data(), int(bytes.size())) ? 2 : 1;
    int64_t raw = int64_t(h) * (1 + int64_t(w) * channels * bytesPerSample);
    if (raw > int64_t(bytes.size()) * Texture2D::kMaxDeflateRatio)
        return Failure{"picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels refused: its " +
                       std::to_string(bytes.size()) + " bytes cannot hold that many"};
    return {};
}

}  // namespace

Result<void> Texture2D::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return Failure{"no bytes"};
    if (auto refused = Refusal(bytes); !refused) return refused;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return Failure{"not a PNG, JPEG, BMP, TGA or GIF picture, or a damaged one"};
    _width = w;
    _height = h;
    _pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    _destroyed = false;
    _revision = NextRevision();
    return {};
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    // A picture refused for its claims is worth a line; bytes that are no picture at all (a web
    // page instead of an image) are the caller's to report.
    if (auto refused = Refusal(bytes); !refused) {
        Log::Warning(refused.error());
        return false;
    }
    return Decode(bytes).ok();
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(const std::vector<uint8_t>& bytes) {
    auto t = std::make_shared<Texture2D>();
    if (!t->LoadImage(bytes)) return nullptr;
    return t;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (_width == 0 || _height == 0) return {};
    std::vector<uint8_t> out;
    // The writer calls this with successive pieces of the file. It takes a plain function pointer,
    // so the lambda captures nothing and gets the vector through context.
    auto append = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, _width, _height, 4, _pixels.data(), _width * 4)) return {};
    return out;
}

void Texture2D::Destroy() {
    _destroyed = true;
    _width = _height = 0;
    _pixels = {};
    // Destroying counts as a change too, so a copy made from the old pixels is seen to be out of
    // date.
    _revision = NextRevision();
}

Result<std::shared_ptr<Texture2D>> AssetFile<Texture2D>::Read(const std::string& name) {
    const std::string path = Assets::Path("textures/" + name + ".png");
    auto file = OutsideFile::Read(path, kMaxAssetBytes);
    if (!file) return file.failure();
    auto t = std::make_shared<Texture2D>();
    if (auto decoded = t->Decode(std::vector<uint8_t>(file->begin(), file->end())); !decoded)
        return Failure{path + ": " + decoded.error()};
    return t;
}

void FieldIO<std::shared_ptr<Texture2D>>::Visit(FieldVisitor& f, const char* name, std::shared_ptr<Texture2D>& v) {
    std::string textureName = v ? v->name : std::string();
    f.Visit(name, textureName);
    if (!f.Reading() || (name && !f.Has(name))) return;
    if (textureName.empty()) {
        v = nullptr;
        return;
    }
    auto loaded = Load<Texture2D>(textureName);
    if (!loaded) throw FieldError(name ? name : "[]", loaded.error());
    v = *loaded;
}

}  // namespace engine
