/*
 * Polls the saved balance every frame and animates two labels from it: a count that closes on the
 * new value at a constant rate, and a gain text that rises and fades. Start takes the stored
 * balance as already shown, so nothing moves until it changes, and records the gain label's
 * resting place and alpha, which Update later builds on and restores.
 */
#include "meta/DiamondBalance.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "meta/SavedNumbers.h"

void DiamondBalance::Fields(engine::FieldVisitor& f) {
    f.Type("DiamondBalance");
    f("label", label);
    f("gainLabel", gainLabel);
    f("countDuration", countDuration);
    f("gainDuration", gainDuration);
    f("gainRise", gainRise);
}

void DiamondBalance::Start() {
    _balance = SavedNumbers::Balance();
    _shown = float(_balance);
    if (label) label->text = std::to_string(_balance);
    if (gainLabel) {
        _gainHome = gainLabel->transform().localPosition();
        _gainAlpha = gainLabel->color.a;
        gainLabel->entity().SetActive(false);
    }
}

void DiamondBalance::Update() {
    const int balance = SavedNumbers::Balance();
    if (balance != _balance) {
        if (balance > _balance && gainLabel) {
            gainLabel->text = "+" + std::to_string(balance - _balance);
            gainLabel->entity().SetActive(true);
            _gainLeft = gainDuration;
        }
        // The rate covers what is still to go from the number on screen, so a change in mid-count
        // carries on without a jump: 100 to 160 in 0.6 s runs at 100 a second. The floor keeps a
        // zero duration from dividing by zero.
        _rate = std::fabs(float(balance) - _shown) / std::max(countDuration, 0.01f);
        _balance = balance;
    }
    const float dt = engine::Time::deltaTime();
    if (_shown != float(_balance)) {
        float step = _rate * dt;
        // The last step lands exactly on the balance; without that the count would swing around it
        // and never end.
        _shown =
            std::fabs(float(_balance) - _shown) <= step ? float(_balance) : _shown + (float(_balance) > _shown ? step : -step);
        if (label) label->text = std::to_string(int(std::lround(_shown)));
    }
    if (_gainLeft > 0 && gainLabel) {
        _gainLeft -= dt;
        // Runs from 0 to 1. The alpha factor stays at 1 until 0.75 and is down to a half at 0.875.
        float done = 1 - std::max(_gainLeft, 0.0f) / std::max(gainDuration, 0.01f);
        gainLabel->transform().SetLocalPosition(_gainHome + glm::vec3(0, gainRise * done, 0));
        // Fully seen for most of its time, then gone quickly.
        gainLabel->color.a = _gainAlpha * std::clamp((1 - done) * 4, 0.0f, 1.0f);
        if (_gainLeft <= 0) {
            gainLabel->entity().SetActive(false);
            gainLabel->transform().SetLocalPosition(_gainHome);
            gainLabel->color.a = _gainAlpha;
        }
    }
}
