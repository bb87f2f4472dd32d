#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A start panel with a help button that opens its instructions by itself on the very first
// start. The panels share the one key, so whichever shows first stops the others' automatic
// opening: each looks at the key again when its wait ends, since panels that start together
// all find it unset. The subclasses name the two entities for their screen.
class StartPanel : public engine::Behaviour {
public:
    static constexpr const char* INSTRUCTIONS = "SHOW INSTRUCTIONS";
    static constexpr float instructionsDelay = 0.5f;

    void Start() override;

    void ShowStartUI();
    void ShowGameUI();
    void ShowInstructions();
    void CloseInstructions();
    // The automatic opening: shows the instructions unless a panel has shown its own meanwhile.
    void ShowInstructionsOnFirstStart();

protected:
    // The operations its buttons call by name, for the subclasses' Fields.
    void Methods(engine::FieldVisitor& f);

    engine::Ref<engine::Entity> _help, _instructions;
};
