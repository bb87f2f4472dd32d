/*
 * Runs a match from serve to serve, and the bonus game as a variant of it. The ball and the court
 * volumes report how a rally ended; that becomes a point for one side, and CheckAndReset plays the
 * sequence leading to the next serve or to the end of the match. `resetting` keeps two such
 * sequences from overlapping, while points go on being counted. In the bonus game diamonds are
 * collected instead, and BonusDone pays them out and leaves the scene.
 */
#include "game/GameManager.h"
#include "game/RefCalls.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioListener.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Material.h"
#include "sdk/EventTracker.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/Ball.h"
#include "game/CameraMovement.h"
#include "meta/MatchInfo.h"
#include "game/Opponent.h"
#include "game/Player.h"
#include "game/PowerupBallSpawner.h"
#include "game/VisitorSpawner.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include "meta/LevelTable.h"
#include <string>

using engine::PlayerPrefs;
using engine::WaitForSeconds;

namespace {
// The attribution event for the start of a match: three codes given to the SDK as one token.
constexpr const char* matchStartEventToken = "q7m2xk, b4t9wd, h1r6pz";

}  // namespace

void GameManager::Fields(engine::FieldVisitor& f) {
    f.Type("GameManager");
    f("playerServeOnly", playerServeOnly);
    f("transition", transition);
    f("cameraZoom", cameraZoom);
    f("canvas", canvas);
    f("visitors", visitors);
    f("cameraMovement", cameraMovement);
    f("ball", ball);
    f("player", player);
    f("opponent", opponent);
    f("spawnPos", spawnPos);
    f("opponentSpawnPos", opponentSpawnPos);
    f("countDown", countDown);
    f("scoreCamTarget", scoreCamTarget);
    f("confetti", confetti);
    f("playerPointsLabel", playerPointsLabel);
    f("opponentPointsLabel", opponentPointsLabel);
    f("playerPointsAnim", playerPointsAnim);
    f("opponentPointsAnim", opponentPointsAnim);
    f("matchPoint", matchPoint);
    f("colorSchemes", colorSchemes);
    f("floor", floor);
    f("stadium", stadium);
    f("court", court);
    f("scorePointAudio", scorePointAudio);
    f("losePointAudio", losePointAudio);
    f("matchPointAudio", matchPointAudio);
    f("audioLine", audioLine);
    f("vibrateLine", vibrateLine);
    f("pausePanel", pausePanel);
    f("characterAvailableIcon", characterAvailableIcon);
    f("bonus", bonus);
    f("bonuspopup", bonuspopup);
    f("bonuspopupLabel", bonuspopupLabel);
    f("diamondsLabel", diamondsLabel);
    f("diamondLabelAnim", diamondLabelAnim);
    f("maxBonusTargets", maxBonusTargets);
    // Methods called by name carry no argument, so the two settings are bound with `true`: each
    // such call flips the setting, while Start passes `false` to apply the saved one.
    f.Method("Pause", [this] { Pause(); });
    f.Method("SetAudio", [this] { SetAudio(true); });
    f.Method("SetHaptic", [this] { SetHaptic(true); });
    f.Method("CharacterSelection", [this] { CharacterSelection(); });
    f.Method("Serve", [this] { Serve(); });
}

void GameManager::Awake() { Show(canvas, true); }

