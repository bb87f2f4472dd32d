/*
 * Checks the daily reward's countdown against a server's clock, the parser of the server's reply,
 * and the time server itself. Reward stores an earlier claim in PlayerPrefs, then builds the
 * button, caption, bar and time fetcher in code, while a loopback HTTP server supplies the reply.
 * Replies travel over real sockets, so tests run frames through Until, often until the log reports
 * a finished time check, and clear the log before waiting for another one.
 */
#include "MetaFixture.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TestHttpServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/DailyReward.h"
#include "meta/GameKeys.h"
#include "meta/TimeManager.h"
#include "meta/TimeServer.h"
#include "meta/ServerTime.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using engine::PlayerPrefs;
using engine::testing::TestHttpServer;

namespace {

// The reward button of the start panel and the time fetcher, built in code, asking `url`.
struct Reward {
    MetaFixture f;
    TimeManager* time = nullptr;
    DailyReward* reward = nullptr;
    engine::Button* button = nullptr;
    engine::Text* caption = nullptr;
    engine::Image* fill = nullptr;

    // An empty `timer` or a zero `date` leaves its key unset, as on a fresh installation. The keys
    // are written before the components are created, so these find the stored claim when they
    // start. Hours, minutes and seconds together make up the waiting period.
    Reward(const std::string& url, const std::string& timer, int date, int hours, int minutes = 0, int seconds = 0) {
        f.harness.AddSystem<engine::HttpSystem>();
        if (!timer.empty()) PlayerPrefs::SetString(GameKeys::Timer, timer);
        if (date) PlayerPrefs::SetInt(GameKeys::Date, date);
        auto& rt = f.harness.runtime;
        time = &rt.CreateEntity("Time Manager").AddComponent<TimeManager>();
        time->_url = url;
        engine::Entity& e = rt.CreateEntity("Daily Reward");
        button = &e.AddComponent<engine::Button>();
        caption = &rt.CreateEntity("Caption", &e.transform()).AddComponent<engine::Text>();
        fill = &rt.CreateEntity("Progress", &e.transform()).AddComponent<engine::Image>();
        fill->filled = true;
        reward = &e.AddComponent<DailyReward>();
        reward->timeLabel = engine::Ref<engine::Text>(caption);
        reward->timerButton = engine::Ref<engine::Button>(button);
        reward->_progress = engine::Ref<engine::Image>(fill);
        reward->hours = hours;
        reward->minutes = minutes;
        reward->seconds = seconds;
        reward->RewardToEarn = 20;
        button->onClick.push_back({engine::Ref<engine::Entity>(&e), "DailyReward", "rewardClicked"});
    }
    // Frames until `done` holds, giving the loopback server real time to answer.
    bool Until(const std::function<bool()>& done, int frames = 600) {
        // The sleep gives the server's side real time, so the default 600 frames wait at least 0.6
        // s before giving up.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            f.harness.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last frame may have made the condition true, so it is asked once more.
        return done();
    }
    bool Claimable() const { return button->interactable && caption->text == "CLAIM REWARD"; }
};

std::string Unreachable() {
    // A port that was free a moment ago: nothing listens there.
    TimeServer probe;
    EXPECT_EQ(probe.Start(0), "");
    // Read while the server runs, because the address holds the port that Start(0) picked.
    std::string url = probe.url();
    probe.Stop();
    return url;
}

}  // namespace

// With neither key stored there is no period to wait for, so the reward is on offer at once and no
// time check is logged.
TEST(DailyReward, AFreshInstallationIsClaimableWithoutAskingTheServer) {
    TestHttpServer server;
    Reward r(server.Url("/time"), "", 0, 8);
    r.f.Frames(2);
    EXPECT_TRUE(r.Claimable());
    EXPECT_TRUE(r.f.harness.LogContains("==> Enableing button"));
    EXPECT_FALSE(r.f.harness.LogContains("==> Checking for new time"));
}

