#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include <csignal>
#include <filesystem>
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
