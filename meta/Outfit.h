#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/presentation/Material.h"
#include <memory>
#include <optional>
#include <string>

// A character's look, a designer's record under assets/resources ("Player_3", "Outfit_12").
struct Outfit {
    int hatType = -1;  // not an index of the model's hats: no hat
    bool glasses = false;
    bool female = false;  // skirt, and the hat sits further forward
    int hairType = -1;
    std::shared_ptr<engine::Material> skin, hatMat, shirt, pants, shoes, racket, hair;

    void Fields(engine::FieldVisitor& f);

    // The record of that name; nothing when there is none or it cannot be read (the model then
    // keeps its look).
    static std::optional<Outfit> Load(const std::string& name);
};