// A claim at 10:00:00 with 8 hours to wait ends at 18:00:00, so at 16:00:00 two hours are left and
// the bar stands at 2 / 8 = 0.25. A later date pays whatever the hour: from 22:00:00 to 01:00:00
// only three hours have passed. "Standby" stands for a claim whose start is not known yet; the
// reply fills in time and date, and the bar is full because the whole period lies ahead. A stored
// date later than the server's pays nothing and leaves both keys alone.
TEST(DailyReward, TheServerTimeDecidesAfterEveryStart) {
    struct Case {
        const char* what;
        std::string timer;
        int date;
        std::string reply;
        bool claimable;
        std::string caption;
        std::string timerAfter;
        int dateAfter;
        float fill;  // < 0: not looked at
    };
    // The period is 8 hours.
    const Case cases[] = {
        {"claimed, server time not yet known", "Standby", 0, "2026-12-23/10:00:00", false, "NOT READY", "10:00:00", 20261223, 1},
        {"a later date", "22:00:00", 20261222, "2026-12-23/01:00:00", true, "CLAIM REWARD", "22:00:00", 20261222, -1},
        {"same date, period just over", "10:00:00", 20261223, "2026-12-23/18:00:00", true, "CLAIM REWARD", "10:00:00", 20261223,
         0},
        {"same date, two hours left", "10:00:00", 20261223, "2026-12-23/16:00:00", false, "NOT READY", "10:00:00", 20261223,
         0.25f},
        {"the date goes backwards", "10:00:00", 20261224, "2026-12-23/16:00:00", false, "Checking the time", "10:00:00", 20261224,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer server;
        server.Set("/time", {200, c.reply});
        Reward r(server.Url("/time"), c.timer, c.date, 8);
        ASSERT_TRUE(r.Until([&] { return r.f.harness.LogContains("==> Time check complete!"); }));
        EXPECT_EQ(r.Claimable(), c.claimable);
        EXPECT_EQ(r.button->interactable, c.claimable);
        EXPECT_EQ(r.caption->text, c.caption);
        EXPECT_EQ(PlayerPrefs::GetString(GameKeys::Timer), c.timerAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Date), c.dateAfter);
        if (c.fill >= 0) {
            EXPECT_NEAR(r.fill->fillAmount(), c.fill, 0.01f);
        }
    }
}

// The claim pays first and learns the time afterwards: the balance has changed by the time Click()
// returns, while the start of the period is stored only once the reply has come.
TEST(DailyReward, AClaimAddsTheRewardAndStartsTheNextPeriodAtTheServerTime) {
    TestHttpServer server;
    server.Set("/time", {200, "2026-12-23/09:30:00"});
    Reward r(server.Url("/time"), "", 0, 8);
    // The 20 set in Reward on top of these 35 gives the 55 expected below.
    PlayerPrefs::SetInt(GameKeys::Diamonds, 35);
    r.f.Frames(2);
    ASSERT_TRUE(r.button->Click());
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 55);
    EXPECT_TRUE(r.f.harness.LogContains("YOU EARN 20 REWARDS"));
    EXPECT_FALSE(r.button->interactable);
    EXPECT_FALSE(r.button->Click()) << "claimed twice";
    ASSERT_TRUE(r.Until([&] { return r.f.harness.LogContains("==> Time check complete!"); }));
    EXPECT_EQ(PlayerPrefs::GetString(GameKeys::Timer), "09:30:00");
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Date), 20261223);
    EXPECT_EQ(r.caption->text, "NOT READY");
    // The finished time check must not pay a second time.
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 55);
}

TEST(DailyReward, AFastDeviceClockIsCheckedAgainstTheServer) {
    TestHttpServer server;
    server.Set("/time", {200, "2026-12-23/10:00:04"});
    // At 10:00:04 six of the ten seconds are left, so the bar should stand near 0.6.
    Reward r(server.Url("/time"), "10:00:00", 20261223, 0, 0, 10);  // a ten-second period
    ASSERT_TRUE(r.Until([&] { return r.f.harness.LogContains("==> Time check complete!"); }));
    // Frames go on while the loopback reply is on its way, so the bar may have run a little.
    EXPECT_NEAR(r.fill->fillAmount(), 0.6f, 0.05f);
    // The device counts six seconds down, but the server has moved on only one.
    server.Set("/time", {200, "2026-12-23/10:00:05"});
    // The first check has already logged the line waited for below; if it stayed, Until would
    // return at once.
    r.f.harness.ClearLog();
    // This runs the local count past zero, which leads to another question to the server and not
    // to a payout. The answer 10:00:05 leaves five of ten seconds, hence the 0.5 below.
    r.f.Step(6.5f);
    ASSERT_TRUE(r.f.harness.LogContains("==> Validating time to make sure no speed hack!"));
    ASSERT_TRUE(r.Until([&] { return r.f.harness.LogContains("==> Time check complete!"); }));
    EXPECT_FALSE(r.Claimable());
    EXPECT_EQ(r.caption->text, "NOT READY");
    EXPECT_NEAR(r.fill->fillAmount(), 0.5f, 0.1f);  // the device's own count would be at 0
    server.Set("/time", {200, "2026-12-23/10:00:10"});
    r.f.harness.ClearLog();
    // The count went on from the five seconds the server left, so 5.5 s end it again. This time
    // 10:00:10 is exactly the end of the period, which already counts as over.
    r.f.Step(5.5f);
    ASSERT_TRUE(r.Until([&] { return r.f.harness.LogContains("==> Time check complete!"); }));
    EXPECT_TRUE(r.Claimable());
}

