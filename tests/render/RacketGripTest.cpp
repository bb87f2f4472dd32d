#include "app/TypeRegistration.h"
#include "engine/core/Entity.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Renderer.h"
#include "engine/testing/Harness.h"
#include "render/MeshData.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The character model's shape as tools/models/make_models.py builds it, in the body's own
// space (y up, facing +z): the racket hand, and the parts a racket must never pass through,
// each a capsule (two ends and a radius), a little inside the surface so a graze does not count.
constexpr glm::vec3 kHand{0.45f, 1.0f, 0.1f};
struct Capsule {
    const char* part;
    glm::vec3 a, b;
    float radius;
};
const Capsule kBody[] = {
    {"torso", {0, 0.95f, 0}, {0, 1.30f, 0}, 0.18f},
    {"head", {0, 1.6f, 0}, {0, 1.6f, 0}, 0.155f},
    {"right leg", {0.11f, 0.12f, 0}, {0.11f, 0.86f, 0}, 0.07f},
    {"left leg", {-0.11f, 0.12f, 0}, {-0.11f, 0.86f, 0}, 0.07f},
    {"left upper arm", {-0.25f, 1.34f, 0}, {-0.31f, 1.10f, 0}, 0.055f},
    {"left forearm", {-0.31f, 1.10f, 0}, {-0.33f, 0.88f, 0.04f}, 0.04f},
};

float Distance(const Capsule& c, glm::vec3 p) {
    glm::vec3 ab = c.b - c.a;
    float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - c.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, c.a + t * ab);
}

struct Move {
    const char* name;
    const char* states;  // the state machine that plays it
    int type;            // the dancer's "Type", or 0 for the idle and the strokes
    const char* trigger;
};

}  // namespace

// A racket is held when the hand closes round its grip, a little above the grip's end, and it
// stays so through every move: no swing or dance takes it through the body that holds it.
TEST(RacketGrip, TheRacketIsInTheHandAndNeverPassesThroughTheBody) {
    render::MeshData racket;
    std::string error;
    ASSERT_TRUE(render::MeshData::FromGlb(std::string(TENNIS_ASSET_DIR) + "/models/racket.glb", racket, error)) << error;
    const Move moves[] = {
        {"Idle", "Character", 0, nullptr},
        {"Dance 1", "Dancer", 1, nullptr},
        {"Dance 2", "Dancer", 2, nullptr},
        {"Dance 3", "Dancer", 3, nullptr},
        {"Dance 4", "Dancer", 4, nullptr},
        {"Dance 5", "Dancer", 5, nullptr},
        {"Dance 6", "Dancer", 6, nullptr},
        {"Dance 7", "Dancer", 7, nullptr},
        {"Hit right", "Character", 0, "Hit right"},
        {"Serve", "Character", 0, "Serve"},
        {"Power serve", "Character", 0, "Power serve"},
    };
    static bool registered = (RegisterAllTypes(), true);
    (void)registered;
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        engine::testing::Harness h;
        auto loaded = h.Load("Dance scene");
        ASSERT_TRUE(loaded) << loaded.error();
        h.Frames(2);
        auto* anim = h.runtime.FindEntity("Player Dancer")->GetComponent<engine::AnimationController>();
        anim->states = move.states;
        anim->SetInteger("Type", move.type);
        if (move.trigger) {
            h.Frames(10);
            anim->SetTrigger(move.trigger);
        }
        engine::Transform& body = h.runtime.FindEntity("Player Dancer/Character")->transform();
        engine::Renderer* frame = nullptr;
        for (engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>())
            if (r->mesh == "racket" && r->transform().IsChildOf(body)) frame = r;
        ASSERT_TRUE(frame) << "the dancer holds no racket";
        float worstGrip = 0, lowestHold = 1, highestHold = 0;
        std::string through;
        for (int f = 0; f < 80 && through.empty(); ++f) {  // longer than any of the moves
            h.Frames(1);
            // Where the hand lies along the racket, in the racket's own space.
            glm::vec3 hold = frame->transform().InverseTransformPoint(body.TransformPoint(kHand));
            worstGrip = std::max(worstGrip, glm::length(glm::vec2(hold.x, hold.z)));
            lowestHold = std::min(lowestHold, hold.y);
            highestHold = std::max(highestHold, hold.y);
            for (size_t i = 0; i < racket.vertices.size() && through.empty(); i += 7) {
                glm::vec3 p = body.InverseTransformPoint(frame->transform().TransformPoint(racket.vertices[i].position));
                for (const Capsule& c : kBody)
                    if (Distance(c, p) < c.radius) through = c.part;
            }
        }
        EXPECT_EQ(through, "") << "the racket passes through the " << through;
        EXPECT_LT(worstGrip, 0.02f) << "the hand is beside the grip, not round it";
        // The grip runs 0 to 0.2 along the racket: the hand holds it above its end, not at it.
        EXPECT_GT(lowestHold, 0.04f) << "the racket stands on the hand";
        EXPECT_LT(highestHold, 0.15f) << "the hand holds the racket by its throat";
    }
}
