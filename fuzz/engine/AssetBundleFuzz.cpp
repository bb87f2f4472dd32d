// Any bytes give no bundle or one whose every listed asset can be asked for: its bytes, its
// text (the same bytes), and as a texture or clip (which may be none).
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/net/AssetBundle.h"

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bundle = engine::AssetBundle::FromBytes({data, data + size});
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        Check(bundle->Contains(name));
        auto bytes = bundle->LoadBytes(name);
        auto text = bundle->LoadText(name);
        Check(bytes.has_value() == text.has_value());
        if (bytes) Check(std::string(bytes->begin(), bytes->end()) == *text);
        (void)bundle->LoadTexture(name);
        (void)bundle->LoadAudioClip(name);
    }
    Check(!bundle->Contains(""));
    bundle->Unload(true);
    Check(bundle->unloaded() && bundle->GetAllAssetNames().empty());
    return 0;
}
