#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string TempDb(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("tennis-store-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path p = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
    return p.string();
}

void CheckContract(PreferenceStore& s) {
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_FALSE(s.HasKey("absent"));
    s.Set("Diamonds", 12);
    s.Set("ratio", 0.25f);
    s.Set("_timer", std::string("Standby"));
    EXPECT_EQ(s.GetInt("Diamonds"), 12);
    EXPECT_FLOAT_EQ(s.GetFloat("ratio"), 0.25f);
    EXPECT_EQ(s.GetString("_timer"), "Standby");
    EXPECT_EQ(s.GetFloat("Diamonds", -1), -1) << "a key read as another type gives the default";
    s.Set("Diamonds", 13);
    EXPECT_EQ(s.GetInt("Diamonds"), 13);
    EXPECT_TRUE(s.Delete("ratio"));
    EXPECT_FALSE(s.HasKey("ratio"));
    EXPECT_EQ(s.All().size(), 2u);
}

} // namespace

TEST(PreferenceStore, MemoryAndSqliteKeepTheSameContract) {
    MemoryPreferenceStore memory;
    CheckContract(memory);
    SqlitePreferenceStore sqlite(TempDb("contract.sqlite"));
    ASSERT_TRUE(sqlite.ok()) << sqlite.error();
    CheckContract(sqlite);
}

TEST(PreferenceStore, ValuesSurviveReopening) {
    std::string path = TempDb("reopen.sqlite");
    {
        SqlitePreferenceStore s(path);
        s.Set("Unlocked5", 1);
        s.Set("name", std::string("quote ' and \"double\" and 'drop table prefs;--"));
        s.Set("f", 1.5f);
    }
    SqlitePreferenceStore s(path);
    EXPECT_EQ(s.GetInt("Unlocked5"), 1);
    EXPECT_EQ(s.GetString("name"), "quote ' and \"double\" and 'drop table prefs;--");
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 1.5f);
}

TEST(PreferenceStore, EveryAcknowledgedWriteSurvivesSigkill) {
    std::string path = TempDb("kill.sqlite");
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        SqlitePreferenceStore s(path);
        for (int i = 1;; ++i) {
            s.Set("counter", i);
            s.Set("key" + std::to_string(i % 50), i);
            // Only after both writes returned does the parent hear of them.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(pipefd[1]);
    int acknowledged = 0, value = 0;
    while (acknowledged < 300 && read(pipefd[0], &value, sizeof value) == sizeof value) acknowledged = value;
    kill(child, SIGKILL);
    // Drain what the child managed to acknowledge before it died.
    while (read(pipefd[0], &value, sizeof value) == sizeof value) acknowledged = value;
    int status = 0;
    waitpid(child, &status, 0);
    close(pipefd[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqlitePreferenceStore s(path);
    ASSERT_TRUE(s.ok());
    EXPECT_GE(s.GetInt("counter"), acknowledged);
    EXPECT_GE(s.GetInt("key" + std::to_string(acknowledged % 50)), acknowledged);
}

namespace {

// Each write opens the store afresh, as every `tennis prefs set` does, so two writers also meet
// while a new file is being set up. The child's exit status is the number of writes refused.
pid_t StartWriter(const std::string& path, int writer, int writes, const int start[2]) {
    pid_t child = fork();
    if (child != 0) return child;
    close(start[1]);
    char go;
    if (read(start[0], &go, 1) < 0) _exit(100);  // returns when the parent closes its end
    int refused = 0;
    for (int i = 0; i < writes; ++i) {
        SqlitePreferenceStore s(path);
        if (!s.ok() || !s.Set("w" + std::to_string(writer) + "-" + std::to_string(i), i)) ++refused;
    }
    _exit(std::min(refused, 99));
}

} // namespace

TEST(PreferenceStore, TwoWriterProcessesLoseNothingOnANewOrAnOldStore) {
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "old store" : "new store");
        std::string path = TempDb(old ? "writers-old.sqlite" : "writers-new.sqlite");
        if (old) {
            SqlitePreferenceStore s(path);
            ASSERT_TRUE(s.ok()) << s.error();
            s.Set("Diamonds", 25);
        }
        const int writes = 100;
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t a = StartWriter(path, 0, writes, start);
        pid_t b = StartWriter(path, 1, writes, start);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        close(start[1]);  // both writers start at once
        close(start[0]);
        for (pid_t p : {a, b}) {
            int status = 0;
            waitpid(p, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "writes refused by writer " << (p == a ? 0 : 1);
        }
        SqlitePreferenceStore s(path);
        ASSERT_TRUE(s.ok()) << s.error();
        for (int writer : {0, 1})
            for (int i = 0; i < writes; ++i)
                EXPECT_EQ(s.GetInt("w" + std::to_string(writer) + "-" + std::to_string(i), -1), i)
                    << "writer " << writer << ", write " << i;
        if (old) { EXPECT_EQ(s.GetInt("Diamonds"), 25); }
    }
}

TEST(PreferenceStore, RowsWithoutAKeyAreSkippedWithOneWarning) {
    std::string path = TempDb("nullkey.sqlite");
    {
        // A table as an older or hand-made store may have it: nothing forbids a missing key.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs (key TEXT, kind INTEGER, value);"
                               "INSERT INTO prefs VALUES (NULL, 0, 3), (NULL, 2, 'x'), ('Diamonds', 0, 25);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::vector<std::string> warnings;
    int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Warning) warnings.push_back(text);
    });
    SqlitePreferenceStore s(path);
    Log::RemoveHook(hook);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s.All().size(), 1u);
    EXPECT_EQ(s.GetInt("Diamonds"), 25);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("2 damaged rows"), std::string::npos) << warnings[0];
}

TEST(PreferenceStore, AStoreThatCannotBeOpenedSaysWhyAndTakesNoWrites) {
    fs::path dir = fs::path(TempDb("unused")).parent_path();
    std::string notADatabase = (dir / "garbage.sqlite").string();
    {
        std::ofstream out(notADatabase, std::ios::binary);
        out << std::string(4096, 'x');
    }
    std::string inAFile = (dir / "garbage.sqlite" / "prefs.sqlite").string();
    for (const std::string& path : {notADatabase, inAFile}) {
        SCOPED_TRACE(path);
        SqlitePreferenceStore s(path);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
        EXPECT_FALSE(s.Set("Diamonds", 1));
    }
}

TEST(PreferenceStore, TheGameRunsOnAStoreInMemoryWhenItsFolderCannotBeOpened) {
    fs::path dir = fs::path(TempDb("unused")).parent_path() / "data-folder";
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
        out << std::string(4096, 'x');
    }
    Application::Init(dir.string());
    PlayerPrefs::Use(nullptr);
    std::vector<std::string> errors;
    int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error && text.find("progress will not be kept") != std::string::npos) errors.push_back(text);
    });
    EXPECT_FALSE(PlayerPrefs::IsKept());
    PlayerPrefs::SetInt("Diamonds", 30);
    EXPECT_EQ(PlayerPrefs::GetInt("Diamonds"), 30) << "the game goes on with what it wrote";
    PlayerPrefs::SetInt("Diamonds", 31);
    Log::RemoveHook(hook);
    EXPECT_EQ(errors.size(), 1u) << "said once";
    PlayerPrefs::Use(nullptr);
}
