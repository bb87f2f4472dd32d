#pragma once
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioSource.h"

// Calls on scene-set references that may be empty or gone: a missing target does nothing.
inline void Trigger(const engine::Ref<engine::AnimationController>& anim, const char* name) {
    if (anim) anim->SetTrigger(name);
}
inline void Play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->Play();
}
inline void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}
