#include "MetaFixture.h"
#include "engine/core/Entity.h"
#include "engine/presentation/AnimationController.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace {

// Where the character model has its head and its racket hand, and where the glasses model has
// its lenses (tools/models/make_models.py builds them so; a designer's export keeps them).
constexpr glm::vec3 kHeadCentre{0, 1.6f, 0};
constexpr float kHeadRadius = 0.165f;
constexpr glm::vec3 kHand{0.45f, 1.0f, 0.1f};
constexpr glm::vec3 kLens[] = {{-0.065f, 0.02f, 0.165f}, {0.065f, 0.02f, 0.165f}};

struct Move {
    const char* name;
    const char* states;  // the state machine that plays it
    int type;            // the dancer's "Type", or 0 for a stroke
    const char* trigger;
};

struct Worst {
    float lensFromHead = 0, gripFromHand = 0, lowest = 1e9f;
};

}  // namespace

// A fast turn is where an attachment that is not really held shows: the glasses must stay on
// the face and the racket in the hand through every dance and stroke, and no turn may take the
// body through the floor it stands on.
TEST(CharacterPoses, GlassesAndRacketStayOnTheBodyAndTheBodyAboveTheFloorThroughEveryMove) {
    const Move moves[] = {
        {"Dance 1", "Dancer", 1, nullptr},  {"Dance 2", "Dancer", 2, nullptr},
        {"Dance 3", "Dancer", 3, nullptr},  {"Dance 4", "Dancer", 4, nullptr},
        {"Dance 5", "Dancer", 5, nullptr},  {"Dance 6", "Dancer", 6, nullptr},
        {"Dance 7", "Dancer", 7, nullptr},  {"Hit right", "Character", 0, "Hit right"},
        {"Serve", "Character", 0, "Serve"}, {"Power serve", "Character", 0, "Power serve"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        MetaFixture f;
        ASSERT_TRUE(f.Load("Dance scene"));
        f.Frames(2);
        auto& anim = f.Get<engine::AnimationController>("Player Dancer");
        anim.states = move.states;
        anim.SetInteger("Type", move.type);
        if (move.trigger) {
            f.Frames(10);
            anim.SetTrigger(move.trigger);
        }
        engine::Transform& body = f.Find("Player Dancer/Character")->transform();
        engine::Transform& glasses = f.Find("Player Dancer/Character/Glasses")->transform();
        engine::Transform& racket = f.Find("Player Dancer/Character/Racket")->transform();
        const float floor = f.Find("Player Dancer")->transform().position().y;
        Worst worst;
        bool played = false;
        for (int frame = 0; frame < 80; ++frame) {  // longer than any of the clips
            f.Frames(1);
            played = played || anim.currentState() == move.name;
            // Measured in the body's own space, so a squash or stretch of the whole figure counts as none.
            auto onBody = [&](const engine::Transform& t, glm::vec3 p) {
                return body.InverseTransformPoint(t.TransformPoint(p));
            };
            for (glm::vec3 lens : kLens)
                worst.lensFromHead = std::max(worst.lensFromHead, glm::distance(onBody(glasses, lens), kHeadCentre));
            worst.gripFromHand = std::max(worst.gripFromHand, glm::distance(onBody(racket, glm::vec3(0)), kHand));
            float headBottom = body.TransformPoint(kHeadCentre).y - kHeadRadius;
            worst.lowest = std::min({worst.lowest, body.position().y - floor, headBottom - floor});
        }
        EXPECT_TRUE(played) << "the move never played";
        EXPECT_LT(worst.lensFromHead, kHeadRadius + 0.03f) << "the glasses leave the face";
        EXPECT_LT(worst.gripFromHand, 0.02f) << "the racket leaves the hand";
        // A crouch before a jump may squash the feet a little into the ground, no more.
        EXPECT_GT(worst.lowest, -0.1f) << "the body goes through the floor";
    }
}
