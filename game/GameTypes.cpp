#include "game/GameTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/Ball.h"
#include "game/CameraMovement.h"
#include "game/CourtTrigger.h"
#include "game/EncouragingText.h"
#include "game/FaceCamera.h"
#include "game/FingerTrail.h"
#include "game/GameManager.h"
#include "game/Lifetime.h"
#include "game/MoveUp.h"
#include "game/Opponent.h"
#include "game/Player.h"
#include "game/PowerupBall.h"
#include "game/PowerupBallSpawner.h"
#include "game/RandomForce.h"
#include "game/RandomPitch.h"
#include "game/RotateReferee.h"
#include "game/Target.h"
#include "game/Visitor.h"
#include "game/VisitorSpawner.h"

void RegisterGameTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Add<GameManager>("GameManager");
    r.Add<Ball>("Ball");
    r.Add<CourtTrigger>("CourtTrigger");
    r.Add<Target>("Target");
    r.Add<Player>("Player");
    r.Add<Opponent>("Opponent");
    r.Add<PowerupBallSpawner>("PowerupBallSpawner");
    r.Add<PowerupBall>("PowerupBall");
    r.Add<RandomForce>("RandomForce");
    r.Add<CameraMovement>("CameraMovement");
    r.Add<EncouragingText>("EncouragingText");
    r.Add<FingerTrail>("FingerTrail");
    r.Add<FaceCamera>("FaceCamera");
    r.Add<RotateReferee>("RotateReferee");
    r.Add<RandomPitch>("RandomPitch");
    r.Add<MoveUp>("MoveUp");
    r.Add<Lifetime>("Lifetime");
    r.Add<VisitorSpawner>("VisitorSpawner");
    r.Add<Visitor>("Visitor");
}
