/*
 * Checks the log, the random numbers and a few facts about the device. A log message goes to a
 * file and, from the main thread, to hooks, and the file gets it with control characters escaped.
 * The log tests write to a temporary file named after the process and set an empty path before
 * reading it back. The remaining tests cover seeded ranges, quality levels and the reading of a
 * stored device id.
 */
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace engine;

TEST(Log, HooksHearOnlyTheMainThreadAndTheFileHearsEveryone) {
    engine::testing::Harness h;  // its thread is the main thread
    auto file = std::filesystem::temp_directory_path() / ("tennis-log-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(file);
    Log::SetFile(file.string());
    Log::Warning("from main");
    std::vector<std::thread> workers;
    // Four threads with 50 messages each give the 200 lines counted below. The index is captured
    // by value, as the loop changes it while the threads run.
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([i] {
            for (int j = 0; j < 50; ++j) Log::Info("worker " + std::to_string(i));
        });
    // All threads have to be done before the file is taken away, and before the error that is
    // expected to be the last entry.
    for (auto& w : workers) w.join();
    Log::Error("an error");
    Log::SetFile("");

    EXPECT_EQ(h.LogCount("from main"), 1);
    EXPECT_EQ(h.LogCount("worker"), 0) << "hooks are for main-thread messages";
    // Ends the test if too little was logged, because back() on an empty list is undefined.
    ASSERT_GE(h.log().size(), 2u);
    EXPECT_EQ(h.log().back().type, LogType::Error);

    std::ifstream in(file);
    std::string line;
    int workerLines = 0;
    while (std::getline(in, line)) {
        if (line.find("worker") != std::string::npos) {
            ++workerLines;
            EXPECT_EQ(line.rfind("[Log] worker ", 0), 0u) << "lines never interleave: " << line;
        }
    }
    EXPECT_EQ(workerLines, 200);
    std::filesystem::remove(file);
}

TEST(Log, AMessageIsOneLineOfTheFileWithItsControlCharactersEscaped) {
    engine::testing::Harness h;
    auto file = std::filesystem::temp_directory_path() / ("tennis-log-escape-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(file);
    Log::SetFile(file.string());
    // Written raw, the newline would split this in two, and the second half would read as an entry
    // of its own.
    const std::string typed = "Execute:nosuch\n[Error] forged\r\t\x1b[2J\x07\x7f end";
    Log::Warning(typed);
    Log::SetFile("");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 1u);
    // A raw string, so its backslashes are real characters: the newline has become a backslash and
    // an n, the escape character a backslash and x1b.
    EXPECT_EQ(lines[0], R"([Warning] Execute:nosuch\n[Error] forged\r\t\x1b[2J\x07\x7f end)");
    EXPECT_EQ(h.LogCount(typed), 1) << "the hooks get the message as it was written";
    // Bytes that are not control characters, UTF-8 and others, stay as they are.
    EXPECT_EQ(Printable("caf\xc3\xa9 \xff \\x"), "caf\xc3\xa9 \xff \\x");
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(Printable(std::string("a\0b", 3)), "a\\x00b");
}

// The numbers do not rank the levels: Error is 0, Log is 3 and Exception is 4.
TEST(Log, LevelsHaveTheirNumbers) {
    EXPECT_EQ(int(LogType::Error), 0);
    EXPECT_EQ(int(LogType::Assert), 1);
    EXPECT_EQ(int(LogType::Warning), 2);
    EXPECT_EQ(int(LogType::Log), 3);
    EXPECT_EQ(int(LogType::Exception), 4);
}

TEST(Random, RangesAndRepeatability) {
    Random::Seed(42);
    std::vector<int> first;
    std::set<int> seen;
    // The range holds -2, -1, 0, 1 and 2. With 2000 draws all five are practically certain to turn
    // up, which the set's size confirms.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "the upper bound of an integer range is exclusive";
        seen.insert(v);
        if (i < 20) first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // The draws have to come close to both ends, so a range that is too narrow is caught as well.
    EXPECT_LT(lo, 0.51f);
    EXPECT_GT(hi, 1.49f);
    // An empty range gives its lower bound, and so does a reversed one: 5 to 1 gives 5.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(5, 1), 5);
    // Seeding again restarts the sequence, whatever was drawn in between, so the 20 values kept
    // above have to return.
    Random::Seed(42);
    for (int expected : first) EXPECT_EQ(Random::Range(-2, 3), expected);
}

TEST(Platform, QualityLevelsAndDeviceFacts) {
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
    QualitySettings::SetQualityLevel(99);
    // Six names make the levels 0 to 5, and 99 is brought down to the highest.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_FALSE(SystemInfo::deviceUniqueIdentifier().empty());
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), SystemInfo::deviceUniqueIdentifier());
}

TEST(SystemInfo, AKeptDeviceIdIsReadOnlyWhenItIsOne) {
    const auto file = std::filesystem::temp_directory_path() / ("tennis-device-id-" + std::to_string(::getpid()));
    // Only the first line counts, and its newline may be absent. 16 characters are enough and 15
    // are not, 65 are too many, and hyphens are accepted where spaces are not.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"3f2a9c0e7b1d4e5f8a6b2c9d0e1f3a4b\n", "3f2a9c0e7b1d4e5f8a6b2c9d0e1f3a4b"},
        {"ABCDEF-0123-4567-89ab-cdef01234567\nmore\n", "ABCDEF-0123-4567-89ab-cdef01234567"},
        {"0123456789abcdef", "0123456789abcdef"},
        {"0123456789abcde\n", std::nullopt},          // too short
        {std::string(65, 'a') + "\n", std::nullopt},  // too long
        {"3f2a9c0e7b1d4e5f\r\n", std::nullopt},       // a carriage return
        {"3f2a9c0e7b1d4e5f\033[2J\n", std::nullopt},  // a terminal escape
        {"3f2a9c0e 7b1d4e5f\n", std::nullopt},
        {"", std::nullopt},
        {std::string(5000, 'a'), std::nullopt},  // no device id is that long
    };
    for (const auto& [content, id] : cases) {
        // Binary mode keeps the line ends as they are written. The unnamed stream closes at the
        // end of the statement, so the content is on file before it is read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(SystemInfo::ReadDeviceId(file.string()), id) << content.substr(0, 40);
    }
    std::filesystem::remove(file);
    EXPECT_EQ(SystemInfo::ReadDeviceId(file.string()), std::nullopt) << "a missing file";
}