void GameManager::Start() {
    for (auto& c : confetti) Show(c, false);

    // The chosen tournament level sets the venue and how hard the opponent plays.
    const auto level = LevelTable::ForLevel(PlayerPrefs::GetInt(GameKeys::TournamentLevels));
    if (!colorSchemes.empty()) {
        int pick = engine::Random::Range(0, int(colorSchemes.size()));
        // The random pick stands unless the level names a valid index; a negative or too large one
        // leaves it in place.
        if (level && level->colorScheme >= 0 && level->colorScheme < int(colorSchemes.size())) pick = level->colorScheme;
        const ColorScheme& scheme = colorSchemes[size_t(pick)];
        if (floor) floor->color = scheme.floor;
        if (stadium) stadium->color = scheme.background;
        if (court) court->color = scheme.court;
    }

    // Speed and force of zero or less mean the level sets none, and the opponent keeps its own
    // values. The bonus game ignores the level's values altogether.
    if (level && opponent && !bonus) {
        if (level->opponentSpeed > 0) opponent->speed = level->opponentSpeed;
        if (level->opponentForce > 0) opponent->force = level->opponentForce;
    }

    // The first serve of every match is the player's.
    if (player) player->showBar = true;
    SetAudio(false);

    if (!bonus) Show(characterAvailableIcon, SavedNumbers::Balance() >= 20);
    else if (diamondsLabel) diamondsLabel->entity().SetActive(false);

    sdk::EventTracker::TrackEvent(matchStartEventToken);
}

// Both characters are pointed at the new ball here, so anything that strikes it has to come after
// this call. Without a spawn position or a ball template no ball is made.
void GameManager::Serve() {
    // A ball left over from the previous point would linger in the court for good.
    if (ballScript) engine::Destroy(ballScript->entity());
    if (!spawnPos) return;
    engine::Entity* made = ball ? engine::Instantiate(ball, spawnPos->position()).OrLog() : nullptr;
    if (!made) return;
    if (player) player->ball = &made->transform();
    if (opponent) opponent->ball = &made->transform();
    ballScript = made->GetComponent<Ball>();
}

// A ball in the net is lost by whoever struck it last, and a ball past an end is won by them. So
// net with the player's hit loses the point, net with the opponent's hit wins it, and an end
// volume gives the reverse. With no ball present the last hit counts as the opponent's.
void GameManager::CourtTriggered(bool net) {
    bool playerHitLast = ballScript && ballScript->playerHit;
    if (net == playerHitLast) LosePoint();
    else WinPoint();
}

// The point is counted even while a sequence is running; only the start of another sequence is
// held back.
void GameManager::WinPoint() {
    ++playerPoints;
    if (!resetting) StartRoutine(CheckAndReset(true));
}

void GameManager::LosePoint() {
    ++opponentPoints;
    if (!resetting) StartRoutine(CheckAndReset(false));
}

void GameManager::Out() { LosePoint(); }

void GameManager::FireBall() {
    WinPoint();
    if (cameraMovement) cameraMovement->StartRoutine(cameraMovement->Shake(0.2f, 1.2f));
}

// Below the limit only the label is refreshed. Reaching it sets `resetting` first, so that a rally
// ending afterwards adds a point but starts no CheckAndReset.
void GameManager::AddBonus() {
    // Once the end of the bonus game has begun nothing more is paid.
    if (_bonusEnding) return;
    ++bonusDiamonds;
    Play(scorePointAudio);
    if (diamondsLabel && !diamondsLabel->entity().activeSelf()) diamondsLabel->entity().SetActive(true);
    if (bonusDiamonds < SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::BonusMax), 3)) {
        StartRoutine(UpdateDiamondLabel());
    } else {
        resetting = true;
        if (diamondsLabel) diamondsLabel->entity().SetActive(false);
        StartBonusDone();
    }
}

// Reached both from the last diamond and from a lost or won rally; the flag lets only the first of
// them pay out.
void GameManager::StartBonusDone() {
    if (_bonusEnding) return;
    _bonusEnding = true;
    StartRoutine(BonusDone());
}

// The panel's "Show" flag is the pause state itself, so the animator has to be present for pausing
// to work at all.
void GameManager::Pause() {
    if (!pausePanel) return;
    bool show = !pausePanel->GetBool("Show");
    pausePanel->SetBool("Show", show);
    // A resume that comes before the freeze took hold cancels it, or the game would freeze
    // with the panel already gone.
    if (!show && _pendingFreeze) StopRoutine(_pendingFreeze);
    auto handle = StartRoutine(Freeze(show));
    if (show) _pendingFreeze = handle;
}

