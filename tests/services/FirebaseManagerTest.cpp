/*
 * Takes the Firebase client through its start-up: a dependency check, then the modules that are
 * switched on, then the remote configuration fetch. SdkSettings scripts what the SDK will answer,
 * so a test sets it before calling Init and lets the answers arrive with Settle or by running
 * frames. Outcomes are read from two static events, from the calls the SDK classes record and from
 * the log. Later tests cover typed reads, event logging, push messages and a settings file with
 * members of the wrong type.
 */
#include "ServiceFixture.h"
#include "engine/net/HttpRequest.h"
#include "engine/testing/TestHttpServer.h"
#include "services/bootstrap/FirebaseManager.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace Kestrova::Utils;
using sdk::AnalyticsSdk;
using sdk::RemoteConfig;

namespace {

// Holds a client with its three switches set but Init not yet called, so a test can still script
// the SDK or send a push first.
struct ClientFixture : ServiceFixture {
    FirebaseManager* client = nullptr;
    // Each raise is appended, so comparing with a vector of one `true` checks both the value and
    // that the event came exactly once.
    std::vector<bool> ready, fetched;
    int readyId = 0, fetchedId = 0;

    ClientFixture(bool analytics, bool push, bool remote) {
        DoOnMainThread::Instance().Initial();
        auto& e = h.runtime.CreateEntity("Services");
        client = &e.AddComponent<FirebaseManager>();
        client->enableFirebaseAnalytic = analytics;
        client->enableFirebaseCloudMessage = push;
        client->enableFirebaseRemoteConfig = remote;
        readyId = FirebaseManager::onCheckFirebaseDependencyFinish->Add([this](bool r) { ready.push_back(r); });
        fetchedId = FirebaseManager::onRemoteConfigFetchComplete->Add([this](bool r) { fetched.push_back(r); });
    }
    ~ClientFixture() {
        // The events are static and outlive the fixture, while the handlers capture `this`. Left
        // in place, they would write into a destroyed object when the next test raises an event.
        FirebaseManager::onCheckFirebaseDependencyFinish->Remove(readyId);
        FirebaseManager::onRemoteConfigFetchComplete->Remove(fetchedId);
    }
};

}  // namespace

TEST(FirebaseManager, AllSwitchesOffStillReportsReadyWithoutFetching) {
    ClientFixture f(false, false, false);
    f.client->Init();
    f.Settle();
    EXPECT_TRUE(f.Logged("Kestrova InitializeFirebase"));
    // Ready reports that the dependency check passed, not that any module started.
    EXPECT_EQ(f.ready, std::vector<bool>{true});
    EXPECT_TRUE(f.fetched.empty());
    EXPECT_TRUE(RemoteConfig::record().Calls("fetch").empty());
    EXPECT_FALSE(f.client->IsFirebaseAnalyticInitSuccess());
    EXPECT_EQ(f.client->dependencyStatus(), 0);
}

TEST(FirebaseManager, SlowAnswersReachTheMainThreadInTheFramesTheirDelaysGive) {
    // The check answers after 0.3 s; the fetch it starts answers 0.2 s after that. Each result
    // is raised in the first frame that starts at or after its due time, never earlier or later.
    ClientFixture f(false, false, true);
    sdk::SdkSettings::Set({{"dependencies", {{"delayMs", 300}}}, {"remoteConfig", {{"delayMs", 200}}}});
    f.h.Frame();
    // Taken just before Init, on the same clock the frames advance, so the differences below are
    // game time and do not depend on how fast the machine runs.
    const double asked = engine::Clock::Current().now();
    f.client->Init();
    double readyAt = -1, fetchedAt = -1;
    // The cap of 60 frames keeps the loop finite. If an answer never comes its time stays at -1
    // and the lower bounds below fail.
    for (int i = 0; i < 60 && fetchedAt < 0; ++i) {
        f.h.Frame();
        // Only the first frame that sees the event counts. Without the `readyAt < 0` guard the
        // time would be overwritten in every later frame, and the gap to the fetch would shrink to
        // nothing.
        if (readyAt < 0 && !f.ready.empty()) readyAt = engine::Clock::Current().now();
        if (!f.fetched.empty()) fetchedAt = engine::Clock::Current().now();
    }
    const double step = f.h.step;
    // The small tolerance takes up rounding in the summed frame times. One step is the most a due
    // time can wait for the next frame to start.
    EXPECT_GE(readyAt - asked, 0.3 - 1e-6);
    EXPECT_LT(readyAt - asked, 0.3 + step);
    // Measured from the ready frame because the fetch starts there: the two delays add up, so the
    // fetch ends at least 0.5 s after Init.
    EXPECT_GE(fetchedAt - readyAt, 0.2 - 1e-6);
    EXPECT_LT(fetchedAt - readyAt, 0.2 + step);
    EXPECT_EQ(f.fetched, std::vector<bool>{true});
}

