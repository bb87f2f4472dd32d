#pragma once
#include "engine/core/Behaviour.h"

// Leaves the game for the maker's profile page or the game's store page (addresses from the
// settings record).
class InstagramButton : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override;
    void Instagram();
    void RateUs();
};
