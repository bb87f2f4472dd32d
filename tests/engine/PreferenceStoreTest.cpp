#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sched.h>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives a path in a folder of this process with no database at it. The -wal and -shm files beside
// it go too, because SQLite could otherwise apply an old write-ahead log to the new database.
// Removing a file that is not there is no error.
std::string TempDb(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("tennis-store-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path p = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
    return p.string();
}

// Needs an empty store, since it reads absent keys first and counts the entries at the end.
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
    // Three keys were set and one deleted, and the second write to Diamonds replaced its value, so
    // two remain.
    EXPECT_EQ(s.All().size(), 2u);
}

}  // namespace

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
        // The inner scope destroys this store before the path is opened again, so the values read
        // below must come from the file.
        SqlitePreferenceStore s(path);
        s.Set("Unlocked5", 1);
        // Both kinds of quote and a piece of SQL would break a statement put together by pasting
        // the value in.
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
    // The child never leaves this block: its loop ends by _exit or by the signal, so it cannot run
    // on into the rest of the test.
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
    // While the parent held a write end, its reads would never meet the end of the pipe, and the
    // drain loop below would hang once the child was dead.
    close(pipefd[1]);
    // The child sends rising numbers, so the last one read is the highest acknowledged. 300 of
    // them make sure that the kill falls in the midst of steady writing.
    int acknowledged = 0, value = 0;
    while (acknowledged < 300 && read(pipefd[0], &value, sizeof value) == sizeof value) acknowledged = value;
    // SIGKILL cannot be caught, so no destructor or final flush in the child can help the data to
    // disk.
    kill(child, SIGKILL);
    // Drain what the child managed to acknowledge before it died.
    while (read(pipefd[0], &value, sizeof value) == sizeof value) acknowledged = value;
    int status = 0;
    waitpid(child, &status, 0);
    close(pipefd[0]);
    // Makes sure the child died by the signal and did not leave through _exit after a failed pipe
    // write.
    ASSERT_TRUE(WIFSIGNALED(status));

    SqlitePreferenceStore s(path);
    ASSERT_TRUE(s.ok());
    // The stored value may be higher, as the child can die between a finished write and its
    // acknowledgement. With 312 acknowledged, key12 must hold 312 or a later value for that slot,
    // such as 362.
    EXPECT_GE(s.GetInt("counter"), acknowledged);
    EXPECT_GE(s.GetInt("key" + std::to_string(acknowledged % 50)), acknowledged);
}

namespace {

// Each write opens the store afresh, as every `tennis prefs set` does, so two writers also meet
// while a new file is being set up. The child's exit status is the number of writes refused.
pid_t StartWriter(const std::string& path, int writer, int writes, const int start[2]) {
    pid_t child = fork();
    // The parent leaves here with the child's id, or with -1 if the fork failed, which the caller
    // checks.
    if (child != 0) return child;
    // A writer holding its own copy of the write end would wait for ever, since the read below
    // ends only when no copy is open.
    close(start[1]);
    char go;
    if (read(start[0], &go, 1) < 0) _exit(100);  // returns when the parent closes its end
    int refused = 0;
    for (int i = 0; i < writes; ++i) {
        SqlitePreferenceStore s(path);
        // A store that did not open and a write that failed both count as one refusal.
        if (!s.ok() || !s.Set("w" + std::to_string(writer) + "-" + std::to_string(i), i)) ++refused;
    }
    // An exit status keeps only eight bits, so 256 refusals would look like none. The cap of 99
    // also keeps refusals apart from the 100 used for a failed read. _exit leaves out the exit
    // handlers inherited from the test program.
    _exit(std::min(refused, 99));
}

}  // namespace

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
        if (old) {
            EXPECT_EQ(s.GetInt("Diamonds"), 25);
        }
    }
}