bool GameManager::paused() const { return pausePanel && pausePanel->GetBool("Show"); }

// The stored number means muted: 0 is audible and 1 is silent. The volume is set on every call, so
// calling with `false` brings the listener in line with the saved setting.
void GameManager::SetAudio(bool change) {
    int muted = PlayerPrefs::GetInt(GameKeys::Audio);
    if (change) {
        muted = muted == 0 ? 1 : 0;
        PlayerPrefs::SetInt(GameKeys::Audio, muted);
    }
    Show(audioLine, muted == 1);
    engine::AudioListener::SetVolume(muted == 0 ? 1.0f : 0.0f);
}

void GameManager::SetHaptic(bool change) {
    int off = PlayerPrefs::GetInt(GameKeys::Haptic);
    if (change) {
        off = off == 0 ? 1 : 0;
        PlayerPrefs::SetInt(GameKeys::Haptic, off);
    }
    Show(vibrateLine, off == 1);
}

void GameManager::CharacterSelection() { engine::LoadScene("Player shop").OrLog(); }

// Plays everything between two rallies, and runs as a routine because its steps are spaced by
// waits. The bonus game leaves at once through BonusDone, and `resetting` then stays set.
engine::Routine GameManager::CheckAndReset(bool wonPoint) {
    resetting = true;
    if (bonus) {
        StartBonusDone();
        co_return;
    }

    if (player) {
        glm::vec3 p = player->transform().position();
        // Only x is changed, so each character walks back to the middle at its present depth.
        player->target = {0, p.y, p.z};
        if (player->rangeCircle) player->rangeCircle->SetBool("Show", false);
    }
    if (opponent) {
        glm::vec3 p = opponent->transform().position();
        opponent->target = {0, p.y, p.z};
    }
    // From here the old ball's bounces cannot call it out or score again while the sequence plays.
    if (ballScript && !ballScript->inactive) ballScript->inactive = true;
    co_await WaitForSeconds(0.75f);

    if (cameraMovement && scoreCamTarget) cameraMovement->SwitchTargetTemp(scoreCamTarget, 1.5f, 0.5f);
    co_await WaitForSeconds(0.5f);

    if (wonPoint) {
        if (visitors) visitors->Cheer();
        for (size_t i = 0; i < confetti.size(); ++i) {
            Show(confetti[i], true);
            // The confetti pieces go off one after another, so three of them delay the rest of the
            // sequence by 0.45 seconds.
            co_await WaitForSeconds(0.15f);
        }
        Trigger(playerPointsAnim, "Effect");
        Play(scorePointAudio);
    } else {
        if (visitors) visitors->Disbelief();
        Trigger(opponentPointsAnim, "Effect");
        Play(losePointAudio);
    }
    co_await WaitForSeconds(1.0f / 6.0f);

    if (opponentPointsLabel) opponentPointsLabel->text = std::to_string(opponentPoints);
    if (playerPointsLabel) playerPointsLabel->text = std::to_string(playerPoints);
    if (auto* spawner = engine::FindObjectOfType<PowerupBallSpawner>()) spawner->RandomSpawn();
    co_await WaitForSeconds(0.25f);

    // Done asks for the next scene after a quarter of a second, well within the one second waited
    // here, before this routine would get to the next serve.
    if (playerPoints >= winningPoints || opponentPoints >= winningPoints) {
        StartRoutine(Done(playerPoints >= winningPoints));
        co_await WaitForSeconds(1.0f);
    } else if (playerPoints == 3 || opponentPoints == 3) {
        co_await WaitForSeconds(0.5f);
        Trigger(matchPoint, "Show");
        Play(matchPointAudio);
        co_await WaitForSeconds(0.5f);
        co_await WaitForSeconds(1.0f);
    } else {
        co_await WaitForSeconds(1.0f);
    }

    for (auto& c : confetti) Show(c, false);
    if (playerServeOnly) {
        if (player) player->showBar = true;
    } else {
        // The flag tells whose serve comes now and is flipped for the one after. The opponent's
        // serve runs by itself, while the player's only needs the bar shown.
        if (!playerServe) StartRoutine(OpponentServe());
        else if (player) player->showBar = true;
        playerServe = !playerServe;
    }
    // The next rally may already be under way during this last second: a point it ends here
    // belongs to it, and gets its own sequence once this one is over, or play would stop.
    const int playerBefore = playerPoints, opponentBefore = opponentPoints;
    co_await WaitForSeconds(1.0f);
    // Cleared before a follow-up starts, because that sequence sets it again. If the score was 2 -
    // 1 before the wait and is 3 - 1 now, the player's sequence follows; if both sides scored, the
    // player's is the one played.
    resetting = false;
    if (playerPoints > playerBefore) StartRoutine(CheckAndReset(true));
    else if (opponentPoints > opponentBefore) StartRoutine(CheckAndReset(false));
}

