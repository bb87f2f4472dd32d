#pragma once
#include "engine/core/Behaviour.h"

// A way back to the match's start screen (build index 0) that changes nothing on the way.
class BackButton : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override;
    void Back();
};
