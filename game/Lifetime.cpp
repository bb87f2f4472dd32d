/*
 * Schedules its entity's removal once, so no per-frame countdown is needed.
 */
#include "game/Lifetime.h"
#include "engine/core/Runtime.h"

void Lifetime::Start() { engine::Destroy(entity(), lifetime); }
