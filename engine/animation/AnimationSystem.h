#pragma once
#include "engine/core/FrameSystem.h"
#include <set>
#include <string>

namespace engine {

class AnimationController;

// Plays every active animation controller's states: after the frame's behaviours and routines
// have set their triggers and parameters, it takes the transitions they allow, advances the
// clips and writes the sampled poses, colours, alphas and fields of view. It runs the same in
// the window, headless and in tests, ahead of anything that draws.
class AnimationSystem : public FrameSystem {
public:
    int order() const override { return -100; }
    void Draw() override;

    // One controller's step of `dt` seconds (the system passes the frame time, scaled or not as
    // its states ask).
    void Advance(AnimationController& controller, float dt);

    // Off, the poses of models (the moves of figures, rackets and props in the world) are not
    // sampled: nothing the game decides reads them, only what is drawn does. States,
    // transitions, triggers, clip ends and every interface property (positions, scales and
    // alphas of the canvas, colours, the camera's field of view) play exactly as with poses
    // on. A host with nothing to draw turns them off.
    void SetPoses(bool on) { _poses = on; }
    bool poses() const { return _poses; }

private:
    // Advance with the frame's scaled and unscaled steps, read once for all controllers.
    void Step(AnimationController& controller, float scaled, float unscaled);
    void Report(const std::string& error);
    std::set<std::string> _reported;  // bad state data is logged once per run
    bool _poses = true;
};

}  // namespace engine