TEST(DailyReward, NoServerTimeMeansNotReadyAndAskingAgainLater) {
    struct Case {
        const char* what;
        bool reachable;
        TestHttpServer::Reply reply;
    };
    // The 503 reply carries a well-formed time, so that row shows that the status matters and not
    // just the text.
    const Case cases[] = {
        {"unreachable", false, {}},
        {"not a time", true, {200, "<html>maintenance</html>"}},
        {"no time of day", true, {200, "2026-12-23/"}},
        {"an error reply", true, {503, "2026-12-23/10:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer server;
        server.Set("/time", c.reply);
        Reward r(c.reachable ? server.Url("/time") : Unreachable(), "Standby", 0, 8);
        // A failed check never logs its completion, so the wait watches for the retry delay to
        // grow beyond its first value.
        ASSERT_TRUE(r.Until([&] { return r.reward->retryDelay() > DailyReward::firstRetryDelay; }));
        EXPECT_EQ(r.caption->text, "NOT READY");
        EXPECT_FALSE(r.button->interactable);
        EXPECT_EQ(PlayerPrefs::GetString(GameKeys::Timer), "Standby") << "the claim's period was lost";
        EXPECT_FALSE(r.f.harness.LogContains("==> Time check complete!"));
        // It asks again, waiting longer each time up to a minute.
        const int asked = c.reachable ? server.Requests("/time") : 0;
        r.f.Step(DailyReward::firstRetryDelay + 0.1f);
        // There is no request counter for the unreachable address; that row relies on the delay
        // checked further down.
        if (c.reachable) {
            EXPECT_TRUE(r.Until([&] { return server.Requests("/time") > asked; }));
        }
        // Each round steps past the longest delay, so a retry falls due whatever the current delay
        // is. The condition that never holds just runs 20 more frames, in which the failure can
        // arrive and raise the delay.
        for (int i = 0; i < 6; ++i) {
            r.f.Step(DailyReward::longestRetryDelay + 0.1f);
            r.Until([&] { return false; }, 20);
        }
        EXPECT_FLOAT_EQ(r.reward->retryDelay(), DailyReward::longestRetryDelay);
        EXPECT_EQ(PlayerPrefs::GetString(GameKeys::Timer), "Standby");
    }
}

TEST(ServerTime, ReadsOnlyTheEndpointsForm) {
    // The number is year * 10000 + month * 100 + day, so a later date is always the larger number.
    EXPECT_EQ(ServerTime::DateNumber("2026-12-23"), 20261223);
    EXPECT_EQ(ServerTime::SecondsOfDay("23:05:09"), 23 * 3600 + 5 * 60 + 9);
    // Too few or too many parts, a stray letter and a five-digit year are all refused.
    for (const char* bad : {"", "2026-12", "2026-12-23-1", "2026-1x-23", "20261-12-23"})
        EXPECT_FALSE(ServerTime::DateNumber(bad)) << bad;
    // Hours stop at 23 and minutes at 59; a sign, letters or a wrong number of parts give no value
    // either.
    for (const char* bad : {"", "24:00:00", "10:60:00", "10:00", "1:2:3:4", "-1:00:00", "ab:cd:ef"})
        EXPECT_FALSE(ServerTime::SecondsOfDay(bad)) << bad;
    // A line break at the end is accepted, but further down a space in place of the slash or a
    // third part is not.
    EXPECT_TRUE(ServerTime::Parse("2026-12-23/10:00:00\n"));
    for (const char* bad : {"2026-12-23 10:00:00", "2026-12-23/10:00:00/x", "/", "hello"})
        EXPECT_FALSE(ServerTime::Parse(bad)) << bad;
}

TEST(TimeServer, ServesTheShiftedUtcTimeOnAPortOfItsOwn) {
    // In seconds: no shift, a day ahead and an hour back.
    for (int64_t offset : {int64_t(0), int64_t(86400), int64_t(-3600)}) {
        SCOPED_TRACE(offset);
        TimeServer server;
        ASSERT_EQ(server.Start(0, offset), "");
        EXPECT_GT(server.port(), 0);
        MetaFixture f;
        f.harness.AddSystem<engine::HttpSystem>();
        const std::time_t before = std::time(nullptr) + offset;
        auto request = engine::HttpRequest::Get(server.url());
        for (int i = 0; i < 2000 && !request.done(); ++i) {
            f.harness.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The reply has whole seconds, and a second may turn while the request is under way, so
        // the clock is read on both sides and either text will do.
        const std::time_t after = std::time(nullptr) + offset;
        ASSERT_TRUE(request.done());
        EXPECT_EQ(request.error(), "");
        auto t = ServerTime::Parse(request.text());
        ASSERT_TRUE(t) << request.text();
        const std::string text = request.text();
        EXPECT_TRUE(text == TimeServer::Format(before) || text == TimeServer::Format(after)) << text;
    }
    TimeServer first, second;
    ASSERT_EQ(first.Start(0), "");
    // Start reports a failure as a non-empty text, here because the first server still holds the
    // port.
    EXPECT_NE(second.Start(first.port()), "") << "two servers on one port";
}
