#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "meta/Outfit.h"
#include <optional>
#include <vector>

namespace engine {
class Renderer;
}

// Dresses one character model in an outfit record: body slots, racket, hair, hat, glasses and
// skirt.
class ModifyOutfit : public engine::Behaviour {
public:
    std::optional<Outfit> outfit;             // empty: the model keeps its look
    engine::Ref<engine::Renderer> character;  // slots 0 trousers, 1 shirt, 2 skin, 3 shoes
    engine::Ref<engine::Renderer> racket;
    std::vector<engine::Ref<engine::Renderer>> hatRenderers;
    engine::Ref<engine::Entity> glasses;
    std::vector<engine::Ref<engine::Entity>> hats;
    std::vector<engine::Ref<engine::Entity>> hair;
    engine::Ref<engine::Entity> skirt;
    bool player = false;
    bool dontUpdateOnAwake = false;

    // How far a female outfit moves the hat along the hat's own forward axis.
    static constexpr float femaleHatShift = 0.06f;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    void SetOutfit(bool editor);
    // Loads "Outfit_" + index and applies it; an index with no record changes nothing.
    void Initialize(int index);

private:
    // Where each hat sits without the female shift, taken before the first application, so
    // the shift is applied once however often an outfit is applied.
    std::vector<glm::vec3> _hatHome;
};
