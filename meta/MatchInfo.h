#pragma once
#include "engine/core/Behaviour.h"
#include <string>

// The result of a finished match, carried across the load of the results scene, which reads
// and destroys it.
class MatchInfo : public engine::Behaviour {
public:
    bool won = false;
    std::string scoreText;  // "8 - 5": the player's points first

    void Fields(engine::FieldVisitor& f) override {
        f.Type("MatchInfo");
        f("won", won);
        f("scoreText", scoreText);
    }
};