TEST(PreferenceStore, RowsWithoutAKeyAreSkippedWithOneWarning) {
    std::string path = TempDb("nullkey.sqlite");
    {
        // A table as an older or hand-made store may have it: nothing forbids a missing key.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Two rows lack a key and have different kinds, and one row is whole, so the store must
        // list one entry and count two damaged rows.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs (key TEXT, kind INTEGER, value);"
                               "INSERT INTO prefs VALUES (NULL, 0, 3), (NULL, 2, 'x'), ('Diamonds', 0, 25);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::vector<std::string> warnings;
    // Added before the store is constructed, because the warning comes while it opens, and removed
    // straight after, because it holds a reference to the local vector.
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
    // The call is made for its folder; no database is opened at the path it returns.
    fs::path dir = fs::path(TempDb("unused")).parent_path();
    std::string notADatabase = (dir / "garbage.sqlite").string();
    {
        std::ofstream out(notADatabase, std::ios::binary);
        // 4096 bytes of one letter have no SQLite header, so the file exists and can be read but
        // is no database.
        out << std::string(4096, 'x');
    }
    // This path uses the garbage file as if it were a folder, so nothing can be created there.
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
        // The folder itself is fine; the damaged database in it is what forces the store in
        // memory.
        out << std::string(4096, 'x');
    }
    Application::Init(dir.string());
    // Lets go of any store set earlier. The next access then has to open one from the folder given
    // to Init, by which time the hook is listening.
    PlayerPrefs::Use(nullptr);
    std::vector<std::string> errors;
    int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
        // Filtering by the text keeps other errors from the failed opening out of the count.
        if (type == LogType::Error && text.find("progress will not be kept") != std::string::npos) errors.push_back(text);
    });
    EXPECT_FALSE(PlayerPrefs::IsKept());
    PlayerPrefs::SetInt("Diamonds", 30);
    EXPECT_EQ(PlayerPrefs::GetInt("Diamonds"), 30) << "the game goes on with what it wrote";
    PlayerPrefs::SetInt("Diamonds", 31);
    Log::RemoveHook(hook);
    EXPECT_EQ(errors.size(), 1u) << "said once";
    // Leaves no store in memory behind for tests that run later in the same process.
    PlayerPrefs::Use(nullptr);
}

namespace {

// Makes a store with the table an old version of the game made: nothing keeps a key unique.
void MakeStore(const std::string& path, const char* table, const char* rows) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, (std::string(table) + ";" + rows).c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int RowsOf(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &q, nullptr);
    int rows = q && sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

const char* const kOldRows = "INSERT INTO prefs VALUES ('Diamonds', 0, 5), ('_timer', 2, 'Standby'), ('Diamonds', 0, 40), "
                             "('ratio', 1, 0.5), (NULL, 0, 7), ('Match', NULL, 3);";

}  // namespace

TEST(PreferenceStore, AnOldStoreIsMovedToTheCurrentLayoutKeepingEveryValue) {
    // Old layouts: no constraint at all, an index that allows repeats, a key unique only
    // together with its value.
    const char* layouts[] = {
        "CREATE TABLE prefs (key TEXT, kind INTEGER, value)",
        "CREATE TABLE prefs (key TEXT, kind INTEGER, value); CREATE INDEX prefs_key ON prefs(key)",
        "CREATE TABLE prefs (key TEXT, kind INTEGER, value, PRIMARY KEY (key, value))",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        std::string path = TempDb("old-layout.sqlite");
        // NULLs are distinct in SQLite: the composite key takes the row without a key too.
        MakeStore(path, layout, kOldRows);
        {
            SqlitePreferenceStore s(path);
            ASSERT_TRUE(s.ok()) << s.error();
            EXPECT_FALSE(s.readOnly());
            EXPECT_EQ(s.GetInt("Diamonds"), 40) << "the last of a repeated key";
            EXPECT_EQ(s.GetString("_timer"), "Standby");
            EXPECT_FLOAT_EQ(s.GetFloat("ratio"), 0.5f);
            EXPECT_EQ(s.GetInt("Match"), 3);
            EXPECT_EQ(s.All().size(), 4u);
            EXPECT_TRUE(s.Set("Diamonds", 41)) << s.error();
            EXPECT_TRUE(s.Set("Unlocked5", 1)) << s.error();
        }
        EXPECT_EQ(RowsOf(path), 5) << "one row a key";
        SqlitePreferenceStore again(path);
        ASSERT_TRUE(again.ok()) << again.error();
        EXPECT_EQ(again.GetInt("Diamonds"), 41);
        EXPECT_EQ(again.GetInt("Unlocked5"), 1);
        EXPECT_EQ(again.GetInt("Match"), 3);
    }
}

