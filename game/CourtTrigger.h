#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameManager;

// A volume of the court (behind an end, or the net) that reports a ball still in play.
class CourtTrigger : public engine::Behaviour {
public:
    engine::Ref<GameManager> manager;
    bool net = false;

    void Fields(engine::FieldVisitor& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
};
