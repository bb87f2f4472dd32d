#pragma once
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include <string>
#include <vector>

// One band of serve quality: the words shown for a power-bar level above `min`.
struct TextState {
    std::vector<std::string> texts;
    engine::Color color = engine::Color::White();
    float min = 0;  // exclusive lower bound

    void Fields(engine::FieldVisitor& f) {
        f("texts", texts);
        f("color", color);
        f("min", min);
    }
};
