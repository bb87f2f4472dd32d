#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A start panel with a help button that opens its instructions by itself on the very first
// start. The panels share the one key, so whichever shows first stops the others' automatic
// opening. The subclasses name the two entities for their screen.
class StartPanel : public engine::Behaviour {
public:
    static constexpr const char* INSTRUCTIONS = "SHOW INSTRUCTIONS";
    static constexpr float instructionsDelay = 0.5f;

    void Start() override;

    void ShowStartUI();
    void ShowGameUI();
    void ShowInstructions();
    void CloseInstructions();

protected:
    // The operations its buttons call by name, for the subclasses' Fields.
    void Methods(engine::FieldVisitor& f);

    engine::Ref<engine::Entity> _help, _instructions;
};
