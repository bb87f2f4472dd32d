/*
 * Fills the engine's shared type registry with the behaviour classes of a match, one Add call for
 * each. The function keeps no state of its own, and it has to run before a scene that names these
 * classes is loaded. The full headers are included because each class is passed as a template
 * argument.
 */
#include "game/GameTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/Ball.h"
#include "game/BounceSound.h"
#include "game/CameraMovement.h"
#include "game/CourtTrigger.h"
#include "game/CrowdVoice.h"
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
#include "game/SwipeHint.h"
#include "game/Target.h"
#include "game/Visitor.h"
#include "game/VisitorSpawner.h"

// A new behaviour needs both its include above and its own Add line here. The compiler gives no
// hint when the Add line is left out.
void RegisterGameTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Add<GameManager>();
    r.Add<Ball>();
    r.Add<CourtTrigger>();
    r.Add<Target>();
    r.Add<Player>();
    r.Add<Opponent>();
    r.Add<PowerupBallSpawner>();
    r.Add<PowerupBall>();
    r.Add<RandomForce>();
    r.Add<CameraMovement>();
    r.Add<EncouragingText>();
    r.Add<FingerTrail>();
    r.Add<FaceCamera>();
    r.Add<RotateReferee>();
    r.Add<RandomPitch>();
    r.Add<MoveUp>();
    r.Add<Lifetime>();
    r.Add<VisitorSpawner>();
    r.Add<Visitor>();
    r.Add<BounceSound>();
    r.Add<CrowdVoice>();
    r.Add<SwipeHint>();
}
