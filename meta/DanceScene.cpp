/*
 * Shows the result of a match, updates the saved tournament progress and leads on to the next
 * scene. Awake takes over the result, Start sets the winning or losing look and writes the
 * progress, and Update fills the bar until it is full or a tap comes, then starts Continue. From
 * there a loss loads the next scene, a tournament win offers the bonus, and any other win runs
 * Reveal. Continue and Reveal read the counters after Start has changed them. The flags _continued
 * and _leaving keep these steps from starting twice.
 */
#include "meta/DanceScene.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Material.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/presentation/RenderTexture.h"
#include "engine/presentation/Renderer.h"
#include "engine/core/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/MatchInfo.h"
#include "meta/ModifyOutfit.h"
#include "meta/SavedNumbers.h"

using engine::PlayerPrefs;

namespace {
void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}
void Play(const engine::Ref<engine::AudioSource>& s) {
    if (s) s->Play();
}
// Outfits are numbered from 0 to 199 when drawn at random.
int RandomOutfit() { return engine::Random::Range(0, 200); }
}  // namespace

void DanceScene::Fields(engine::FieldVisitor& f) {
    f.Type("DanceScene");
    f("renderers", renderers);
    f("winMat", winMat);
    f("loseMat", loseMat);
    f("duration", duration);
    f("characters", characters);
    f("characterTextures", characterTextures);
    f("images", images);
    f("winFog", winFog);
    f("loseFog", loseFog);
    f("title", title);
    f("titleAnim", titleAnim);
    f("nextScene", nextScene);
    f("player", player);
    f("opponent", opponent);
    f("score", score);
    f("bar", bar);
    f("winAudio", winAudio);
    f("loseAudio", loseAudio);
    f("mainPanel", mainPanel);
    f("tournamentInfo", tournamentInfo);
    f("tournamentTitle", tournamentTitle);
    f("tournamentNames", tournamentNames);
    f("tournamentSmallLabel", tournamentSmallLabel);
    f("playerIndicator", playerIndicator);
    f("targets", targets);
    f("indicatorSpeed", indicatorSpeed);
    f("revealDelay", revealDelay);
    f("transition", transition);
    f("tournamentGroup", tournamentGroup);
    f("cupGroup", cupGroup);
    f("bonusButton", bonusButton);
    f("tapLabel", tapLabel);
    f.Method("LoadBonus", [this] { LoadBonus(); });
}

// Runs before Start, which branches on won. The carrier of the result is destroyed once it has
// been read, so it does not linger into later scenes.
void DanceScene::Awake() {
    auto* info = engine::FindObjectOfType<MatchInfo>(true);
    Show(tournamentInfo, false);
    Show(bonusButton, false);
    Show(tapLabel, false);
    if (!info) return;
    won = info->won;
    if (score) score->text = info->scoreText;
    engine::Destroy(info->entity());
}

// Slot 1 is the opponent just beaten; the player next meets slot 2 or 3, while one of 4 and 5 and
// one of 6 and 7 play the other semi-final. With m = 9, playerOpponent = 3, top = 4, bottom = 7
// and winner = 1, slot 1 gets outfit 9, slot 3 gets 10, slot 7 gets 11 and the rest are random.
void DanceScene::MakeBracket(int m) {
    const int playerOpponent = engine::Random::Range(2, 4);
    const int top = engine::Random::Range(4, 6);
    const int bottom = engine::Random::Range(6, 8);
    const int winner = engine::Random::Range(0, 2);
    PlayerPrefs::SetInt(GameKeys::MiddleLayerPlayerOpponent, playerOpponent);
    PlayerPrefs::SetInt(GameKeys::MiddleLayerTopCharacter, top);
    PlayerPrefs::SetInt(GameKeys::MiddleLayerBottomCharacter, bottom);
    PlayerPrefs::SetInt(GameKeys::MiddleLayerWinner, winner);
    PlayerPrefs::SetInt(GameKeys::Opponent(1), m);
    const int r = RandomOutfit();
    // The semi-final opponent wears the outfit numbered after m; the other of the two slots gets
    // the random one.
    PlayerPrefs::SetInt(GameKeys::Opponent(2), playerOpponent == 2 ? SavedNumbers::Sum(m, 1) : r);
    PlayerPrefs::SetInt(GameKeys::Opponent(3), playerOpponent == 3 ? SavedNumbers::Sum(m, 1) : r);
    for (int slot = 4; slot <= 7; ++slot) PlayerPrefs::SetInt(GameKeys::Opponent(slot), RandomOutfit());
    // Has to follow the loop, which would otherwise overwrite the finalist's outfit with a random
    // one.
    PlayerPrefs::SetInt(GameKeys::Opponent(winner == 0 ? top : bottom), SavedNumbers::Sum(m, 2));
}

