#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ColorScheme.h"
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AnimationController;
class AudioSource;
class Material;
class Text;
}  // namespace engine
class Ball;
class CameraMovement;
class Opponent;
class Player;
class VisitorSpawner;

// The one director of a match scene: the score, the sequence between points, the serve, the
// end of the match and of a bonus game, pause, sound and vibration.
class GameManager : public engine::Behaviour {
public:
    // When true the serve never alternates, and every rally starts from the player's power bar.
    bool playerServeOnly = false;
    engine::Ref<engine::AnimationController> transition;
    engine::Ref<engine::AnimationController> cameraZoom;
    engine::Ref<engine::Entity> canvas;
    engine::Ref<VisitorSpawner> visitors;
    engine::Ref<CameraMovement> cameraMovement;
    // The template that Serve copies; the ball in play is `ballScript`.
    engine::TemplateRef ball;
    engine::Ref<Player> player;
    engine::Ref<Opponent> opponent;
    engine::Ref<engine::Transform> spawnPos;
    engine::Ref<engine::Transform> opponentSpawnPos;
    engine::Ref<engine::AnimationController> countDown;
    engine::Ref<engine::Transform> scoreCamTarget;
    std::vector<engine::Ref<engine::Entity>> confetti;
    engine::Ref<engine::Text> playerPointsLabel, opponentPointsLabel;
    engine::Ref<engine::AnimationController> playerPointsAnim, opponentPointsAnim;
    engine::Ref<engine::AnimationController> matchPoint;
    std::vector<ColorScheme> colorSchemes;
    // Recoloured by Start from the chosen colour scheme.
    std::shared_ptr<engine::Material> floor, stadium, court;
    engine::Ref<engine::AudioSource> scorePointAudio, losePointAudio, matchPointAudio;
    engine::Ref<engine::Entity> audioLine, vibrateLine;
    engine::Ref<engine::AnimationController> pausePanel;
    engine::Ref<engine::Entity> characterAvailableIcon;
    // Turns the scene into a bonus game, where diamonds are collected and the first point ends
    // play.
    bool bonus = false;
    engine::Ref<engine::AnimationController> bonuspopup;
    engine::Ref<engine::Text> bonuspopupLabel;
    engine::Ref<engine::Text> diamondsLabel;
    engine::Ref<engine::AnimationController> diamondLabelAnim;
    // Limits how far the stored bonus goal can grow from game to game.
    int maxBonusTargets = 0;

    int playerPoints = 0, opponentPoints = 0;
    engine::Ref<Ball> ballScript;  // the most recently served ball
    // True while the sequence after a point runs; points are still counted, but no second sequence
    // starts.
    bool resetting = false;
    // Whether the next serve is the player's; false at first because the opening serve is already
    // theirs.
    bool playerServe = false;
    // Earned in this bonus game and not added to the stored total until BonusDone.
    int bonusDiamonds = 0;

    // Points needed to win the match.
    static constexpr int winningPoints = 8;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;

    void Serve();
    // `net` is true for a touch of the net and false for the court; who gains the point depends on
    // who hit last.
    void CourtTriggered(bool net);
    void WinPoint();
    void LosePoint();
    void Out();
    void FireBall();
    void AddBonus();
    void Pause();
    void SetAudio(bool change);
    void SetHaptic(bool change);
    void CharacterSelection();

    engine::Routine CheckAndReset(bool wonPoint);
    engine::Routine Done(bool wonMatch);
    engine::Routine OpponentServe();
    engine::Routine BonusDone();
    engine::Routine UpdateDiamondLabel();
    engine::Routine Freeze(bool freeze);

    // Whether the end of this bonus game has begun; it runs once.
    bool bonusEnding() const { return _bonusEnding; }
    // Whether the pause panel is up: from the press on pause, before time stands still, until
    // the resume.
    bool paused() const;

private:
    void StartBonusDone();

    bool _bonusEnding = false;
    // The delayed freeze of the latest pause, kept so that a quick resume can stop it.
    engine::RoutineHandle _pendingFreeze;
};
