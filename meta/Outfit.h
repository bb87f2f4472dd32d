#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/presentation/Material.h"
#include <memory>

// A character's look, a designer's record under assets/resources, loaded by name:
// engine::Load<Outfit>("Player_3"), engine::Load<Outfit>("Outfit_12").
struct Outfit {
    int hatType = -1;  // not an index of the model's hats: no hat
    bool glasses = false;
    bool female = false;  // skirt, and the hat sits further forward
    int hairType = -1;
    std::shared_ptr<engine::Material> skin, hatMat, shirt, pants, shoes, racket, hair;

    void Fields(engine::FieldVisitor& f);
};
