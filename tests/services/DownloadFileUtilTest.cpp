/*
 * Drives the downloader against a local HTTP server and checks how often it answers, what it hands
 * over and how many requests the server saw. Fetch starts one download, runs frames until the
 * result callback has fired or its time budget is spent, and returns what the Outcome heard.
 * Reading the server's request count beside the answer is what tells a cached reply, a retry and a
 * plain download apart.
 */
#include "DownloadFixture.h"
#include "services/utils/DownloadFileUtil.h"
#include "services/utils/GlobalData.h"

using Kestrova::Utils::DownloadFileUtil;
using Mode = engine::testing::TestHttpServer::Mode;

namespace {

// What one OnDownloadFile call heard.
struct Outcome {
    // A count, not a flag, so a second answer to the same call would show as 2.
    int answers = 0;
    engine::HttpRequest download;
    std::vector<float> progress;
    // Stays at -1 until the answer comes. It uses the real-time clock, so tests subtract a start
    // time read from that same clock.
    double answeredAt = -1;

    // The callback writes through `this`, so the Outcome has to stay alive at its address until
    // the download has answered.
    DownloadFileUtil::ResultCallback Result() {
        return [this](engine::HttpRequest d) {
            ++answers;
            download = d;
            answeredAt = engine::Time::realtimeSinceStartup();
        };
    }
    DownloadFileUtil::ProgressCallback Progress() {
        return [this](float p) { progress.push_back(p); };
    }
};

struct DownloadFileUtilTest : DownloadFixture {
    DownloadFileUtil& util = DownloadFileUtil::Instance();
    // `seconds` limits the frames run: 5 s at the fixture's step of 0.005 is about 1000 frames. If
    // they run out, `answers` is still 0, so callers assert on it before reading the rest.
    Outcome Fetch(const std::string& path, float timeout, bool cache, int maxRetry, float wait = 0, float seconds = 5) {
        Outcome o;
        util.OnDownloadFile(server.Url(path), o.Result(), o.Progress(), timeout, cache, maxRetry, wait);
        FramesUntil([&] { return o.answers > 0; }, seconds);
        return o;
    }
};

}  // namespace

TEST_F(DownloadFileUtilTest, DeliversAndReusesACachedDownload) {
    server.Set("/data.bin", {200, std::string(3000, 'd')});
    Outcome first = Fetch("/data.bin", 5, true, 3);
    ASSERT_EQ(first.answers, 1);
    EXPECT_EQ(first.download.error(), "");
    EXPECT_EQ(first.download.bytes().size(), 3000u);
    // The loader keeps the request under its full URL, and it compares equal to the one delivered.
    EXPECT_EQ(Loader().GetWWW(server.Url("/data.bin")), first.download);

    Outcome again = Fetch("/data.bin", 5, true, 3);
    ASSERT_EQ(again.answers, 1);
    EXPECT_EQ(again.download, first.download);
    // A cache hit reports one progress value, 1.0, and leaves the server's count at the first
    // fetch's 1.
    EXPECT_EQ(again.progress, std::vector<float>{1.0f});
    EXPECT_EQ(server.Requests("/data.bin"), 1);

    // Without caching every request downloads.
    server.Set("/fresh.bin", {200, "x"});
    Fetch("/fresh.bin", 5, false, 3);
    Fetch("/fresh.bin", 5, false, 3);
    EXPECT_EQ(server.Requests("/fresh.bin"), 2);
    EXPECT_FALSE(Loader().GetWWW(server.Url("/fresh.bin")));
}

TEST_F(DownloadFileUtilTest, AnEmptyUrlIsAnsweredWithNoneAtOnce) {
    Outcome o;
    util.OnDownloadFile("", o.Result(), o.Progress(), 5, true, 3, 0);
    // No frame has run since the call, so the answer must have come from inside OnDownloadFile.
    EXPECT_EQ(o.answers, 1);
    EXPECT_FALSE(o.download);
    util.OnDownloadFile("", nullptr, nullptr, 5, true, 3, 0);
}

TEST_F(DownloadFileUtilTest, AStalledDownloadIsTriedMaxRetryPlusOneTimesThenAnsweredWithNone) {
    server.Set("/stall", {200, std::string(1000, 's'), Mode::Stall, 100});
    double started = engine::Time::realtimeSinceStartup();
    Outcome o = Fetch("/stall", 0.15f, true, 3);
    ASSERT_EQ(o.answers, 1);
    EXPECT_FALSE(o.download);
    // maxRetry 3 means one first attempt plus three retries. Each has to stall for 0.15 s, so the
    // answer cannot come before 0.6 s.
    EXPECT_EQ(server.Requests("/stall"), 4);
    EXPECT_GE(o.answeredAt - started, 4 * 0.15);
    // No request is left behind, and nothing more is said.
    Frames(0.2f);
    // The extra 0.2 s is longer than one time-out, so a fifth attempt or a late answer would have
    // time to show.
    EXPECT_EQ(o.answers, 1);
    EXPECT_EQ(server.Requests("/stall"), 4);
    EXPECT_EQ(engine::HttpRequest::ActiveCount(), 0);
}

