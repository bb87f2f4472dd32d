#include "meta/BackgroundMusic.h"
#include "engine/core/Runtime.h"

void BackgroundMusic::Awake() {
    if (instance && instance != this) {
        // The copy a later scene brings: the music already playing goes on.
        engine::Destroy(entity());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(entity());
}

void BackgroundMusic::OnDestroy() {
    if (instance == this) instance = nullptr;
}
