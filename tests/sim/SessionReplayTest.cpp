/*
 * Records a simulated bot match to a file, reads it back and plays it again without a display,
 * then compares the replay's outcome with the one stored in the file. One test replays the
 * recording untouched; the others alter the pointer input or the starting store first and expect
 * the outcome to change.
 */
#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/replay/ReplayFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "sim/MatchSimulator.h"
#include "sim/ScratchFolder.h"
#include "sim/SessionOutcome.h"
#include "sim/SessionReplayer.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A bot's match recorded by the simulator, read back.
engine::ReplayFile RecordMatch(uint64_t seed, double skill) {
    // The initializer runs on the first call only, so the types are registered before the first
    // simulator exists and not again for later recordings.
    static bool registered = [] {
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)registered;
    auto folder = ScratchFolder::Make("tennis-replay-test");
    EXPECT_TRUE(folder.ok());
    MatchSimulator::Options options;
    options.seed = seed;
    options.skill = skill;
    options.record = (*folder / "match.replay").string();
    MatchSimulator simulator(options);
    auto run = simulator.Run();
    EXPECT_TRUE(run.ok()) << run.error();
    // The file has to be read before its folder is removed. The result is checked only afterwards,
    // so the folder goes even when reading failed.
    auto file = engine::ReplayFile::Read(options.record);
    std::filesystem::remove_all(*folder);
    EXPECT_TRUE(file.ok()) << file.error();
    // EXPECT_TRUE doesn't stop the test, so a failed read hands back an empty recording instead of
    // dereferencing an error.
    return file.ok() ? std::move(*file) : engine::ReplayFile{};
}

// Takes the recording by value: callers pass their own and still have its outcome and frames to
// compare with. A failed run gives a null json.
nlohmann::json Replay(engine::ReplayFile file) {
    SessionReplayer replay(std::move(file));
    auto played = replay.RunHeadless();
    EXPECT_TRUE(played.ok()) << played.error();
    return played.ok() ? *played : nlohmann::json();
}

}  // namespace

TEST(SessionReplay, ABotMatchReplaysToWhatItDid) {
    auto file = RecordMatch(7, 0.8);
    EXPECT_EQ(file.header.host, "sim");
    EXPECT_EQ(file.header.build, engine::ReplayFile::ThisBuild());
    const auto& recorded = file.outcome;
    // A match runs until one side has 8 points, so fewer means that it didn't finish. This also
    // keeps two empty outcomes from passing as equal.
    ASSERT_GE(recorded["points"].size(), 8u);
    EXPECT_FALSE(recorded["writes"].empty());
    auto replayed = Replay(file);
    // The list of differences comes before the digest because it names what departed, where the
    // digest only tells that something did.
    EXPECT_EQ(SessionOutcome::Differences(recorded, replayed), std::vector<std::string>{});
    EXPECT_EQ(replayed["digest"], recorded["digest"]);
    EXPECT_EQ(replayed["frames"], file.frames.size());
}

// A player who stops touching halfway plays another match: the replay says where it departs.
TEST(SessionReplay, AChangedPointerIsCaughtAtTheFirstPointItMoves) {
    auto file = RecordMatch(7, 0.8);
    const auto recorded = file.outcome;
    // Only the second half loses its input: of 1000 frames, 500 to 999 are blanked, and the replay
    // has the same input as the recording up to there.
    for (size_t i = file.frames.size() / 2; i < file.frames.size(); ++i) file.frames[i].pointer = {};
    auto replayed = Replay(file);
    auto differences = SessionOutcome::Differences(recorded, replayed);
    ASSERT_FALSE(differences.empty());
    // rfind with position 0 tests for a prefix, so the first difference must begin with "point",
    // whatever follows it.
    EXPECT_EQ(differences[0].rfind("point", 0), 0u) << differences[0];
    EXPECT_NE(replayed["digest"], recorded["digest"]);
}

// The replay begins with the store the recording found, not with whatever this process holds.
TEST(SessionReplay, PlaysFromTheStoreTheSessionFound) {
    auto file = RecordMatch(3, 1.0);
    // Only the starting store changes; the recorded frames stay as they were.
    file.header.store.emplace_back("Diamonds", 40);
    auto replayed = Replay(file);
    bool sawDiamonds = false;
    for (auto& w : replayed["writes"])
        if (w[0] == "Diamonds") {
            // Each write is a name and a value. Starting from 40, the first added diamond writes
            // 41, so a value of 40 or less means that the replay ignored the recorded store.
            EXPECT_GT(w[1].get<int>(), 40) << "a near-full serve adds one to what the store held";
            sawDiamonds = true;
        }
    // Without this flag the loop would also pass when no diamond was ever written.
    EXPECT_TRUE(sawDiamonds) << "a bot of skill 1 serves near the top of the bar";
    // The stored outcome is the original's, so the new start shows as a difference.
    EXPECT_FALSE(SessionOutcome::Differences(file.outcome, replayed).empty());
}
