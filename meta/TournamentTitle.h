#pragma once
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include <string>

// One tournament's name and title colour, in the results scene's cycle of names.
struct TournamentTitle {
    std::string name;
    engine::Color textColor = engine::Color::White();

    void Fields(engine::FieldVisitor& f) {
        f("name", name);
        f("textColor", textColor);
    }
};