void DanceScene::Start() {
    if (bar) bar->SetFillAmount(0);
    engine::Camera* camera = engine::Camera::main();
    if (won) {
        engine::RenderSettings::fogColor = winFog;
        if (camera) camera->backgroundColor = winFog;
        if (title) title->text = "Winner";
        if (player) player->SetInteger("Type", engine::Random::Range(1, 8));

        const int t = PlayerPrefs::GetInt(GameKeys::Tournament);
        // The first win of a tournament draws the bracket. This must come before the counters are
        // raised below, while Match still holds the number of the opponent just beaten.
        if (PlayerPrefs::GetInt(GameKeys::TournamentMatchNumber) == 0) MakeBracket(PlayerPrefs::GetInt(GameKeys::Match));
        for (size_t i = 1; i < characters.size() && i <= 7; ++i)
            if (characters[i]) characters[i]->Initialize(PlayerPrefs::GetInt(GameKeys::Opponent(int(i))));

        if (!tournamentNames.empty()) {
            // The names repeat when the tournaments outnumber them: with 5 names, tournament 7
            // takes entry 2.
            const TournamentTitle& name = tournamentNames[size_t(t) % tournamentNames.size()];
            if (tournamentTitle) {
                tournamentTitle->text = name.name;
                tournamentTitle->color = name.textColor;
                tournamentTitle->shadowColor = engine::Color{name.textColor.r, name.textColor.g, name.textColor.b, 0.5f};
            }
        }
        // Tournaments are stored from 0 and shown from 1.
        if (tournamentSmallLabel) tournamentSmallLabel->text = "Tournament #" + std::to_string(SavedNumbers::Sum(t, 1));

        PlayerPrefs::SetInt(GameKeys::Match, SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::Match), 1));
        const int wins = SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::TournamentMatchNumber), 1);
        PlayerPrefs::SetInt(GameKeys::TournamentMatchNumber, wins);
        // The third win completes the tournament. Resetting the count to 0 makes the next win draw
        // a new bracket.
        if (wins == 3) {
            PlayerPrefs::SetInt(GameKeys::TournamentMatchNumber, 0);
            PlayerPrefs::SetInt(GameKeys::Tournament, SavedNumbers::Sum(t, 1));
            wonTournament = true;
        }
        Play(winAudio);
    } else {
        engine::RenderSettings::fogColor = loseFog;
        if (camera) camera->backgroundColor = loseFog;
        if (title) title->text = "Keep trying!";
        if (opponent) opponent->SetInteger("Type", engine::Random::Range(1, 8));
        // The wins so far are read before they are cleared, because Match goes back by that
        // number. A tournament begun at match 9 and lost after two wins returns from 11 to 9, so
        // it starts over with the same first opponent.
        const int n = PlayerPrefs::GetInt(GameKeys::TournamentMatchNumber);
        PlayerPrefs::SetInt(GameKeys::TournamentMatchNumber, 0);
        PlayerPrefs::SetInt(GameKeys::Match, SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::Match), -(long long)n));
        Play(loseAudio);
    }
    if (titleAnim) titleAnim->SetBool("Won", won);
    for (auto& r : renderers)
        if (r) r->SetSharedMaterial(won ? winMat : loseMat);
}

void DanceScene::Update() {
    const bool tapped = engine::Input::GetMouseButtonDown(0);
    // Adds the frame's share of the time, so an empty bar fills in duration seconds.
    if (bar) bar->SetFillAmount(bar->fillAmount() + engine::Time::deltaTime() / duration);
    const bool infoShown = tournamentInfo && tournamentInfo->activeSelf();
    // A tap or the full bar moves on, whichever comes first, and not while the tournament panel is
    // already open.
    if (!_continued && !infoShown && (tapped || (bar && bar->fillAmount() >= 1))) {
        _continued = true;
        StartRoutine(Continue());
    }
    // Set by Continue after the reveal, so earlier taps do not leave the bracket. After a
    // tournament win it stays false, and taps are not handled here.
    if (moveIndicator) {
        if (playerIndicator)
            playerIndicator->SetPosition(engine::Mathf::MoveTowards(playerIndicator->position(), indicatorTarget,
                                                                    indicatorSpeed * engine::Time::deltaTime()));
        if (tapped && !_leaving) {
            _leaving = true;
            StartRoutine(Leave(false));
        }
    }
}

