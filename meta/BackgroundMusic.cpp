#include "meta/BackgroundMusic.h"
#include "engine/core/Runtime.h"

void BackgroundMusic::Awake() {
    if (instance && instance != this) engine::Destroy(entity());
    else instance = this;
    engine::DontDestroyOnLoad(entity());
}

void BackgroundMusic::OnDestroy() {
    if (instance == this) instance = nullptr;
}
