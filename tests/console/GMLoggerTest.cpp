/*
 * Checks how a named logger turns a call into a line for its providers: level switches and sender
 * filters decide whether it is sent, and the format settings decide what is put in front of it.
 * Providers and settings are static and shared by all loggers, so the fixture resets both around
 * each test. Most tests copy the current settings, change a few fields, set them again and look at
 * the line a recording provider received. Others send lines to the engine log instead, or let a
 * component supply the settings.
 */
#include "console/EngineLogProvider.h"
#include "console/GMLogger.h"
#include "console/LoggerConfig.h"
#include "engine/testing/Harness.h"
#include <gtest/gtest.h>
#include <regex>
#include <thread>

using namespace Quill::GMConsole;

namespace {

struct Recorded {
    LogLevel type;
    std::string sender, group, message, callStack;
};

// Keeps the lines it receives in order of arrival. The fifth argument is left unnamed and is not
// recorded.
class RecordingProvider : public ILogProvider {
public:
    std::vector<Recorded> lines;
    void Log(LogLevel type, const std::string& sender, const std::string& group, const std::string& message, const std::string&,
             const std::string& callStack) override {
        lines.push_back({type, sender, group, message, callStack});
    }
};

class Logger : public ::testing::Test {
protected:
    // Clearing first matters because an earlier test in the same process may have left providers
    // or settings behind. The provider member is already built when this body runs, since member
    // initialisers come first.
    Logger() {
        GMLogger::ClearProviders();
        GMLogger::SetSettings({});
        GMLogger::AddProvider(provider);
    }
    ~Logger() override {
        GMLogger::ClearProviders();
        GMLogger::SetSettings({});
    }
    // Needs at least one recorded line, because back() on an empty vector is undefined.
    const std::string& Last() const { return provider->lines.back().message; }

    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
};

// An empty type whose name is all that counts: asking for its logger gives the same object as
// asking for "Racket".
class Racket {};

}  // namespace

TEST_F(Logger, PrefixesSenderLevelAndTimeAsTheFormatSays) {
    GMLogger& log = GMLogger::GetLogger<Racket>();
    EXPECT_EQ(&log, &GMLogger::GetLogger("Racket"));
    log.Info("served");
    // The default format shows sender, level and time. The time is matched by digit pattern
    // because it changes from run to run.
    EXPECT_TRUE(std::regex_match(Last(), std::regex(R"(\[Racket\] INFO, \d\d/\d\d/\d\d \d\d:\d\d served)"))) << Last();

    struct Case {
        int format;
        std::string want;
    };
    const Case cases[] = {
        {0, "served"},
        {LogFormat::Sender, "[Umpire] served"},
        {LogFormat::Type, "WARN, served"},
        {LogFormat::Sender | LogFormat::Type, "[Umpire] WARN, served"},
    };
    // The flags combine with a bitwise or, and the sender comes before the level whenever both are
    // set.
    for (const Case& c : cases) {
        auto s = GMLogger::settings();
        s.logFormat = c.format;
        GMLogger::SetSettings(s);
        // The second argument replaces the sender for this line, while the group stays the
        // logger's own name.
        log.Warn("served", "Umpire");
        EXPECT_EQ(Last(), c.want);
        EXPECT_EQ(provider->lines.back().sender, "Umpire");  // whether or not the prefix shows it
        EXPECT_EQ(provider->lines.back().group, "Racket");
    }
}

TEST_F(Logger, FormatsArgumentsAndSwitchesLevelsOff) {
    auto s = GMLogger::settings();
    s.logFormat = LogFormat::Type;
    s.warn = false;
    GMLogger::SetSettings(s);
    GMLogger& log = GMLogger::GetLogger("Court");
    // Placeholders pick arguments by index, not by position: {1} is Bea and {0} is Ana. Index 9
    // has no argument, so its placeholder stays in the text as written.
    log.InfoFormat("{1} beat {0} {2}-{3} {9}", "Ana", "Bea", 8, 5);
    EXPECT_EQ(Last(), "INFO, Bea beat Ana 8-5 {9}");
    // Both the plain and the formatting call must leave this count alone while warnings are
    // switched off.
    size_t before = provider->lines.size();
    log.Warn("dropped");
    log.WarnFormat("dropped {0}", 1);
    EXPECT_EQ(provider->lines.size(), before);
    log.Debug("d");
    log.Error("e");
    log.Fatal("f");
    ASSERT_EQ(provider->lines.size(), before + 3);
    EXPECT_EQ(provider->lines[before].type, LogLevel::Debug);
    EXPECT_EQ(Last(), "FATAL, f");
}

TEST_F(Logger, ExceptionsAndStackLinesNameTheirOrigin) {
    auto s = GMLogger::settings();
    s.logFormat = 0;
    GMLogger::SetSettings(s);
    GMLogger& log = GMLogger::GetLogger("Court");
    log.Exception("saving failed", std::invalid_argument("bad score"));
    EXPECT_EQ(provider->lines.back().type, LogLevel::Error);
    // The exception's type is given without its namespace, followed by its message and a line
    // break.
    EXPECT_EQ(Last(), "saving failed\ninvalid_argument: bad score\n");

    s.stackTrace = true;
    GMLogger::SetSettings(s);
    log.Info("traced");
    // TestBody is the method GoogleTest generates for a test, so it appears as the calling
    // function after the logger's name.
    EXPECT_TRUE(std::regex_match(Last(), std::regex(R"(traced\n\$@Court:TestBody \(at .*GMLoggerTest\.cpp:\d+\))"))) << Last();
    // "traced" and its line break are 7 characters; what follows must equal the call stack passed
    // separately.
    EXPECT_EQ(provider->lines.back().callStack, Last().substr(7));
}

