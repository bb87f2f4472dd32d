/*
 * Turns the rising trigger counts of the first spectator's animator into crowd sounds.
 */
#include "game/CrowdVoice.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioSource.h"
#include "game/RefCalls.h"
#include "game/VisitorSpawner.h"

void CrowdVoice::Fields(engine::FieldVisitor& f) {
    f.Type("CrowdVoice");
    f("crowd", crowd);
    f("cheerAudio", cheerAudio);
    f("groanAudio", groanAudio);
}

void CrowdVoice::LateUpdate() {
    if (!crowd || crowd->anims.empty() || !crowd->anims.front()) return;
    // The whole crowd gestures at once, so its first spectator tells when it does.
    const engine::AnimationController& first = *crowd->anims.front();
    // Counts are compared with those of the previous frame, so several new triggers within one
    // frame still start the sound once.
    int cheers = first.TriggerCount("Cheer"), groans = first.TriggerCount("Sad");
    if (cheers > _cheers) Play(cheerAudio);
    if (groans > _groans) Play(groanAudio);
    _cheers = cheers;
    _groans = groans;
}
