#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Text;
}

// The character shop: one model per playable character in a line along x, browsed by swiping
// or with the arrows, unlocked with diamonds and chosen to play.
class PlayerShop : public engine::Behaviour {
public:
    std::vector<std::string> names;
    engine::Ref<engine::Text> nameLabel;
    engine::TemplateRef mannequin;  // the character model; each copy stands under an entity of its own
    float dist = 0;
    float maxDragTime = 0;
    float dragDistance = 0;
    engine::Ref<engine::Transform> cameraHolder;
    float transitionSpeed = 0;
    engine::Ref<engine::Text> diamonds;
    engine::Ref<engine::Entity> rightButton, leftButton, unlockButton;
    engine::Ref<engine::Entity> selectButton;  // offered only for an unlocked character
    int costs = 0;

    float startPos = 0;
    float startTime = 0;
    bool canSwitch = false;
    int current = 0;
    glm::vec3 camTarget{0};
    int mannequinCount = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    void ChangeCharacter(bool left);
    void Unlock();
    void Select();

    bool unlocked(int index) const;

private:
    void Refresh();
    void UpdateDiamondsLabel();
};