engine::Routine DanceScene::Continue() {
    if (!won) {
        engine::LoadScene(nextScene).OrLog();
        co_return;
    }
    Show(tournamentInfo, true);
    if (mainPanel) mainPanel->SetTrigger("Fade");
    // Start has already reset the match count by now, so the flag is what tells a finished
    // tournament from a new one.
    if (wonTournament) {
        if (tournamentGroup) tournamentGroup->alpha = 0;
        if (cupGroup) cupGroup->alpha = 1;
        Show(bonusButton, true);
        co_return;
    }
    // Start has already counted this win, so the first win passes 0 and the second 1.
    StartRoutine(Reveal(SavedNumbers::Sum(PlayerPrefs::GetInt(GameKeys::TournamentMatchNumber), -1)));
    // Reveal runs alongside. For a first win its waits add up to 2 + 1 + 1 + 1 = 5 delays, so the
    // marker sets off when the last slot is filled; after a second win the slots are done earlier.
    co_await engine::WaitForSeconds(revealDelay * 5);
    moveIndicator = true;
    Show(tapLabel, true);
}

// The store holds a character's slot number, used here as the index of its texture. A number
// outside the list gives no texture.
std::shared_ptr<engine::RenderTexture> DanceScene::TextureOfKey(const char* key) const {
    int i = PlayerPrefs::GetInt(key);
    if (i < 0 || size_t(i) >= characterTextures.size()) return nullptr;
    return characterTextures[size_t(i)];
}

// Slots without an image are passed over, so a shorter list does not stop the reveal.
void DanceScene::SetSlot(size_t slot, std::shared_ptr<engine::RenderTexture> texture) {
    if (slot < images.size() && images[slot]) images[slot]->texture = std::move(texture);
}

// Places the marker on the column the player comes from and aims it at the next: j = 0 goes from
// target 0 to 1, j = 1 from 1 to 2. Update does the moving later. Slots 0 to 3 are the
// semi-finalists, 4 and 5 the finalists.
engine::Routine DanceScene::Reveal(int j) {
    const int c = j > 0 ? 2 : 1;
    if (size_t(c) < targets.size() && targets[size_t(c)]) indicatorTarget = targets[size_t(c)]->position();
    if (playerIndicator && size_t(c - 1) < targets.size() && targets[size_t(c - 1)])
        playerIndicator->SetPosition(targets[size_t(c - 1)]->position());
    // After the second win the semi-finalists were already revealed last time, so their waits
    // shrink to zero and only the finalists appear one by one.
    const float d = j < 1 ? revealDelay : 0;
    auto playerTexture = characterTextures.empty() ? nullptr : characterTextures[0];
    co_await engine::WaitForSeconds(2 * d);
    SetSlot(0, playerTexture);
    co_await engine::WaitForSeconds(d);
    SetSlot(1, TextureOfKey(GameKeys::MiddleLayerPlayerOpponent));
    co_await engine::WaitForSeconds(d);
    SetSlot(2, TextureOfKey(GameKeys::MiddleLayerTopCharacter));
    co_await engine::WaitForSeconds(d);
    SetSlot(3, TextureOfKey(GameKeys::MiddleLayerBottomCharacter));
    if (j < 1) co_return;
    co_await engine::WaitForSeconds(revealDelay);
    SetSlot(4, playerTexture);
    co_await engine::WaitForSeconds(revealDelay);
    // Reads the winner as MakeBracket wrote it, 0 for the top character, so the face shown matches
    // the slot given the finalist's outfit.
    SetSlot(5, TextureOfKey(PlayerPrefs::GetInt(GameKeys::MiddleLayerWinner) == 0 ? GameKeys::MiddleLayerTopCharacter
                                                                                  : GameKeys::MiddleLayerBottomCharacter));
}

void DanceScene::LoadBonus() {
    // Shares _leaving with the tap in Update, so just one departure can start.
    if (_leaving) return;
    _leaving = true;
    StartRoutine(Leave(true));
}

engine::Routine DanceScene::Leave(bool bonus) {
    if (transition) transition->SetTrigger("transition");
    // Gives the transition a quarter of a second on screen before the scene is replaced.
    co_await engine::WaitForSeconds(0.25f);
    engine::LoadScene(bonus ? std::string("Bonus") : nextScene).OrLog();
}
