#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class AnimationController;
class Material;
}  // namespace engine

// Fills the stands when the match starts (fuller in later matches of a tournament) and makes
// the whole crowd cheer or despair after a point.
class VisitorSpawner : public engine::Behaviour {
public:
    engine::TemplateRef visitor;
    std::vector<engine::Ref<engine::Transform>> rows;
    int numRow = 0;  // seats of an even row; odd rows have one fewer
    float space = 0;
    float randomPos = 0;
    glm::vec3 rotation{0};
    float kidSize = 1;
    float kidOffset = 0;
    std::vector<std::shared_ptr<engine::Material>> pants, shirts, skinTones, shoes, hats;

    int visitorChance = 2;  // a seat is taken with probability (visitorChance - 1) / visitorChance
    std::vector<engine::Ref<engine::AnimationController>> anims;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;

    void Cheer();
    void Disbelief();
};
