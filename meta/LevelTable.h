#pragma once
#include "engine/core/FieldVisitor.h"
#include <optional>
#include <vector>

// How one tournament level plays: the venue's colours (an index into the director's colour
// schemes) and the opponent's pace and stroke.
struct LevelSettings {
    int colorScheme = -1;     // not an index: the director's own random pick
    float opponentSpeed = 0;  // walking speed, units per second
    float opponentForce = 0;  // speed of its returns along their aim

    void Fields(engine::FieldVisitor& f) {
        f("colorScheme", colorScheme);
        f("opponentSpeed", opponentSpeed);
        f("opponentForce", opponentForce);
    }
};

// The designers' table of tournament levels, a record under assets/resources ("LevelTable").
struct LevelTable {
    std::vector<LevelSettings> levels;

    void Fields(engine::FieldVisitor& f) { f("levels", levels); }

    // Nothing when the table is missing or has no row for the level.
    static std::optional<LevelSettings> ForLevel(int level);
};