TEST(PreferenceStore, TheGameKeepsProgressOnAnOldStore) {
    fs::path dir = fs::path(TempDb("unused")).parent_path() / "old-data-folder";
    fs::remove_all(dir);
    fs::create_directories(dir);
    MakeStore((dir / "prefs.sqlite").string(), "CREATE TABLE prefs (key TEXT, kind INTEGER, value)", kOldRows);
    Application::Init(dir.string());
    PlayerPrefs::Use(nullptr);
    int notices = 0;
    int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType) {
        notices += text.find("progress will not be kept") != std::string::npos;
    });
    for (int i = 0; i < 25; ++i) PlayerPrefs::SetInt("Diamonds", 41 + i);
    EXPECT_TRUE(PlayerPrefs::IsKept()) << PlayerPrefs::NotKeptReason();
    Log::RemoveHook(hook);
    PlayerPrefs::Use(nullptr);
    EXPECT_EQ(notices, 0);
    SqlitePreferenceStore s((dir / "prefs.sqlite").string());
    EXPECT_EQ(s.GetInt("Diamonds"), 65);
    EXPECT_EQ(s.GetString("_timer"), "Standby");
}

TEST(PreferenceStore, AStoreWhoseWritesCannotWorkIsRefusedNotOpened) {
    // A table without the columns a write needs cannot be moved: the store is as unusable as a
    // damaged one, and the file is left as it was.
    std::string path = TempDb("no-kind.sqlite");
    MakeStore(path, "CREATE TABLE prefs (key TEXT, value)", "INSERT INTO prefs VALUES ('Diamonds', 5);");
    auto before = fs::file_size(path);
    SqlitePreferenceStore s(path);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
    EXPECT_FALSE(s.Set("Diamonds", 6));
    EXPECT_EQ(fs::file_size(path), before);
    EXPECT_EQ(RowsOf(path), 1);
}

