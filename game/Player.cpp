/*
 * Turns touches into serves and rally strokes for the player's character. Each frame Update walks
 * the character, moves the serve's power bar, decides whether the ball is in reach and, if the
 * range circle is shown, reads the touch. HandleTouch records the start of a touch and ends it in
 * either Hit or ResetShot. The field lastFillAmount ties these together: a bar level of zero or
 * more marks a serve touch, -1 a rally touch. Hit aims the ball and also tells the opponent where
 * to walk, while ServeAnim delays a serve's launch to match the animation.
 */
#include "game/Player.h"
#include "game/RefCalls.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Ball.h"
#include "game/CameraMovement.h"
#include "game/EncouragingText.h"
#include "game/GameManager.h"
#include "game/Opponent.h"
#include "game/RandomPitch.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include <cmath>

using engine::Mathf;
using engine::PlayerPrefs;
using engine::Time;

void Player::Fields(engine::FieldVisitor& f) {
    f.Type("Player");
    f("speed", speed);
    f("turnSpeed", turnSpeed);
    f("ballRange", ballRange);
    f("force", force);
    f("upForce", upForce);
    f("moveRange", moveRange);
    f("powerbarSpeedMin", powerbarSpeedMin);
    f("powerbarSpeedMax", powerbarSpeedMax);
    f("powerbarMaxSlowdown", powerbarMaxSlowdown);
    f("anim", anim);
    f("head", head);
    f("lookAt", lookAt);
    f("moveParticles", moveParticles);
    f("indicator", indicator);
    f("rangeCircle", rangeCircle);
    f("indicatorFill", indicatorFill);
    f("opponent", opponent);
    f("hitAudio", hitAudio);
    f("fireBallAudio", fireBallAudio);
    f("randomPitch", randomPitch);
    f("swipeLabel", swipeLabel);
    f("arrowHolder", arrowHolder);
    f("playerArrow", playerArrow);
    f("startPanel", startPanel);
    f("gamePanel", gamePanel);
    f("scoreTexts", scoreTexts);
    f("matchLabel", matchLabel);
    f("racket", racket);
    f("brokenRacket", brokenRacket);
    f("diamondEffect", diamondEffect);
    f("cameraMovement", cameraMovement);
    f("encouragingTexts", encouragingTexts);
    f("maxDragTime", maxDragTime);
    f("dragDistance", dragDistance);
    f("swipeSensitivity", swipeSensitivity);
}

void Player::Start() {
    manager = engine::FindObjectOfType<GameManager>();
    // The game panel and the score texts stay hidden until the first stroke, when Hit shows them.
    Show(gamePanel, false);
    if (rangeCircle) rangeCircle->SetBool("Show", false);
    if (moveParticles) moveParticles->Stop();
    powerbarSpeed = engine::Random::Range(powerbarSpeedMin, powerbarSpeedMax);
    if (scoreTexts) {
        scoreTexts->SetActive(false);
        if (matchLabel)
            if (auto* label = matchLabel->GetComponent<engine::Text>())
                label->text = "Tournament #" + std::to_string(SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::Tournament), 1));
    }
}

void Player::Update() {
    // The character stands still while the ball is within reach.
    walk.Step({transform(), anim, moveParticles, speed, turnSpeed}, target, target, circleShown(), true);
    // RangeCheck can change the circle, so circleShown() is asked again after it and the touch
    // goes by this frame's state.
    PowerBar();
    RangeCheck();
    if (circleShown()) HandleTouch();
}

void Player::LateUpdate() {
    if (head && lookAt) head->LookAt(lookAt->position());
}

// The animator's Show flag is the only record of being in reach. Without a range circle this is
// false, and then no touch is handled at all.
bool Player::circleShown() const { return rangeCircle && rangeCircle->GetBool("Show"); }

engine::RigidBody* Player::BallBody() const { return ball ? ball->entity().GetComponent<engine::RigidBody>() : nullptr; }
Ball* Player::BallScript() const {
    if (!ball) return nullptr;
    // The kept script counts only if it belongs to the current ball's transform, so a ball newly
    // assigned by a serve is looked up afresh.
    if (Ball* kept = _ballScript.Get(); kept && &kept->transform() == ball.Get()) return kept;
    Ball* found = ball->entity().GetComponent<Ball>();
    _ballScript = found;
    return found;
}

