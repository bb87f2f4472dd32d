#pragma once
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"

// One look of the court: the colours the director gives the shared floor, stadium and court
// materials.
struct ColorScheme {
    engine::Color floor = engine::Color::White();
    engine::Color background = engine::Color::White();
    engine::Color court = engine::Color::White();

    void Fields(engine::FieldVisitor& f) {
        f("floor", floor);
        f("background", background);
        f("court", court);
    }
};
