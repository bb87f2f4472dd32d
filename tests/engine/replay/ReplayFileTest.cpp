/*
 * Pins down what a replay file must keep and what it must refuse, by passing one hand-made replay
 * through Encode and Decode. Sample builds that replay from values that are easily lost on the
 * way, and the tests either compare it with what comes back or spoil it first. Spoiling happens at
 * two levels: on the encoded bytes, where the format check or the checksum should object, and on
 * the members before encoding, where the checksum is right and only the checks on contents can
 * object.
 */
#include "engine/replay/ReplayFile.h"
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

engine::ReplayFile Sample() {
    engine::ReplayFile f;
    f.header.build = engine::ReplayFile::ThisBuild();
    f.header.host = "window";
    f.header.scene = "Match";
    // The largest 64-bit value; going through a double or a signed integer would not keep it.
    f.header.seed = 18446744073709551615ULL;
    f.header.canvas = true;
    f.header.windowWidth = 720;
    f.header.windowHeight = 1280;
    f.header.buildSettings = "built-in";
    f.header.buildSettingsDigest = "0123456789abcdef";
    // One int, one string and two awkward floats. NaN is unequal to itself and -0.0f equals 0.0f,
    // so the test looks at them with isnan and signbit instead of EXPECT_EQ.
    f.header.store = {{"Diamonds", 25}, {"volume", std::nanf("")}, {"_timer", std::string("Standby")}, {"neg", -0.0f}};
    // Measured frame times, a press, a swipe and a release; touch counts beyond a mouse's.
    f.frames = {{0.0f, {{0, 0}, false, 0}},         {0.016f, {{270, 480}, true, 1}}, {0.017f, {{300.5f, 470}, true, 1}},
                {0.017f, {{300.5f, 470}, true, 1}}, {0.25f, {{310, 460}, false, 0}}, {0.016f, {{310, 460}, true, 3}}};
    // The body holds a zero byte and 0xff, so it survives only if it is stored by length and not
    // as text. The second answer is a failed request: status 0, an error and no body.
    f.answers = {{0, 12, 200, "http://127.0.0.1:8642/", "", {'0', '1', '/', '0', '3', 0, 0xff}},
                 {1, 40, 0, "https://example.invalid/x.png", "Could not resolve host", {}}};
    f.outcome = {{"points", {"player", "opponent"}}, {"digest", "feedfacecafebeef"}};
    return f;
}

TEST(ReplayFile, KeepsEveryFrameHeaderAndOutcomeExactly) {
    auto original = Sample();
    auto read = engine::ReplayFile::Decode(original.Encode(), "r.replay");
    // Must be an ASSERT, since the lines below reach into the result, which holds a value only on
    // success.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->header.build, original.header.build);
    EXPECT_EQ(read->header.host, "window");
    EXPECT_EQ(read->header.seed, original.header.seed);
    EXPECT_TRUE(read->header.canvas);
    EXPECT_EQ(read->header.windowWidth, 720);
    ASSERT_EQ(read->header.store.size(), 4u);
    EXPECT_EQ(std::get<int>(read->header.store[0].second), 25);
    EXPECT_TRUE(std::isnan(std::get<float>(read->header.store[1].second)));
    EXPECT_EQ(std::get<std::string>(read->header.store[2].second), "Standby");
    EXPECT_TRUE(std::signbit(std::get<float>(read->header.store[3].second)));
    ASSERT_EQ(read->frames.size(), original.frames.size());
    for (size_t i = 0; i < original.frames.size(); ++i) {
        const auto &a = original.frames[i], &b = read->frames[i];
        // Compares the bits, because a replayed frame time has to be identical and not merely
        // close or equal in value.
        EXPECT_EQ(std::bit_cast<uint32_t>(a.frameTime), std::bit_cast<uint32_t>(b.frameTime)) << "frame " << i;
        EXPECT_EQ(a.pointer.position, b.pointer.position) << "frame " << i;
        EXPECT_EQ(a.pointer.held, b.pointer.held) << "frame " << i;
        EXPECT_EQ(a.pointer.touchCount, b.pointer.touchCount) << "frame " << i;
    }
    ASSERT_EQ(read->answers.size(), 2u);
    EXPECT_EQ(read->answers[0].body, original.answers[0].body);
    EXPECT_EQ(read->answers[0].frame, 12u);
    EXPECT_EQ(read->answers[1].error, "Could not resolve host");
    EXPECT_EQ(read->answers[1].request, 1u);
    EXPECT_EQ(read->outcome, original.outcome);
}

