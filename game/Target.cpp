#include "game/Target.h"
#include "engine/presentation/AnimationController.h"
#include "game/SpawnTemplate.h"

void Target::Fields(engine::FieldVisitor& f) {
    f.Type("Target");
    f("brokenTarget", brokenTarget);
    f("anim", anim);
}

void Target::Hit() {
    if (anim) anim->SetTrigger("Hit");
    SpawnTemplate(brokenTarget, transform().position());
}
