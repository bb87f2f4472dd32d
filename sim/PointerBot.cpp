#include "sim/PointerBot.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "game/Player.h"
#include <algorithm>
#include <cmath>

namespace {
// Where a touch goes when the ball is not on screen to aim at.
glm::vec2 Middle() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f}; }
}  // namespace

PointerBot::PointerBot(uint64_t seed, double skill, float frameStep)
    : _random(seed), _skill(std::clamp(skill, 0.0, 1.0)), _dt(frameStep) {}

void PointerBot::Observe() {
    if (!_player) _player = engine::Ref<Player>(engine::FindObjectOfType<Player>());
    _circleBefore = _circle;
    _fillBefore = _fill;
    _circle = _bar = false;
    if (!_player) return;
    if (_player->rangeCircle) _circle = _player->rangeCircle->GetBool("Show");
    if (_player->indicator) _bar = _player->indicator->GetBool("Active");
    if (_player->indicatorFill) _fill = _player->indicatorFill->fillAmount();
}

glm::vec2 PointerBot::BallOnScreen() const {
    glm::vec2 centre = Middle();
    engine::Camera* camera = engine::Camera::main();
    if (!_player || !_player->ball || !camera) return centre;
    glm::vec3 p = camera->WorldToScreenPoint(_player->ball->position());
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > engine::Screen::width() || p.y > engine::Screen::height()) return centre;
    return {p.x, p.y};
}

void PointerBot::BeginTouch(bool serve) {
    ++_touches;
    _phase = Phase::Swiping;
    _clock = 0;
    _start = BallOnScreen();
    // A person striking keeps off the buttons on screen (the pause button at the top): a press
    // there is the button's, not a stroke.
    if (engine::CanvasInput::ButtonAt(_start)) _start = Middle();
    // A flick sideways, either way: its length a tenth to a third of the screen's width, its
    // speed anything from a lazy slide to a sharp snap, which decides how wide the shot goes.
    float width = float(engine::Screen::width());
    float side = _random.Chance(0.5) ? 1.0f : -1.0f;
    float length = float(_random.Range(0.10, 0.34)) * width;
    float pixelsPerFrame = float(_random.Range(0.01, 0.16)) * width;
    float lift = float(_random.Range(-0.3, 0.3)) * length;
    _swipe = {side * length, lift};
    _swipeTime = std::max(_dt, length / pixelsPerFrame * _dt);
    _flaw = Flaw::None;
    double flawChance = (1.0 - _skill) * (serve ? 0.25 : 0.4);
    if (_random.Chance(flawChance)) {
        if (_random.Chance(0.5)) {
            _flaw = Flaw::TooSlow;  // a hesitant drag that never gets going
            _swipe = {side * 0.04f * width, 0};
            _swipeTime = 1.5f;
        } else {
            _flaw = Flaw::TooShort;  // a tap with a twitch
            _swipe = {side * 3.0f, 0};
            _swipeTime = 0.08f;
        }
    }
    _state = {_start, true, 1};
}

engine::PointerState PointerBot::Poll() {
    Observe();
    _clock += _dt;
    switch (_phase) {
    case Phase::Watching: {
        if (!_circle) {
            _skipThisBall = false;
            break;
        }
        if (_bar) {
            // Serving: wait for the bar to rise to the level this attempt aims for.
            bool rising = _fill > _fillBefore;
            if (!_circleBefore || _serveLevel <= 0) {
                double spread = 0.04 + (1.0 - _skill) * 0.45;
                _serveLevel = float(std::clamp(_random.Range(0.97 - spread, 0.97), 0.05, 0.97));
            }
            if (rising && _fill >= _serveLevel) {
                BeginTouch(true);
                _serveLevel = 0;  // draw a new level for a retry
            }
            break;
        }
        if (_skipThisBall) break;
        // A ball is within reach: a person touches at once to freeze it (a good one within a few
        // frames), or misses it altogether.
        if (_random.Chance((1.0 - _skill) * 0.3)) {
            _skipThisBall = true;
            break;
        }
        _reaction = float(_random.Range(0.0, 0.05 + (1.0 - _skill) * 0.25));
        _phase = Phase::Reacting;
        _clock = 0;
        break;
    }
    case Phase::Reacting:
        if (!_circle) {
            _phase = Phase::Watching;
            break;
        }
        if (_clock >= _reaction) BeginTouch(false);
        break;
    case Phase::Swiping: {
        float t = std::min(1.0f, _clock / _swipeTime);
        _state = {_start + _swipe * t, true, 1};
        if (t >= 1.0f) {
            _state = {_state.position, false, 0};
            _phase = Phase::Resting;
            _clock = 0;
        }
        break;
    }
    case Phase::Resting:
        // Lift the finger for a moment before the next attempt.
        if (_clock >= 0.25f) {
            _phase = Phase::Watching;
            _clock = 0;
        }
        break;
    }
    return _state;
}
