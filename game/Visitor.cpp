/*
 * Passes the spectator's four part references to the field visitor by name.
 */
#include "game/Visitor.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Renderer.h"

void Visitor::Fields(engine::FieldVisitor& f) {
    f.Type("Visitor");
    f("anim", anim);
    f("eyes", eyes);
    f("rend", rend);
    f("hat", hat);
}
