/*
 * Watches the player's touch from frame to frame and, when one ends without a serve, shows a hint
 * for a while. LateUpdate picks the text and starts Show, whose handle in _showing lets a newer
 * hint or Hide cut it short.
 */
#include "game/SwipeHint.h"
#include "engine/core/Time.h"
#include "engine/presentation/AnimationController.h"
#include "engine/ui/Text.h"
#include "game/Player.h"

void SwipeHint::Fields(engine::FieldVisitor& f) {
    f.Type("SwipeHint");
    f("player", player);
    f("label", label);
    f("anim", anim);
    f("tooShortText", tooShortText);
    f("tooSlowText", tooSlowText);
    f("duration", duration);
}

void SwipeHint::LateUpdate() {
    if (_served || !player) return;
    // A serve hands the player a ball; the first one ends the hints.
    if (player->ball) {
        _served = true;
        Hide();
        return;
    }
    bool touching = player->canShoot;
    // The touch counted last frame and no longer does, so this runs once per ended touch.
    if (_touching && !touching && player->showBar) {
        bool slow = float(engine::Time::time()) - player->startTime > player->maxDragTime;
        // Otherwise the older hint's wait would end first and hide the new one early.
        if (_showing) StopRoutine(_showing);
        _showing = StartRoutine(Show(slow ? tooSlowText : tooShortText));
    }
    _touching = touching;
}

engine::Routine SwipeHint::Show(std::string text) {
    if (label) label->text = text;
    if (anim) anim->SetBool("Show", true);
    co_await engine::WaitForSeconds(duration);
    if (anim) anim->SetBool("Show", false);
}

// Stopping the routine also drops its closing step, so the flag has to be cleared here.
void SwipeHint::Hide() {
    if (_showing) StopRoutine(_showing);
    if (anim && anim->GetBool("Show")) anim->SetBool("Show", false);
}
