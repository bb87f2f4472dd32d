/*
 * A hit fires the animation trigger and spawns the broken template at the target's position;
 * either may be unset.
 */
#include "game/Target.h"
#include "game/RefCalls.h"
#include "engine/presentation/AnimationController.h"
#include "engine/core/Runtime.h"

void Target::Fields(engine::FieldVisitor& f) {
    f.Type("Target");
    f("brokenTarget", brokenTarget);
    f("anim", anim);
}

void Target::Hit() {
    Trigger(anim, "Hit");
    if (brokenTarget) engine::Instantiate(brokenTarget, transform().position()).OrLog();
}
