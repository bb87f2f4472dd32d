#pragma once
#include "engine/core/Behaviour.h"

// Marks the level menu's panel; it does nothing itself.
class LevelSelectMenu : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("LevelSelectMenu"); }
};
