// Any bytes leave a texture unchanged or give a picture with one RGBA pixel per place; a
// loaded picture encodes to a PNG that loads back to the same pixels.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/presentation/Texture2D.h"

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Texture2D texture(2, 3);
    const auto before = texture.pixels();
    if (!texture.LoadImage({data, data + size})) {
        Check(texture.width() == 2 && texture.height() == 3 && texture.pixels() == before);
        return 0;
    }
    Check(texture.width() > 0 && texture.height() > 0);
    Check(texture.pixels().size() == size_t(texture.width()) * size_t(texture.height()) * 4);
    auto png = texture.EncodeToPNG();
    Check(!png.empty());
    engine::Texture2D again;
    Check(again.LoadImage(png));
    Check(again.width() == texture.width() && again.height() == texture.height() && again.pixels() == texture.pixels());
    return 0;
}