void Player::PowerBar() {
    if (!indicator || !indicatorFill) return;
    if (!showBar) {
        if (indicator->GetBool("Active")) indicator->SetBool("Active", false);
        return;
    }
    // The first frame of a serve restarts the bar from empty and rising, and zooms the camera; Hit
    // undoes the zoom.
    if (!indicator->GetBool("Active")) {
        indicator->SetBool("Active", true);
        indicatorFill->SetFillAmount(0);
        delta = 1;
        if (cameraMovement) cameraMovement->Zoom(true);
    }
    float fill = indicatorFill->fillAmount();
    // The bar speeds up as it fills. The floor of 0.2 gets it moving from empty: at speed 1 and a
    // 0.02 second frame, fill 0 gains 0.004 and fill 0.5 gains 0.01.
    float factor = std::max(fill, 0.2f);
    // The bar creeps through its top so a quick eye can catch it there.
    if (fill > diamondServeLevel && delta > 0 && powerbarMaxSlowdown != 0) factor /= powerbarMaxSlowdown;
    if (fill > powerServeLevel && !max) StartRoutine(PowerBarMax());
    indicatorFill->SetFillAmount(fill + factor * Time::deltaTime() * powerbarSpeed * delta);
    fill = indicatorFill->fillAmount();
    // The direction is part of each test so that the bar turns once at each end. At 0.995 rising
    // it flips, and if still above 0.99 in the next frame it keeps falling.
    if ((delta < 0 && fill < 0.03f) || (delta > 0 && fill > 0.99f)) delta = -delta;
}

void Player::RangeCheck() {
    if (!ball && !showBar) return;
    if (!rangeCircle) return;
    float depth = ball ? std::fabs(transform().position().z - ball->position().z) : 0.0f;
    Ball* b = BallScript();
    bool inactive = b && b->inactive;
    // Reach is measured in depth alone, so a ball far to the side still counts. With ballRange 3,
    // a player at z = -8 reaches a ball at z = -5.5. During a serve the circle shows even when
    // there is no ball.
    if (showBar || (ball && depth < ballRange && !inactive)) {
        if (!rangeCircle->GetBool("Show")) {
            rangeCircle->SetBool("Show", true);
            if (PlayerPrefs::GetInt(GameKeys::Match) == 0 && !showBar && swipeLabelCount < 3) {
                Trigger(swipeLabel, "Play");
                ++swipeLabelCount;
            }
        }
    } else if (rangeCircle->GetBool("Show")) {
        rangeCircle->SetBool("Show", false);
    }
}

void Player::HandleTouch() {
    // While the game is paused a touch is no stroke: it would serve a ball or strike one that
    // the resume then sends on its way. That holds from the press on pause, while the panel
    // shows and the game still runs, not only once time stands still. A touch begun just before
    // the pause still ends when it is lifted, so a rally ball is not left hanging.
    if (Time::timeScale() == 0 || (manager && manager->paused())) {
        if (engine::Input::GetMouseButtonUp() && canShoot) ResetShot();
        return;
    }
    glm::vec2 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown() && shoot) {
        canShoot = true;
        // The level is fixed when the finger goes down, not when the swipe completes, so the bar
        // moving on during the drag does not alter the serve.
        lastFillAmount = showBar && indicatorFill ? indicatorFill->fillAmount() : -1.0f;
        startPos = {pointer.x, pointer.y, 0};
        startTime = float(Time::time());
        if (auto* rb = BallBody()) {
            // The velocity is saved before the ball is frozen, so ResetShot can send it on
            // unchanged if no stroke follows.
            startVelocity = rb->velocity;
            rb->isKinematic = true;
        }
    } else if (engine::Input::GetMouseButton() && canShoot) {
        // The time limit is tested first, so a swipe that gets long enough too late is dropped.
        // The distance counts in any direction, though only its horizontal part aims.
        if (float(Time::time()) - startTime > maxDragTime) ResetShot();
        else if (glm::distance(glm::vec3(pointer.x, pointer.y, 0), startPos) > dragDistance) Hit({pointer.x, pointer.y, 0});
    } else if (engine::Input::GetMouseButtonUp() && canShoot) {
        ResetShot();
    }
}

void Player::ResetShot() {
    canShoot = false;
    // Only a rally touch froze a ball that must fly on. An abandoned serve touch leaves the bar
    // running, and the player can touch again.
    if (lastFillAmount < 0)
        if (auto* rb = BallBody()) {
            rb->isKinematic = false;
            rb->velocity = startVelocity;
        }
}

