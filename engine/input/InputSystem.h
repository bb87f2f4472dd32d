#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputCover.h"
#include <vector>

namespace engine {

// The one way the pointer reaches the game, the same for every host. At the start of every
// frame the source's state (the window's, a script's, a bot's) goes first to the covers, in
// the order they were added, then to the canvas (the scene's own buttons, under every cover);
// what none of them claims reaches Input. A press belongs to what it begins on until it ends.
class InputSystem : public FrameSystem {
public:
    explicit InputSystem(InputSource* source = nullptr) : _source(source) {}
    int order() const override { return -100; }
    // Where the states come from; none: the pointer stays up.
    void SetSource(InputSource* source) { _source = source; }
    void AddCover(InputCover& cover);
    // Lets go of every cover; a press one of them holds stays hidden from the game to its end.
    void ClearCovers();
    void SetCanvas(InputCover* canvas);
    void BeforeFrame() override;

private:
    InputCover* Owner(glm::vec2 at);

    InputSource* _source;
    std::vector<InputCover*> _covers;
    InputCover* _canvas = nullptr;
    bool _wasHeld = false;
    bool _claimed = false;             // the press under way is not the game's
    InputCover* _claimedBy = nullptr;  // ... and its cover, unless that left meanwhile
};

}  // namespace engine