TEST(FirebaseManager, UnavailableDependenciesSwitchNothingOn) {
    ClientFixture f(true, true, true);
    sdk::SdkSettings::Set({{"dependencies", {{"status", 3}}}});
    f.client->Init();
    f.Settle();
    EXPECT_TRUE(f.Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(f.Logged("Kestrova InitializeFirebase"));
    // Ready is not raised with false here, it is not raised at all. A listener that must know
    // about the failure has to look at dependencyStatus().
    EXPECT_TRUE(f.ready.empty());
    EXPECT_TRUE(f.fetched.empty());
    EXPECT_FALSE(f.client->IsFirebaseAnalyticInitSuccess());
    EXPECT_EQ(f.client->dependencyStatus(), 3);
    EXPECT_TRUE(sdk::PushMessaging::record().Calls("subscribe").empty());
}

TEST(FirebaseManager, ModulesStartAndReadyIsRaisedOnTheMainThread) {
    ClientFixture f(true, true, true);
    f.client->Init();
    f.Settle();
    EXPECT_TRUE(f.client->IsFirebaseAnalyticInitSuccess());
    EXPECT_TRUE(AnalyticsSdk::collectionEnabled());
    auto subs = sdk::PushMessaging::record().Calls("subscribe");
    // All three switches are on, yet there must be exactly one subscription; a second would mean
    // the module started twice.
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]["topic"], "TestTopic");
    EXPECT_TRUE(RemoteConfig::Settings().isDeveloperMode);
    EXPECT_TRUE(f.Logged("Firebase Messaging Initialized"));
    EXPECT_TRUE(f.Logged("RemoteConfig configured and ready!"));
    EXPECT_TRUE(f.Logged("RemoteConfig Fetching data..."));
    EXPECT_EQ(f.ready, std::vector<bool>{true});
    EXPECT_EQ(f.fetched, std::vector<bool>{true});
    // The token arrives, and is never written anywhere.
    EXPECT_TRUE(f.Logged("Firebase Received Registration Token: "));
    // The log check above matches only the label, so the record is what shows that one token
    // really came.
    EXPECT_EQ(sdk::PushMessaging::record().Calls("tokenReceived").size(), 1u);
}

TEST(FirebaseManager, FetchOutcomes) {
    struct Case {
        const char* script;
        // The value the fetch event carries. It is true for throttled, failed and pending fetches
        // too, so it says that the call completed, not that new values are in use; `activated`
        // tracks that.
        bool notified;
        const char* line;  // empty: no outcome line
        bool activated;
    } cases[] = {
        {"success", true, "RemoteConfig Remote data loaded and ready (last fetch time ", true},
        {"canceled", false, "RemoteConfig Fetch canceled.", false},
        {"faulted", false, "RemoteConfig Fetch encountered an error.", false},
        {"throttled", true, "RemoteConfig Fetch throttled until ", false},
        {"error", true, "RemoteConfig Fetch failed for unknown reason", false},
        {"pending", true, "RemoteConfig Latest Fetch call still pending.", false},
        {"invalid", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Built inside the loop, so each case has its own listeners and `f.fetched` holds that
        // case's raise alone.
        ClientFixture f(false, false, true);
        std::string source = f.dataDir + "/values.json";
        // The temporary stream closes at the end of the statement, so the source is complete
        // before Init starts the fetch.
        std::ofstream(source) << R"({"kvo_test_value": "from the server", "answer": 42})";
        sdk::SdkSettings::Set({{"remoteConfig", {{"fetch", c.script}, {"source", source}}}});
        f.client->Init();
        f.Settle();
        EXPECT_EQ(f.fetched, std::vector<bool>{c.notified});
        // Tests the first character: an empty string marks the case without an outcome line.
        if (*c.line) {
            EXPECT_TRUE(f.Logged(c.line));
        }
        const bool completed = c.notified;
        EXPECT_EQ(f.h.LogContains("Firebase RemoteConfig Fetch completed successfully!"), completed);
        EXPECT_EQ(f.h.LogContains("Firebase RemoteConfig Fetch Error"), !completed);
        // Values that were fetched but not activated stay out of reach, and reads give the type's
        // empty value, "" or 0.
        EXPECT_EQ(FirebaseManager::GetStringValueRemoteConfig("kvo_test_value"), c.activated ? "from the server" : "");
        EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("answer"), c.activated ? 42 : 0);
        // This outcome should write none of the known lines, so fragments of the others are
        // searched for instead.
        if (std::string(c.script) == "invalid") {
            for (const char* quiet : {"loaded and ready", "throttled", "unknown reason", "still pending"})
                EXPECT_FALSE(f.Logged(quiet));
        }
    }
}