void Player::Hit(glm::vec3 currentPos) {
    bool serve = lastFillAmount >= 0;
    if (serve) {
        // The director's serve assigns the ball, so it has to come before the ball's script and
        // body are read further down.
        if (manager) manager->Serve();
        if (cameraMovement) cameraMovement->Zoom(false);
        showBar = false;
    } else {
        Trigger(anim, "Hit right");
        if (randomPitch) randomPitch->Set();
        Play(hitAudio);
    }

    // The stroke that can reach the bonus cap breaks the racket, and so does every later one.
    if (manager && manager->bonus && manager->bonusDiamonds >= SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::BonusMax), 2) &&
        racket) {
        racket->entity().SetActive(false);
        if (brokenRacket) engine::Instantiate(brokenRacket, racket->position(), racket->rotation()).OrLog();
    }

    // Camera movement that is still disabled marks the first stroke. Enabling it here keeps later
    // strokes from switching the panels again.
    if (cameraMovement && !cameraMovement->enabled()) {
        cameraMovement->SetEnabled(true);
        Trigger(startPanel, "Hide");
        Show(gamePanel, true);
        if (scoreTexts) {
            scoreTexts->SetActive(true);
            Show(matchLabel, false);
        }
    }

    // Only the horizontal part of the swipe aims; a swipe to the right of the screen goes to
    // negative x.
    float x = Mathf::Clamp(-(currentPos.x - startPos.x) * swipeSensitivity, -moveRange, moveRange);
    glm::vec3 aim(x, 0, opponent ? opponent->position().z : 0.0f);

    Ball* b = BallScript();
    if (b) b->playerHit = true;
    glm::vec3 direction = glm::normalize(aim - transform().position());
    if (opponent)
        if (auto* o = opponent->entity().GetComponent<Opponent>()) o->SetTarget(aim);
    if (arrowHolder) arrowHolder->LookAt(aim);
    Trigger(playerArrow, "Show");

    engine::RigidBody* rb = BallBody();
    if (serve) {
        StartRoutine(ServeAnim(rb, direction, lastFillAmount > powerServeLevel));
        canShoot = false;
    } else {
        if (rb) {
            rb->velocity = direction * force + glm::vec3(0, upForce, 0);
            rb->isKinematic = false;
        }
        canShoot = false;
        if (cameraMovement) cameraMovement->StartRoutine(cameraMovement->Shake(0.12f, 0.5f));
    }
    StartRoutine(DisableShooting());
}

engine::Routine Player::ServeAnim(engine::Ref<engine::RigidBody> rb, glm::vec3 direction, bool powerShot) {
    Trigger(anim, powerShot ? "Power serve" : "Serve");
    co_await engine::WaitForSeconds(0.28f);

    // This is read after the wait, yet it is still this serve's level: DisableShooting blocks new
    // touches for 0.7 seconds, longer than the 0.28 waited here.
    float level = lastFillAmount;
    // The bar changes only the speed along the aim, not the lift. With force 10, level 0 gives 8,
    // level 0.5 gives 9.5 and level 1 gives 11.
    if (rb) rb->velocity = direction * (force * 0.8f + force * level * 0.3f) + glm::vec3(0, upForce, 0);
    if (encouragingTexts) encouragingTexts->ShowText(level);
    if (level > diamondServeLevel && !(manager && manager->bonus)) {
        Trigger(diamondEffect, "Play");
        SavedNumbers::Earn(1);
    }
    if (randomPitch) randomPitch->Set();
    Play(hitAudio);
    if (rb) rb->isKinematic = false;
    if (cameraMovement) cameraMovement->StartRoutine(cameraMovement->Shake(0.12f, 0.5f));
}

engine::Routine Player::PowerBarMax() {
    max = true;
    Trigger(indicator, "Max");
    co_await engine::WaitForSeconds(0.3f);
    max = false;
}

engine::Routine Player::DisableShooting() {
    shoot = false;
    co_await engine::WaitForSeconds(0.7f);
    shoot = true;
}

// A null ball gets neither flames nor sound. Opponent::HitBall does not return a flaming ball
// unless its noFlame argument is set.
void Player::ComboDone(Ball* ballScript) {
    if (!ballScript) return;
    ballScript->Flames();
    Play(fireBallAudio);
}
