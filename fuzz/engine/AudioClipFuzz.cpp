// Any bytes give no clip or a clip whose format holds together and whose samples all lie in
// -1..1, as a sound source expects them.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/presentation/AudioClip.h"

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = engine::AudioClip::Decode({data, data + size});
    if (!clip) return 0;
    Check(clip->channels > 0 && clip->frequency > 0 && clip->samples >= 0);
    Check(clip->data.size() == size_t(clip->samples) * size_t(clip->channels));
    for (float v : clip->data) Check(v >= -1.0f && v <= 1.0f);
    Check(clip->length() >= 0);
    return 0;
}