TEST(FirebaseManager, AnHttpSourceIsReadThroughRedirectsUpToTheEnginesLimit) {
    // The same chains through the source and through the engine's own request: both follow
    // as many redirects, and neither names the query (a token) in the log.
    const int limit = int(engine::HttpRequest::maxRedirects);
    // One redirect, the last count still allowed and the first one too many, so a limit that is
    // off by one fails on one side or the other.
    for (int hops : {1, limit, limit + 1}) {
        SCOPED_TRACE(std::to_string(hops) + " redirects");
        const bool within = hops <= limit;
        ClientFixture f(false, false, true);
        engine::testing::TestHttpServer server;
        server.Set("/values.json", {200, R"({"kvo_test_value": "from the server"})"});
        // Each hop points to the next and the last one to the values. With one hop /hop0 leads
        // straight to /values.json; with three the path is /hop0, /hop1, /hop2, /values.json. The
        // number of redirects is therefore exactly `hops`.
        for (int i = 0; i < hops; ++i) {
            engine::testing::TestHttpServer::Reply moved{302, ""};
            moved.location = i + 1 < hops ? "/hop" + std::to_string(i + 1) + "?token=s3cret" : "/values.json";
            server.Set("/hop" + std::to_string(i) + "?token=s3cret", moved);
        }
        const std::string url = server.Url("/hop0?token=s3cret");
        sdk::SdkSettings::Set({{"remoteConfig", {{"source", url}}}});
        f.client->Init();
        f.Settle();
        // True even past the limit, as with the "error" script in FetchOutcomes: the call
        // completed, and only the log line and the missing value show the failure.
        EXPECT_EQ(f.fetched, std::vector<bool>{true});
        EXPECT_EQ(f.Logged("RemoteConfig Fetch failed for unknown reason"), !within);
        EXPECT_EQ(FirebaseManager::GetStringValueRemoteConfig("kvo_test_value"), within ? "from the server" : "");
        // Past the limit the chain is given up before its end, so the values are never asked for.
        EXPECT_EQ(server.Requests("/values.json"), within ? 1 : 0);
        if (!within) {
            // The address is logged to help find the fault, but cut before the query.
            EXPECT_TRUE(f.Logged("remote configuration: " + server.Url("/hop0") + ": "));
        }
        EXPECT_FALSE(f.Logged("s3cret")) << f.LogFile();

        engine::HttpRequest request = engine::HttpRequest::Get(url);
        // No frames run in this loop, so the request is moved on by hand. 2000 rounds of at least
        // 1 ms give it two seconds or more.
        for (int i = 0; i < 2000 && !request.done(); ++i) {
            engine::HttpRequest::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request.done());
        EXPECT_EQ(request.error().empty(), within) << request.error();
    }
}