TEST(PreferenceStore, AStoreWhoseSchemaIsDamagedWhereSqlitesCheckPassesIsRefusedAndItsValuesLeftWhereTheyAre) {
    // Damage in the file's schema that SQLite's own check passes: the key's index belongs to no
    // table, or its kind is no kind at all. Moving the values to the current layout would leave
    // a file that no longer opens, with every write reported as kept.
    const struct {
        const char* name;
        const char* damage;
    } cases[] = {
        {"index-of-no-table", "UPDATE sqlite_master SET tbl_name = 'pjefs' WHERE name = 'sqlite_autoindex_prefs_1';"},
        {"entry-of-no-kind", "UPDATE sqlite_master SET type = 'in' || char(233) || 'ex', tbl_name = 'pjefs' WHERE name = "
                             "'sqlite_autoindex_prefs_1';"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempDb((std::string(c.name) + ".sqlite").c_str());
        MakeStore(
            path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
            (std::string("INSERT INTO prefs VALUES ('Diamonds', 0, 25); PRAGMA writable_schema = ON; ") + c.damage).c_str());
        {
            SqlitePreferenceStore s(path);
            EXPECT_FALSE(s.ok());
            EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
            EXPECT_NE(s.error().find("damaged"), std::string::npos) << s.error();
            EXPECT_FALSE(s.Set("Diamonds", 6));
        }
        // Nothing was moved: the player's value is still in the file as it was.
        EXPECT_EQ(RowsOf(path), 1);
    }
}

namespace {

// Runs `body` in a child process with a mount namespace of its own (as root, or as the user
// mapped to root in a user namespace), where it may mount what it needs. The body gives the
// checks that failed, one a line; nullopt when the namespace could not be had, with `why`.
std::optional<std::string> InOwnMounts(const std::function<std::string()>& body, std::string& why) {
    int out[2];
    if (pipe(out) != 0) return why = "no pipe", std::nullopt;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        auto say = [&](const std::string& text) {
            if (write(out[1], text.data(), text.size()) < 0) _exit(2);
        };
        // Root first tries a mount namespace alone; a sandbox that refuses it (and any user)
        // may still grant one inside a user namespace.
        bool asUser = uid != 0 || unshare(CLONE_NEWNS) != 0;
        bool own = !asUser || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (own && asUser) {
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (!own || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            say(std::string("no mount namespace: ") + std::strerror(errno));
            _exit(77);
        }
        say(body());
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return why = text, std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
    return text;
}

// The store at `path` cannot be written: it is read whole, its writes are refused, and the
// game plays from what it holds, saying once that progress is not kept. Failed checks, a line each.
std::string CheckReadButNotWritten(const fs::path& dataDir, const std::map<std::string, int>& saved) {
    std::string failed;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) failed += what + "\n";
    };
    const std::string path = (dataDir / "prefs.sqlite").string();
    {
        SqlitePreferenceStore s(path);
        check(s.ok(), "not opened: " + s.error());
        check(s.readOnly(), "not read-only");
        check(s.All().size() == saved.size(), "holds " + std::to_string(s.All().size()) + " keys");
        for (auto& [key, value] : saved) check(s.GetInt(key, -1) == value, key + " reads " + std::to_string(s.GetInt(key, -1)));
        check(!s.Set("Diamonds", 1), "a write was taken");
        check(s.error().find("cannot be written") != std::string::npos, "the refusal says: " + s.error());
    }
    Application::Init(dataDir.string());
    PlayerPrefs::Use(nullptr);
    int notices = 0;
    int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType) {
        notices += text.find("progress will not be kept") != std::string::npos;
    });
    check(!PlayerPrefs::IsKept(), "the game thinks progress is kept");
    for (auto& [key, value] : saved) check(PlayerPrefs::GetInt(key, -1) == value, "the game reads " + key + " wrong");
    PlayerPrefs::SetInt("Diamonds", 99);
    check(PlayerPrefs::GetInt("Diamonds") == 99, "the game does not go on with what it wrote");
    Log::RemoveHook(hook);
    check(notices == 1, "the notice was given " + std::to_string(notices) + " times");
    PlayerPrefs::Use(nullptr);
    return failed;
}

std::map<std::string, int> FiftyFiveKeys() {
    std::map<std::string, int> keys;
    for (int i = 0; i < 55; ++i) keys["key" + std::to_string(i)] = i * 7;
    return keys;
}

void WriteStore(const fs::path& dir, const std::map<std::string, int>& keys) {
    fs::create_directories(dir);
    SqlitePreferenceStore s((dir / "prefs.sqlite").string());
    ASSERT_TRUE(s.ok()) << s.error();
    for (auto& [key, value] : keys) ASSERT_TRUE(s.Set(key, value));
}

// Fills the file system of `dir` to the last byte.
void Fill(const fs::path& dir, const char* name) {
    std::ofstream out(dir / name, std::ios::binary);
    std::string block(4096, 'x');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {}
    std::ofstream small(dir / (std::string(name) + "-tail"), std::ios::binary);
    while (small.put('x') && small.flush()) {}
}

}  // namespace

