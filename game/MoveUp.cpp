/*
 * Scales the step by frame time, so the drift speed does not depend on the frame rate.
 */
#include "game/MoveUp.h"
#include "engine/core/Time.h"

void MoveUp::Update() { transform().Translate({0, speed * engine::Time::deltaTime(), 0}, engine::Space::Self); }