TEST(FirebaseManager, AThrottleFigureOutOfRangeEndsWithinAYear) {
    // Hand-written figures: far too long for any clock, the largest double, negative.
    for (const char* seconds : {"1e300", "1.7e308", "-5"}) {
        SCOPED_TRACE(seconds);
        ClientFixture f(false, false, true);
        // The figure is pasted in as text and parsed, so it goes through the JSON parser just as a
        // hand-written settings file would.
        sdk::SdkSettings::Set(nlohmann::json::parse(
            std::string(R"({"remoteConfig": {"fetch": "throttled", "throttleSeconds": )") + seconds + "}}"));
        auto before = RemoteConfig::Now();
        f.client->Init();
        f.Settle();
        EXPECT_TRUE(f.Logged("RemoteConfig Fetch throttled until "));
        auto end = RemoteConfig::Info().throttledEndTime;
        // `before` was read ahead of Init, so a negative figure must not put the end in the past:
        // -5 may give an end of now, but not five seconds ago.
        EXPECT_GE(end, before);
        // 24 * 366 hours is a leap year. Now() is read after the end was worked out, so a figure
        // cut to exactly that length still passes.
        EXPECT_LE(end, RemoteConfig::Now() + std::chrono::hours(24 * 366));
    }
}

TEST(FirebaseManager, TypedReadsFallBackToDefaults) {
    ClientFixture f(false, false, false);
    // No fetch runs in this test, so these defaults are the only source. Each has a different
    // type, one for each typed read below.
    RemoteConfig::SetDefaults({{"count", int32_t(1)}, {"delay", 2.5}, {"flag", true}, {"text", std::string("t")}});
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("count"), 1);
    // The default is stored as a double and read as a float; 2.5 is exact in both.
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueRemoteConfig("delay"), 2.5f);
    EXPECT_TRUE(FirebaseManager::GetBoolValueRemoteConfig("flag"));
    EXPECT_EQ(FirebaseManager::GetStringValueRemoteConfig("text"), "t");
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("absent"), 0);
    FirebaseManager::DisplayAllKeys();
    EXPECT_TRUE(f.h.LogContains("RemoteConfig Current Keys:"));
    // Four lines for four defaults, so reading "absent" above did not add a key.
    EXPECT_EQ(f.h.LogCount("Firebase Remotes Key:"), 4);
    EXPECT_TRUE(f.h.LogContains("Firebase Remotes Key:delay"));
}

