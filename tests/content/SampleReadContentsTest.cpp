/*
 * Runs the sample loader component in a harness and judges it by what it writes to the log. The
 * HTTP system is added before the component, and a load needs frames to finish, so a test waits
 * for it before searching the log. One test follows a request through to the parsed notes and
 * another does so with an asset root that holds no content. The rest call the content and file
 * functions directly, without a request.
 */
#include "content/SampleReadContents.h"
#include "engine/core/Assets.h"
#include "engine/net/HttpSystem.h"
#include "engine/testing/Harness.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

using Kestrova::Data::SampleReadContents;
namespace fs = std::filesystem;

namespace {

struct LoaderFixture {
    engine::testing::Harness harness;
    SampleReadContents* loader = nullptr;

    LoaderFixture() {
        harness.AddSystem<engine::HttpSystem>();
        loader = &harness.runtime.CreateEntity("Sample").AddComponent<SampleReadContents>();
        harness.Frame();
    }
    // Frames until the request has come back and been handled.
    void LoadAndWait() {
        loader->Load();
        // The cap of 300 frames ends the wait when neither the result heading nor an error ever
        // turns up.
        for (int i = 0; i < 300 && !harness.LogContains("Here is the result of Content Tool") && !harness.LogContains("Error:");
             ++i)
            harness.Frame();
    }
    std::string Find(const std::string& prefix) const {
        for (const auto& line : harness.log())
            if (line.text.rfind(prefix, 0) == 0) return line.text;
        return {};
    }
};

}  // namespace

TEST(SampleReadContents, LogsTheAdvancedNotesOfTheShippedSample) {
    LoaderFixture f;
    f.LoadAndWait();
    EXPECT_EQ(f.Find("Load Content In:"), "Load Content In:" + engine::Assets::StreamingPath() + "/Content_Sample.bin");
    EXPECT_EQ(f.Find("Size Of File:"), "Size Of File:1024");
    EXPECT_TRUE(f.harness.LogContains("Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  "
                                      "<stingIndex>: line index (max=5 line)"));
    // One log entry holds the whole table, so its heading line is taken off before the rows are
    // read.
    std::string notes = f.Find("ID\tIndex\t TimeAppear:");
    // The sample song's Advanced section: taps walking the lanes from 14.4 s at 100 bpm, then
    // a long note (lane 0) that ends after the short one (lane 6) started after it.
    std::istringstream lines(notes);
    std::string header;
    std::getline(lines, header);
    std::vector<std::tuple<int, int, float>> rows;
    int order, lane;
    float time;
    while (lines >> order >> lane >> time) rows.emplace_back(order, lane, time);
    ASSERT_EQ(rows.size(), 12u) << notes;
    // The times do not simply rise: row 9 has 16.8 s after row 8's 17.1 s, so sorting the rows by
    // time would break this.
    const std::tuple<int, int, float> expected[] = {{0, 0, 14.4f}, {1, 1, 14.7f}, {2, 2, 15.0f}, {8, 6, 17.1f}, {9, 0, 16.8f}};
    // The first value is used as a row position up to 9, which is why the size check above has to
    // end the test.
    for (const auto& [o, l, t] : expected) {
        EXPECT_EQ(std::get<1>(rows[o]), l) << o;
        EXPECT_NEAR(std::get<2>(rows[o]), t, 1e-4) << o;
    }
    EXPECT_FALSE(f.harness.LogContains("Error:"));
}

TEST(SampleReadContents, AFailedRequestIsReportedAndNotDecrypted) {
    fs::path empty = fs::temp_directory_path() / ("no-streaming-" + std::to_string(::getpid()));
    fs::create_directories(empty / "streaming");
    std::string root = engine::Assets::Root();
    // Changed before the fixture is made and put back after it has gone, so the loader sees the
    // empty root throughout.
    engine::Assets::SetRoot(empty.string());
    {
        LoaderFixture f;
        f.LoadAndWait();
        EXPECT_NE(f.Find("Error:"), "");
        EXPECT_EQ(f.Find("Size Of File:"), "");
        EXPECT_EQ(f.Find("Error:Content decryption failed"), "");
    }
    engine::Assets::SetRoot(root);
    fs::remove_all(empty);
}

TEST(SampleReadContents, ContentThatFailsReachesTheErrorLog) {
    LoaderFixture f;
    const uint8_t garbage[32] = {1, 2, 3};
    f.loader->LoadContent(garbage);
    EXPECT_EQ(f.Find("Error:"), "Error:Content decryption failed: the padding is wrong (a wrong password or corrupt content)");
    // Find returns the earliest match, so the first error has to go before the second can be seen.
    f.harness.ClearLog();
    f.loader->LoadContent({});
    EXPECT_EQ(f.Find("Error:"), "Error:MIDI file is empty");
}

TEST(SampleReadContents, LoadFileReadsOnlyExistingFiles) {
    EXPECT_FALSE(SampleReadContents::LoadFile(""));
    EXPECT_FALSE(SampleReadContents::LoadFile("/nonexistent/Content_Sample.bin"));
    // A directory exists but is not a file, so it is refused as well.
    EXPECT_FALSE(SampleReadContents::LoadFile(fs::temp_directory_path().string()));
    auto bytes = SampleReadContents::LoadFile(engine::Assets::StreamingPath() + "/Content_Sample.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 1024u);
}
