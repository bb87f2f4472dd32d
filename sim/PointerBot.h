#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "sim/BotRandom.h"
#include <cstdint>

class Player;

// Plays as a person would, through the pointer alone, which takes the host's input path like a
// finger's. It looks only at what a player sees (the range circle, the power bar, the ball and
// the buttons on screen) and writes no game state. At skill 1 every
// touch becomes a stroke; lower skills miss balls, swipe too slowly or too short, and catch
// the power bar less well.
class PointerBot : public engine::InputSource {
public:
    PointerBot(uint64_t seed, double skill, float frameStep);

    engine::PointerState Poll() override;

    double skill() const { return _skill; }
    int touches() const { return _touches; }

private:
    enum class Phase { Watching, Reacting, Swiping, Resting };
    enum class Flaw { None, TooSlow, TooShort };

    void Observe();
    void BeginTouch(bool serve);
    glm::vec2 BallOnScreen() const;

    BotRandom _random;
    double _skill;
    float _dt;

    engine::Ref<Player> _player;
    bool _circle = false, _circleBefore = false;
    bool _bar = false;
    float _fill = 0, _fillBefore = 0;

    Phase _phase = Phase::Watching;
    float _clock = 0;          // seconds in the current phase
    float _reaction = 0;       // delay before a rally touch
    float _serveLevel = 0.9f;  // the bar level the bot tries to catch
    bool _skipThisBall = false;
    Flaw _flaw = Flaw::None;
    glm::vec2 _start{0}, _swipe{0};
    float _swipeTime = 0.1f;
    engine::PointerState _state;
    int _touches = 0;
};
