#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include <vector>

// A trail of sprites under the finger while it is held: one more joins per frame, each one
// frame behind the one before.
class FingerTrail : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> sprites;
    int index = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void Disable();
};