TEST(FirebaseManager, NamesAreNormalisedAndParametersTyped) {
    ClientFixture f(true, false, false);
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("level up-2"), "level_up_2");
    // Spaces and dashes turn into underscores, while the dot, the exclamation mark and the upper
    // case letters stay.
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("Keep.Case!"), "Keep.Case!");
    FirebaseManager::LogEvent(
        "level up-2",
        sdk::SdkValueMap{
            {"small int", int32_t(3)}, {"big-int", int64_t(3)}, {"half", 0.5f}, {"ok", true}, {"word", std::string("w")}});
    auto events = AnalyticsSdk::record().Calls("logEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "level_up_2");
    // Refers into `events`, which is assigned anew further down, so `p` must not be used after
    // that.
    auto& p = events[0]["parameters"];
    ASSERT_EQ(p.size(), 5u);
    // The C++ type of a value decides how it is sent: an int32_t goes out as the text "3", while
    // the int64_t below stays a number. Changing a caller's integer type therefore changes what is
    // reported.
    EXPECT_EQ(p[0], (nlohmann::json{{"name", "small_int"}, {"type", "text"}, {"value", "3"}}));
    EXPECT_EQ(p[1], (nlohmann::json{{"name", "big_int"}, {"type", "int"}, {"value", 3}}));
    EXPECT_EQ(p[2], (nlohmann::json{{"name", "half"}, {"type", "double"}, {"value", 0.5}}));
    // A bool is sent as text too, spelled with a capital letter.
    EXPECT_EQ(p[3], (nlohmann::json{{"name", "ok"}, {"type", "text"}, {"value", "True"}}));
    EXPECT_EQ(p[4]["value"], "w");

    FirebaseManager::LogEvent("no params", sdk::SdkValueMap{});
    events = AnalyticsSdk::record().Calls("logEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["name"], "no_params");
    // An empty map leaves the member out altogether instead of sending an empty list.
    EXPECT_FALSE(events[1].contains("parameters"));
}

TEST(FirebaseManager, AnSdkFailureWhileLoggingIsWrittenAndSwallowed) {
    ClientFixture f(true, false, false);
    sdk::SdkSettings::Set({{"analytics", {{"failEvents", true}}}});
    FirebaseManager::LogEvent("x");
    FirebaseManager::LogEvent("y", sdk::SdkValueMap{{"k", std::string("v")}});
    // One line for each LogEvent overload, with and without parameters. Neither lets the exception
    // out, since that would have ended the test at the first call.
    EXPECT_EQ(f.h.LogCount("Firebase LogEvent Exception:analytics stand-in: event rejected"), 2);
    EXPECT_TRUE(AnalyticsSdk::record().Calls("logEvent").empty());
}

TEST(FirebaseManager, PushMessagesAreLoggedLineByLine) {
    ClientFixture f(false, true, false);
    using Push = sdk::PushMessaging;
    Push::Message full;
    full.notification = Push::Notification{"Match day", "Come back"};
    full.link = "https://example.org/m";
    full.data = {{"a", "1"}, {"b", "2"}};
    // Init has not been called: an enabled client hears messages without it.
    Push::Inject("sender-7", full);
    f.Settle();
    std::string log = f.LogFile();
    for (const char* line :
         {"title: Match day", "body: Come back", "from: sender-7", "link: https://example.org/m", "data:", "  a: 1", "  b: 2"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The first and last expected lines are compared by position, so the notification must be
    // written before the data.
    EXPECT_LT(log.find("title: Match day"), log.find("  b: 2"));

    size_t before = f.LogFile().size();
    Push::Inject("", Push::Message{});
    f.Settle();
    // Comparing sizes catches any output at all, even a bare "from:" or "data:" label.
    EXPECT_EQ(f.LogFile().size(), before);  // an empty message writes nothing
}

TEST(FirebaseManager, DisabledClientHearsNoPush) {
    ClientFixture f(false, true, false);
    // Disabling the component is enough to stop it listening; the push switch itself stays on.
    f.client->SetEnabled(false);
    sdk::PushMessaging::Message m;
    m.link = "https://example.org/unheard";
    sdk::PushMessaging::Inject("s", m);
    f.Settle();
    EXPECT_EQ(f.LogFile().find("unheard"), std::string::npos);
}

TEST(FirebaseManager, StandInSettingsOfTheWrongTypeCountAsAbsent) {
    // The plain fixture is used because the settings file has to be in place before a client
    // exists.
    ServiceFixture f;
    // What a slip in <data dir>/sdk/settings.json looks like: every member of the wrong type.
    std::filesystem::create_directories(f.dataDir + "/sdk");
    std::ofstream(sdk::SdkSettings::FilePath()) << R"({
      "dependencies": {"status": "missing", "delayMs": "slow"},
      "analytics": {"failEvents": "yes"},
      "remoteConfig": {"fetch": 1, "source": false, "delayMs": 0.5, "throttleSeconds": "long"},
      "push": {"delayMs": [], "messages": [{"title": 5, "body": "on time", "from": 7, "link": {}}]}
    })";
    // Comes after the file is written, so the settings are taken from it and not from what was
    // held before.
    sdk::SdkSettings::Reset();
    DoOnMainThread::Instance().Initial();
    auto& client = f.h.runtime.CreateEntity("Services").AddComponent<FirebaseManager>();
    client.enableFirebaseAnalytic = client.enableFirebaseCloudMessage = client.enableFirebaseRemoteConfig = true;
    client.Init();
    f.Settle();
    // The text "missing" is not a number, so the status falls back to 0, the value that lets
    // start-up go on.
    EXPECT_EQ(client.dependencyStatus(), 0);
    EXPECT_TRUE(f.Logged("Firebase RemoteConfig Fetch completed successfully!"));
    // The title, sender and link next to it have the wrong type, but the message is still
    // delivered with the one member that fits.
    EXPECT_TRUE(f.Logged("body: on time"));
    FirebaseManager::LogEvent("after_slip");
    EXPECT_FALSE(f.Logged("Firebase LogEvent Exception:"));
    // "yes" is not a boolean, so it does not switch on event failures and the event is recorded.
    EXPECT_EQ(AnalyticsSdk::record().Calls("logEvent").size(), 1u);
}