TEST(ReplayFile, AnUnchangedFrameTakesOneByte) {
    engine::ReplayFile f = Sample();
    const size_t before = f.Encode().size();
    // Repeats the last frame 1000 times. The size may grow by exactly 1000, so each repeat costs
    // one byte and the rest of the file must keep its length.
    f.frames.insert(f.frames.end(), 1000, f.frames.back());
    EXPECT_EQ(f.Encode().size(), before + 1000);
}

// Every way a file can be wrong gives one line naming the file and no replay.
TEST(ReplayFile, RefusesWhatIsNotAWholeReplayOfThisFormat) {
    const std::string good = Sample().Encode();
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string flipped = good;
    // Changes a single bit in the middle of the file, leaving the length and the start as they
    // were.
    flipped[good.size() / 2] ^= 0x20;
    std::string newer = good;
    // Byte 8 comes right after the eight letters of the magic. The checksum is not made again, so
    // the expected message also requires the format to be judged before the checksum; otherwise a
    // newer file would be reported as damaged.
    newer[8] = 2;
    std::vector<Case> cases = {
        {"empty", "", "not a replay"},
        {"another file", "PK\x03\x04 a zip file", "not a replay"},
        {"the magic alone", "TNREPLAY", "ends early"},
        {"cut short", good.substr(0, good.size() - 20), "checksum does not match"},
        {"cut to the header", good.substr(0, 40), "checksum does not match"},
        {"a flipped byte", flipped, "checksum does not match"},
        {"bytes after its end", good + "x", "checksum does not match"},
        {"a newer format", newer, "format 2, and this build reads format 1 only"},
    };
    for (auto& c : cases) {
        auto read = engine::ReplayFile::Decode(c.bytes, "bug.replay");
        ASSERT_FALSE(read) << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(read.error().rfind("bug.replay: ", 0), 0u) << c.what << ": " << read.error();
        EXPECT_NE(read.error().find(c.says), std::string::npos) << c.what << ": " << read.error();
        EXPECT_EQ(read.error().find('\n'), std::string::npos) << c.what;
    }
}

// A file whose seal was made again over changed contents (as a tool could) is still checked
// member by member.
TEST(ReplayFile, RefusesAResealedFileWithImpossibleContents) {
    struct Case {
        const char* what;
        void (*change)(engine::ReplayFile&);
        const char* says;
    };
    // The messages count from 1 while the vectors count from 0: spoiling frames[1] must be
    // reported as "frame 2", and answers[0] as "network answer 1".
    const Case cases[] = {
        {"a negative frame time", [](engine::ReplayFile& f) { f.frames[1].frameTime = -1; }, "frame 2: no frame time"},
        {"an endless frame time", [](engine::ReplayFile& f) { f.frames[1].frameTime = INFINITY; }, "frame 2: no frame time"},
        {"a pointer at NaN", [](engine::ReplayFile& f) { f.frames[2].pointer.position.x = NAN; }, "frame 3: the pointer"},
        {"a touch count of -1", [](engine::ReplayFile& f) { f.frames[0].pointer.touchCount = -1; }, "frame 1: no touch count"},
        {"an unknown host", [](engine::ReplayFile& f) { f.header.host = "phone"; }, "'host' is no host"},
        {"a window of no size", [](engine::ReplayFile& f) { f.header.windowWidth = 0; }, "'windowWidth' is not a size"},
        {"an answer of no status", [](engine::ReplayFile& f) { f.answers[0].status = -1; }, "network answer 1: no HTTP status"},
    };
    for (auto& c : cases) {
        // A fresh sample for each case keeps one change from hiding the next. Encode runs after
        // the change, so the checksum covers the spoiled contents and Decode gets as far as the
        // member checks.
        auto f = Sample();
        c.change(f);
        auto read = engine::ReplayFile::Decode(f.Encode(), "bug.replay");
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.error().find(c.says), std::string::npos) << c.what << ": " << read.error();
    }
}

}  // namespace