TEST_F(Logger, FiltersPassOrDropSenders) {
    auto s = GMLogger::settings();
    s.logFormat = 0;
    // Ball is on both lists and is dropped, so exclusion wins over inclusion. Crowd is dropped
    // because a filled include list admits just the senders it names.
    s.includeFilters = {"Net", "Ball"};
    s.excludeFilters = {"Ball"};
    GMLogger::SetSettings(s);
    GMLogger& log = GMLogger::GetLogger("Net");
    log.Info("from net");
    log.Info("from ball", "Ball");
    log.Info("from crowd", "Crowd");
    ASSERT_EQ(provider->lines.size(), 1u);
    EXPECT_EQ(Last(), "from net");
}

TEST_F(Logger, TheThreadLoggerNamesTheCallingOperation) {
    auto s = GMLogger::settings();
    s.logFormat = LogFormat::Sender;
    GMLogger::SetSettings(s);
    GMLogger::current().Info("here");
    EXPECT_EQ(Last(), "[TestBody] here");
    GMLogger* other = nullptr;
    // Joining before the comparison makes the pointer written by the other thread visible here. It
    // is compared but not followed, as that thread has ended.
    std::thread([&] { other = &GMLogger::current(); }).join();
    EXPECT_NE(other, &GMLogger::current());
}

TEST_F(Logger, TheEngineProviderWritesAtTheMatchingLevel) {
    engine::testing::Harness h;
    // Takes out the recording provider so that the engine provider is the one in use.
    GMLogger::ClearProviders();
    GMLogger::AddProvider(std::make_shared<EngineLogProvider>());
    auto s = GMLogger::settings();
    s.logFormat = 0;
    GMLogger::SetSettings(s);
    GMLogger& log = GMLogger::GetLogger("Court");
    log.Debug("d");
    log.Info("i");
    log.Warn("w");
    log.Error("e");
    log.Fatal("f");
    std::vector<engine::LogType> types;
    for (auto& l : h.log()) types.push_back(l.type);
    using T = engine::LogType;
    // Five levels map to three engine types: debug and info share the plain one, error and fatal
    // share the error one.
    EXPECT_EQ(types, (std::vector<T>{T::Log, T::Log, T::Warning, T::Error, T::Error}));
}

TEST_F(Logger, WithoutAProviderMessagesGoNowhere) {
    GMLogger::ClearProviders();
    engine::testing::Harness h;
    GMLogger::GetLogger("Court").Error("lost");
    EXPECT_TRUE(h.log().empty());
}

TEST_F(Logger, LoggerConfigCopiesFormatAtCreationAndSwitchesEveryFrame) {
    engine::testing::Harness h;
    auto& e = h.runtime.CreateEntity("Logging");
    // The entity is inactive while the component is added and filled in, so the values are in
    // place when activation makes the component apply them.
    e.SetActive(false);
    auto& config = e.AddComponent<LoggerConfig>();
    config.logFormat = {"yyyy", false, false, true};
    config.excludeFilters = {"Crowd"};
    config.logTypes.info = false;
    e.SetActive(true);
    auto s = GMLogger::settings();
    EXPECT_EQ(s.logFormat, LogFormat::Type);
    EXPECT_EQ(s.dateTimeFormat, "yyyy");
    EXPECT_EQ(s.excludeFilters, std::vector<std::string>{"Crowd"});
    EXPECT_TRUE(s.info);  // switches follow after the frame's updates
    h.Frame();
    EXPECT_FALSE(GMLogger::settings().info);
    // Changed after activation: the stack trace setting is also picked up with the next frame,
    // like the level switches.
    config.stackTrace = true;
    config.logTypes.info = true;
    h.Frame();
    EXPECT_TRUE(GMLogger::settings().stackTrace);
    EXPECT_TRUE(GMLogger::settings().info);
}

TEST(LoggerTime, FormatsDatesTheWayTheSettingSpellsThem) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    // Months count from 0 in std::tm, so 11 is December, and years count from 1900.
    t.tm_mon = 11;
    t.tm_mday = 3;
    t.tm_hour = 21;
    t.tm_min = 7;
    t.tm_sec = 9;
    // A negative value lets mktime work out daylight saving itself, so the local hour stays 21.
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
    // "hh" is the 12-hour clock, turning 21 into 09, whereas "HH" below keeps 21. A single "M" or
    // "d" drops the leading zero, and "tt" gives AM or PM.
    EXPECT_EQ(GMLogger::FormatTime("dd/MM/yy hh:mm", when), "03/12/26 09:07");
    EXPECT_EQ(GMLogger::FormatTime("yyyy-M-d HH:mm:ss tt", when), "2026-12-3 21:07:09 PM");
}