TEST(PreferenceStore, AStoreOnAReadOnlyMountIsReadAndItsWritesRefused) {
    const fs::path dir = fs::path(TempDb("unused")).parent_path() / "read-only-mount";
    fs::remove_all(dir);
    const auto keys = FiftyFiveKeys();
    WriteStore(dir / "current", keys);
    // An old store there cannot be moved to the current layout: it is read as it stands.
    fs::create_directories(dir / "old");
    MakeStore((dir / "old" / "prefs.sqlite").string(), "CREATE TABLE prefs (key TEXT, kind INTEGER, value)",
              "INSERT INTO prefs VALUES ('Diamonds', 0, 5), ('Diamonds', 0, 40), ('Match', 0, 3);");
    std::string why;
    auto failed = InOwnMounts(
        [&] {
            if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return std::string("bind mount refused: ") + std::strerror(errno) + "\n";
            if (std::ofstream(dir / "current" / "probe")) return std::string("the mount is writable\n");
            return CheckReadButNotWritten(dir / "current", keys) +
                   CheckReadButNotWritten(dir / "old", {{"Diamonds", 40}, {"Match", 3}});
        },
        why);
    if (!failed) {
        if (geteuid() == 0) GTEST_SKIP() << "no read-only mount can be made here (" << why << ")";
        // Without a mount of our own: the same through file permissions, which hold for a user.
        fs::permissions(dir / "current", fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(dir / "current" / "prefs.sqlite", fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(CheckReadButNotWritten(dir / "current", keys), "");
        fs::permissions(dir / "current", fs::perms::owner_write, fs::perm_options::add);
        return;
    }
    EXPECT_EQ(*failed, "");
    // Nothing was left beside the store, nothing changed in it.
    EXPECT_FALSE(fs::exists(dir / "current" / "prefs.sqlite-wal"));
    EXPECT_EQ(RowsOf((dir / "old" / "prefs.sqlite").string()), 3);
}

TEST(PreferenceStore, AFullDiskKeepsWhatIsSavedAndAFailedWriteIsNeverTakenForDone) {
    const fs::path dir = fs::path(TempDb("unused")).parent_path() / "full-disk";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto keys = FiftyFiveKeys();
    std::string why;
    auto failed = InOwnMounts(
        [&] {
            if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=2m") != 0)
                return std::string("tmpfs refused: ") + std::strerror(errno) + "\n";
            std::string failed;
            auto check = [&](bool ok, const std::string& what) {
                if (!ok) failed += what + "\n";
            };
            WriteStore(dir, keys);
            // The game runs while the disk fills: the write that finds it full is not taken
            // for done, and from then on the game plays from memory and says so once.
            Application::Init(dir.string());
            PlayerPrefs::Use(nullptr);
            check(PlayerPrefs::IsKept(), "not kept before the disk is full: " + PlayerPrefs::NotKeptReason());
            Fill(dir, "filler");
            int notices = 0;
            int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType) {
                notices += text.find("progress will not be kept") != std::string::npos;
            });
            PlayerPrefs::SetString("big", std::string(128 * 1024, 'b'));
            PlayerPrefs::SetInt("key0", 1000);
            Log::RemoveHook(hook);
            check(!PlayerPrefs::IsKept(), "a write to a full disk was taken for done");
            check(notices == 1, "the notice was given " + std::to_string(notices) + " times");
            check(PlayerPrefs::GetString("big").size() == 128 * 1024 && PlayerPrefs::GetInt("key0") == 1000,
                  "the game does not go on with what it wrote");
            check(PlayerPrefs::GetInt("key54") == keys.at("key54"), "the saved values are gone from the game");
            PlayerPrefs::Use(nullptr);
            // The next start, on the disk still full (closing freed the journal's room).
            Fill(dir, "filler2");
            return failed + CheckReadButNotWritten(dir, keys);
        },
        why);
    if (!failed) GTEST_SKIP() << "no small file system can be mounted here (" << why << ")";
    EXPECT_EQ(*failed, "");
}