engine::Routine GameManager::Done(bool wonMatch) {
    Trigger(transition, "transition");
    Trigger(cameraZoom, "zoom");
    co_await WaitForSeconds(0.25f);

    // The result travels to the next scene on an entity of its own, which must be marked to
    // survive before the load is requested. The player's points come first in the text, as in "5 -
    // 3".
    engine::Entity& carrier = engine::CreateEntity("MatchInfo");
    auto& info = carrier.AddComponent<MatchInfo>();
    info.won = wonMatch;
    info.scoreText = std::to_string(playerPoints) + " - " + std::to_string(opponentPoints);
    engine::DontDestroyOnLoad(carrier);
    engine::LoadScene("Dance scene").OrLog();
}

engine::Routine GameManager::OpponentServe() {
    Trigger(countDown, "Countdown");
    co_await WaitForSeconds(3.0f);

    if (opponent) {
        opponent->StartRoutine(opponent->JustHit());
        Trigger(opponent->anim, "Serve");
    }
    co_await WaitForSeconds(0.28f);

    // The ball is made only now, 0.28 seconds into the serve animation, and before HitBall, since
    // Serve is what gives the opponent its ball.
    Serve();
    if (opponent) opponent->HitBall(true, opponentSpawnPos);
}

engine::Routine GameManager::BonusDone() {
    // The diamonds are paid before the first wait, so the payout does not depend on the popup or
    // the transition finishing.
    SavedNumbers::Earn(bonusDiamonds);
    if (bonuspopupLabel) bonuspopupLabel->text = "+" + std::to_string(bonusDiamonds);
    int cap = PlayerPrefs::GetInt(GameKeys::BonusMax);
    // Each finished bonus game raises the saved number by one until it reaches maxBonusTargets -
    // 3: with 10 targets it stops at 7.
    if (cap < maxBonusTargets - 3) PlayerPrefs::SetInt(GameKeys::BonusMax, cap + 1);
    Trigger(bonuspopup, "Play");
    co_await WaitForSeconds(1.0f);

    Trigger(transition, "transition");
    co_await WaitForSeconds(0.25f);

    engine::LoadScene(0).OrLog();
}

engine::Routine GameManager::UpdateDiamondLabel() {
    Trigger(diamondLabelAnim, "Play");
    co_await WaitForSeconds(1.0f / 6.0f);
    // The count is read after the wait, so when two diamonds come in quick succession both
    // routines write the newer number.
    if (diamondsLabel) diamondsLabel->text = std::to_string(bonusDiamonds);
}

// Resuming has no delay of its own; only the freeze waits, and that wait is the span in which
// Pause can still cancel it.
engine::Routine GameManager::Freeze(bool freeze) {
    if (freeze) {
        // Long enough for the panel to appear before time stands still.
        co_await WaitForSeconds(1.0f / 3.0f);
        engine::Time::SetTimeScale(0);
    } else {
        engine::Time::SetTimeScale(1);
    }
}