TEST_F(DownloadFileUtilTest, TheStallTimeOutCountsRealSecondsAtAnyFrameRate) {
    server.Set("/stall", {200, std::string(1000, 's'), Mode::Stall, 10});
    // A time-out counted in frames would differ by a factor of eight between these two steps.
    for (float step : {1.0f / 30, 1.0f / 240}) {
        h.step = step;
        double started = engine::Time::realtimeSinceStartup();
        Outcome o = Fetch("/stall", 0.3f, false, 0);
        ASSERT_EQ(o.answers, 1) << step;
        EXPECT_FALSE(o.download);
        double took = o.answeredAt - started;
        EXPECT_GE(took, 0.3) << step;
        EXPECT_LT(took, 0.3 + DownloadFileUtil::restSeconds + 0.1) << step;
    }
    // A negative time-out counts as one second.
    h.step = 0.01f;
    double started = engine::Time::realtimeSinceStartup();
    Outcome o = Fetch("/stall", -4, false, 0);
    ASSERT_EQ(o.answers, 1);
    EXPECT_GE(o.answeredAt - started, 1.0);
    // The upper bound also rules out taking -4 as four seconds.
    EXPECT_LT(o.answeredAt - started, 1.2);
}

TEST_F(DownloadFileUtilTest, ErrorRepliesAndBrokenTransfersAreAnsweredWithTheirErrorAndNotKept) {
    server.Set("/missing", {404, "not here"});
    server.Set("/broken", {500, "oops"});
    server.Set("/dropped", {200, std::string(5000, 'd'), Mode::Drop, 1200});
    struct Case {
        const char* path;
        std::string error;
    };
    for (const Case& c : {Case{"/missing", "HTTP/1.1 404 Not Found"}, Case{"/broken", "HTTP/1.1 500 Internal Server Error"},
                          Case{"/dropped", ""}}) {
        Outcome o = Fetch(c.path, 1, true, 3);
        ASSERT_EQ(o.answers, 1) << c.path;
        ASSERT_TRUE(o.download) << c.path;
        // An empty `error` in the table means the wording is left open: some error must be there.
        if (c.error.empty()) EXPECT_NE(o.download.error(), "") << c.path;
        else EXPECT_EQ(o.download.error(), c.error);
        EXPECT_FALSE(Loader().GetWWW(server.Url(c.path))) << c.path;
        // One request despite maxRetry 3: a reply that ends with an error is handed over at once,
        // while a stall is retried.
        EXPECT_EQ(server.Requests(c.path), 1) << c.path;
    }
}

TEST_F(DownloadFileUtilTest, ASlowDripIsProgressButAPauseLongerThanTheTimeOutIsAStall) {
    // No length: the progress stays at 0 and only the arriving bytes show the transfer lives.
    server.Set("/drip", {200, std::string(240, 'p'), Mode::Drip, 24, std::chrono::milliseconds(60), false});
    // Ten pieces of 24 bytes, 60 ms apart, take about 0.6 s in all. That is past the 0.25 s
    // time-out, so the transfer passes only if each arrival restarts the count.
    Outcome o = Fetch("/drip", 0.25f, false, 0);
    ASSERT_EQ(o.answers, 1);
    ASSERT_TRUE(o.download);
    EXPECT_EQ(o.download.bytes().size(), 240u);
    EXPECT_EQ(server.Requests("/drip"), 1);

    // With a length the progress climbs and is reported as it moves.
    server.Set("/counted", {200, std::string(400, 'c'), Mode::Drip, 100, std::chrono::milliseconds(60)});
    Outcome counted = Fetch("/counted", 0.25f, false, 0);
    ASSERT_TRUE(counted.download);
    EXPECT_TRUE(std::is_sorted(counted.progress.begin(), counted.progress.end()));
    EXPECT_GT(std::count_if(counted.progress.begin(), counted.progress.end(), [](float p) { return p > 0 && p < 1; }), 0);

    server.Set("/sleepy", {200, std::string(40, 'z'), Mode::Drip, 10, std::chrono::milliseconds(600)});
    Outcome sleepy = Fetch("/sleepy", 0.2f, false, 1);
    ASSERT_EQ(sleepy.answers, 1);
    EXPECT_FALSE(sleepy.download);
    // Each 600 ms pause outlasts the 0.2 s time-out, so both the first attempt and the single
    // retry stall.
    EXPECT_EQ(server.Requests("/sleepy"), 2);
}

TEST_F(DownloadFileUtilTest, TheInitialWaitIsGameTimeBeforeTheFirstAttempt) {
    server.Set("/later", {200, "ok"});
    Outcome o;
    util.OnDownloadFile(server.Url("/later"), o.Result(), nullptr, 5, false, 0, 0.4f);
    Frames(0.25f);
    // About 0.25 s of game time has passed, less than the 0.4 s wait.
    EXPECT_EQ(server.Requests("/later"), 0);
    FramesUntil([&] { return o.answers > 0; });
    EXPECT_EQ(server.Requests("/later"), 1);
    EXPECT_EQ(o.download.text(), "ok");
}

TEST_F(DownloadFileUtilTest, TheDownloaderSurvivesSceneLoads) {
    h.Frame();
    EXPECT_NE(util.entity().GetComponent<Kestrova::Utils::GlobalData>(), nullptr);
    // No scene is loaded here; survival is judged by the entity living in the persistent scene.
    EXPECT_EQ(util.entity().scene(), &h.runtime.persistentScene());
    EXPECT_EQ(util.entity().name, "[@DownloadFileUtil]");
}
