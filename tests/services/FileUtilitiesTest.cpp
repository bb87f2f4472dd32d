/*
 * Checks the file helpers and the text encoding used for saved data. Relative paths resolve
 * against the writable folder, which the fixture points at a folder of its own before each test
 * and removes afterwards. Bad or missing input is expected to come back as an empty result or
 * false, not as an exception. Encoding hangs on a static switch and on a key asset that tests can
 * override, so both are put back when a test ends.
 */
#include "engine/core/Assets.h"
#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include "services/utils/FileUtilities.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using Kestrova::Utils::FileUtilities;
namespace fs = std::filesystem;

namespace {

struct FileUtilitiesTest : ::testing::Test {
    engine::testing::Harness h;
    // One folder per process: CTest runs the cases side by side.
    fs::path dir = fs::path(TENNIS_BINARY_DIR) / "test-tmp" / ("file-utilities-" + std::to_string(::getpid()));
    FileUtilitiesTest() {
        // Clears what an earlier case in this process left behind; a folder that does not exist is
        // no error.
        fs::remove_all(dir);
        engine::Application::Init(dir.string());
    }
    ~FileUtilitiesTest() override {
        // The switch is static, so a test that turned it off would otherwise change the tests
        // after it.
        FileUtilities::IS_ENCYPT_GAME = true;
        engine::Assets::ClearOverrides();
        // Later tests in this process get a folder that still exists.
        engine::Application::Init((fs::path(TENNIS_BINARY_DIR) / "test-tmp").string());
        // With an error code remove_all does not throw on a file system error; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

}  // namespace

TEST_F(FileUtilitiesTest, RelativePathsLandInTheWritableFolder) {
    EXPECT_EQ(FileUtilities::GetWritableFolder(), fs::absolute(dir).string());
    EXPECT_EQ(FileUtilities::GetWritablePath("a/b.txt"), fs::absolute(dir).string() + "/a/b.txt");

    auto written = FileUtilities::SaveFile(Bytes("first"), "saves/slot1.dat");
    ASSERT_TRUE(written);
    // The result is the full path, which is why it can be loaded below with `true`, the flag for a
    // path that is already absolute.
    EXPECT_EQ(*written, FileUtilities::GetWritablePath("saves/slot1.dat"));
    EXPECT_EQ(FileUtilities::LoadFile("saves/slot1.dat"), Bytes("first"));
    // A second save replaces the whole file, even with fewer bytes.
    FileUtilities::SaveFile(Bytes("2"), "saves/slot1.dat");
    EXPECT_EQ(FileUtilities::LoadFile(*written, true), Bytes("2"));

    FileUtilities::CreateDirectory("made/here");
    EXPECT_TRUE(fs::is_directory(dir / "made/here"));
}

TEST_F(FileUtilitiesTest, EmptyAndMissingPathsGiveNothing) {
    EXPECT_FALSE(FileUtilities::LoadFile(""));
    EXPECT_FALSE(FileUtilities::LoadFile("no-such-file"));
    EXPECT_FALSE(FileUtilities::GetFiles(""));
    EXPECT_FALSE(FileUtilities::GetFiles("no-such-folder"));
    EXPECT_FALSE(FileUtilities::IsFileExist(""));
    EXPECT_FALSE(FileUtilities::SaveFile(Bytes("x"), ""));
    EXPECT_FALSE(FileUtilities::DeleteFile(""));
    EXPECT_FALSE(FileUtilities::DeleteFile("no-such-file"));
    // A folder is not a file to load.
    FileUtilities::CreateDirectory("folder");
    EXPECT_FALSE(FileUtilities::LoadFile("folder"));
}

TEST_F(FileUtilitiesTest, IsFileExistCreatesTheMissingParent) {
    EXPECT_FALSE(FileUtilities::IsFileExist("missing/deeper/file.txt"));
    // Asking has a side effect: the answer is false, yet both missing folder levels now exist.
    EXPECT_TRUE(fs::is_directory(dir / "missing/deeper"));
    FileUtilities::SaveFile(Bytes("x"), "missing/deeper/file.txt");
    EXPECT_TRUE(FileUtilities::IsFileExist("missing/deeper/file.txt"));
    EXPECT_TRUE(FileUtilities::IsFileExist((dir / "missing/deeper/file.txt").string(), true));
}

TEST_F(FileUtilitiesTest, ListsAndDeletesFilesDirectlyInAFolder) {
    FileUtilities::SaveFile(Bytes("b"), "list/b.txt");
    FileUtilities::SaveFile(Bytes("a"), "list/a.txt");
    FileUtilities::SaveFile(Bytes("c"), "list/sub/c.txt");
    auto files = FileUtilities::GetFiles("list");
    ASSERT_TRUE(files);
    // b.txt was saved first, so the expected order is by name, not by creation. The file in `sub`
    // is left out because only direct children are listed.
    EXPECT_EQ(*files, (std::vector<std::string>{FileUtilities::GetWritablePath("list/a.txt"),
                                                FileUtilities::GetWritablePath("list/b.txt")}));
    EXPECT_TRUE(FileUtilities::DeleteFile("list/a.txt"));
    EXPECT_FALSE(FileUtilities::DeleteFile("list/a.txt"));
    // A folder is refused, so `sub` and its file stay; the listing below then finds just b.txt.
    EXPECT_FALSE(FileUtilities::DeleteFile("list/sub"));
    EXPECT_EQ(FileUtilities::GetFiles((dir / "list").string(), true)->size(), 1u);
}

TEST_F(FileUtilitiesTest, SaveFileOtherThreadWritesAbsolutePathsFromAWorker) {
    const std::string path = (fs::absolute(dir) / "worker/out.bin").string();
    std::optional<std::string> written;
    // join() comes before `written` is read, so the worker has finished with it and no lock is
    // needed.
    std::thread([&] { written = FileUtilities::SaveFileOtherThread(Bytes("from a worker"), path); }).join();
    EXPECT_EQ(written, path);
    EXPECT_EQ(FileUtilities::LoadFile(path, true), Bytes("from a worker"));
    // A relative path is refused rather than resolved; the next check makes sure nothing landed in
    // the current directory.
    EXPECT_FALSE(FileUtilities::SaveFileOtherThread(Bytes("x"), "relative/out.bin"));
    EXPECT_FALSE(fs::exists("relative/out.bin"));
}

TEST_F(FileUtilitiesTest, AnUnwritablePathIsReportedNotThrown) {
    FileUtilities::SaveFile(Bytes("x"), "plain-file");
    // A file stands where the folder should be.
    EXPECT_FALSE(FileUtilities::SaveFile(Bytes("y"), "plain-file/inside.txt"));
    // The failure shows in two ways: the empty result above and a line in the log.
    EXPECT_TRUE(h.LogContains("FileUtilities: cannot"));
}

TEST_F(FileUtilitiesTest, EncodeDataUsesTheKeySettingAndDecodeDataRoundTrips) {
    EXPECT_EQ(FileUtilities::ENCYPT_GAME_KEY(), "74QKxe");
    // printf '%s' 'Hello, tennis!' | openssl enc -aes-128-cbc -K 3734514b786500000000000000000000
    //   -iv 3734514b786500000000000000000000 -a -A
    EXPECT_EQ(FileUtilities::EncodeData("Hello, tennis!"), "E4o9MNC2qp3JiseUJHOA/Q==");
    // The empty text still encodes to one cipher block, so it takes the real round trip. The last
    // text holds bytes above 127.
    for (std::string text : {"", "{\"diamonds\":40}", "comma, separated", "\xc3\xa9t\xc3\xa9"})
        EXPECT_EQ(FileUtilities::DecodeData(FileUtilities::EncodeData(text)), text);

    FileUtilities::IS_ENCYPT_GAME = false;
    // With the switch off both directions hand the text through, so even valid cipher text is not
    // decoded.
    EXPECT_EQ(FileUtilities::EncodeData("Hello, tennis!"), "Hello, tennis!");
    EXPECT_EQ(FileUtilities::DecodeData("E4o9MNC2qp3JiseUJHOA/Q=="), "E4o9MNC2qp3JiseUJHOA/Q==");
}

TEST_F(FileUtilitiesTest, DecodeDataGivesTextThatWasNeverEncodedBackWithOneWarning) {
    // Not Base64; Base64 of something else; encrypted with another key ("0123456789abcdef").
    for (std::string text : {"plain saved text", "SGVsbG8sIHRlbm5pcyE=", "SJh/o9yYCJDYIz/wuoq+qA=="}) {
        h.ClearLog();
        // Text that fails to decode comes back unchanged, so data saved while the switch was off
        // can still be read.
        EXPECT_EQ(FileUtilities::DecodeData(text), text);
        EXPECT_EQ(h.LogCount("Decode Exception: "), 1) << text;
    }
}

TEST_F(FileUtilitiesTest, AnotherKeySettingOrNoneIsHonoured) {
    auto other = dir / "other-key.json";
    // std::ofstream creates no folders, so this one must exist before the write.
    fs::create_directories(dir);
    std::ofstream(other) << R"({"key": "0123456789abcdef"})";
    engine::Assets::OverrideText(FileUtilities::encodeKeySetting, other.string());
    EXPECT_EQ(FileUtilities::EncodeData("Hello, tennis!"), "SJh/o9yYCJDYIz/wuoq+qA==");

    // Rewrites the same file behind the same override. The temporary stream closes at the end of
    // the statement, so the text is on disk before EncodeData runs, and the new content must count
    // although a key was read from here before.
    std::ofstream(other) << R"({"no key": true})";
    h.ClearLog();
    EXPECT_EQ(FileUtilities::EncodeData("Hello, tennis!"), "Hello, tennis!");
    EXPECT_TRUE(h.LogContains("no encoding key"));
    // Without a key decoding also hands its input back, matching what EncodeData did above.
    EXPECT_EQ(FileUtilities::DecodeData("E4o9MNC2qp3JiseUJHOA/Q=="), "E4o9MNC2qp3JiseUJHOA/Q==");
}
