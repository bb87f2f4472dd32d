/*
 * Parses animation clips from JSON text held in the tests and checks sampling, time wrapping and
 * error messages. Parse returns either a clip or an error string; ParseOrFail unwraps the good
 * case, and the failure tests read the error. Sampling is tested on a track directly, with no
 * entity or runtime, and gives a glm::vec4 whatever the property, so a scalar is read from x and a
 * rotation as a quaternion.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/core/Mathf.h"
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Returns null after recording the failure, because EXPECT does not stop the test; callers need
// their own ASSERT before using the clip.
std::shared_ptr<AnimationClip> ParseOrFail(const std::string& text) {
    auto clip = AnimationClip::Parse(text, "Test");
    EXPECT_TRUE(clip) << clip.error();
    return clip ? *clip : nullptr;
}

}  // namespace

TEST(AnimationClip, SamplesKeysAndBetweenThem) {
    auto clip = ParseOrFail(R"({"tracks": [
        {"path": "Character", "property": "position", "keys": [[0.5, [0, 0, 0]], [1, [0, 2, 0]], [3, [4, 0, -2]]]},
        {"path": ".", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
        {"path": ".", "property": "color", "keys": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 0.5]]]}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 3.0f);  // the last key of any track
    const AnimationTrack& pos = clip->tracks[0];
    struct Case {
        float time;
        glm::vec3 expected;
    } cases[] = {
        {0.0f, {0, 0, 0}},                        // before the first key: the first key's value
        {0.5f, {0, 0, 0}},  {0.75f, {0, 1, 0}},   // halfway between the first two keys
        {1.0f, {0, 2, 0}},  {2.0f, {2, 1, -1}},   // halfway between the last two
        {3.0f, {4, 0, -2}}, {10.0f, {4, 0, -2}},  // after the last key: the last key's value
    };
    for (const auto& c : cases) {
        glm::vec4 v = pos.Sample(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5) << "t=" << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5) << "t=" << c.time;
        EXPECT_NEAR(v.z, c.expected.z, 1e-5) << "t=" << c.time;
    }
    // 0.05 is a quarter of the way from 0 to the key at 0.2.
    EXPECT_NEAR(clip->tracks[1].Sample(0.05f).x, 0.25f, 1e-5);
    // At the midpoint red and blue are each 0.5 and alpha is (1 + 0.5) / 2 = 0.75.
    glm::vec4 c = clip->tracks[2].Sample(0.5f);
    EXPECT_NEAR(c.x, 0.5f, 1e-5);
    EXPECT_NEAR(c.z, 0.5f, 1e-5);
    EXPECT_NEAR(c.w, 0.75f, 1e-5);
}

TEST(AnimationClip, RotationTurnsTheShortWayBetweenEulerKeys) {
    auto clip = ParseOrFail(R"({"tracks": [
        {"path": ".", "property": "rotation", "keys": [[0, [0, 350, 0]], [1, [0, 10, 0]]]}]})");
    ASSERT_TRUE(clip);
    glm::vec4 q = clip->tracks[0].Sample(0.5f);
    // Sample packs the quaternion as x, y, z, w, while the glm::quat constructor takes w first.
    glm::vec3 euler = Mathf::EulerAngles(glm::quat(q.w, q.x, q.y, q.z));
    // Through 0, not the long way round through 180.
    float yaw = euler.y > 180 ? euler.y - 360 : euler.y;
    // An angle just under 360 counts as a small negative one: 359.9995 becomes -0.0005, inside the
    // tolerance.
    EXPECT_NEAR(yaw, 0.0f, 1e-3);
}

TEST(AnimationClip, LoopingWrapsAndAOneShotStopsAtItsEnd) {
    auto looping =
        ParseOrFail(R"({"loop": true, "length": 2, "tracks": [{"path": ".", "property": "alpha", "keys": [[0, 1]]}]})");
    auto once = ParseOrFail(R"({"tracks": [{"path": ".", "property": "alpha", "keys": [[0, 1], [2, 0]]}]})");
    ASSERT_TRUE(looping && once);
    // 2.5 s is one full length of 2 s plus 0.5 s.
    EXPECT_FLOAT_EQ(looping->LocalTime(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(looping->LocalTime(1.5f), 1.5f);
    // With no length given, the last key at 2 s sets it, and later times are held there.
    EXPECT_FLOAT_EQ(once->LocalTime(2.5f), 2.0f);
    EXPECT_FLOAT_EQ(once->LocalTime(0.5f), 0.5f);
}

TEST(AnimationClip, BadDataFailsNamingTheClipAndTheMember) {
    struct Case {
        const char* text;
        // A fragment of the message, enough to show what was rejected.
        const char* mentions;
    } cases[] = {
        {"not json", "not valid JSON at line 1, column 2"},
        {"[1, 2]", "not a JSON object"},
        {R"({"tracks": 3})", "no tracks"},
        {R"({"tracks": [{"path": ".", "property": "wobble", "keys": [[0, 1]]}]})", "tracks[0].property 'wobble'"},
        {R"({"tracks": [{"path": ".", "property": "alpha", "keys": []}]})", "tracks[0].keys"},
        {R"({"tracks": [{"path": ".", "property": "alpha", "keys": [[0, 1], [0, 0]]}]})", "keys[1] is not later"},
        {R"({"tracks": [{"path": ".", "property": "alpha", "keys": [[-1, 1]]}]})", "keys[0] has a negative"},
        {R"({"tracks": [{"path": ".", "property": "scale", "keys": [[0, [1, 1]]]}]})", "needs 3 numbers"},
        {R"({"tracks": [{"path": ".", "property": "alpha", "keys": [[0, "x"]]}]})", "needs a number"},
        {R"({"tracks": [{"property": "alpha", "keys": [[0, 1]]}]})", "tracks[0].path"},
        {R"({"loop": 1, "tracks": []})", "loop"},
    };
    for (const auto& c : cases) {
        auto clip = AnimationClip::Parse(c.text, "Wobbly.json");
        EXPECT_FALSE(clip) << c.text;
        // rfind with start 0 can match only at the front, so this tests that the message begins
        // with the clip's name.
        EXPECT_EQ(clip.error().rfind("Wobbly.json: ", 0), 0u) << clip.error();
        EXPECT_NE(clip.error().find(c.mentions), std::string::npos) << clip.error();
    }
}

TEST(AnimationClip, ANameWithAControlCharacterIsShownEscapedOnTheErrorsOneLine) {
    // The raw string hands the parser a JSON escape, so the decoded name holds a real line break;
    // the message must show it as a backslash and an n.
    auto clip = AnimationClip::Parse(R"({"tracks": [{"path": ".", "property": "wob\nble", "keys": [[0, 1]]}]})", "Wobbly.json");
    ASSERT_FALSE(clip);
    EXPECT_NE(clip.error().find("'wob\\nble'"), std::string::npos) << clip.error();
    auto machine = AnimationStateMachine::Parse(R"({"states": [{"name": "Show", "then": "Hidd\n"}]})", "States.json");
    ASSERT_FALSE(machine);
    EXPECT_NE(machine.error().find("'Hidd\\n'"), std::string::npos) << machine.error();
    for (const std::string& error : {clip.error(), machine.error()}) EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}
