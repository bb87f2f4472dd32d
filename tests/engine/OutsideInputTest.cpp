/*
 * Checks how JSON text and files from outside are taken in: where a parse error is placed, how
 * deep nesting may go, and which paths can be read or written. Calls return either a value or an
 * error text, and JsonReader throws the same text as an exception. The checks therefore look at
 * wording: the source must be named, and a key in the text must not leak. Scratch supplies the
 * files, while the JSON tests work on strings.
 */
#include "engine/core/JsonReader.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

const char* kSecret = "Tq6mTc7QoOf8DnQw1oXg3X";

// The process id in the name keeps test processes that run at once apart. Two of these alive in
// one process would share the directory, and the first to end would remove it for both. The
// error_code overload keeps a failed removal from throwing out of the destructor.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("tennis-outside-" + std::to_string(getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The unnamed stream closes at the end of its statement, so the content is written out before
    // the path is returned.
    std::string Write(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
};

struct Settings {
    std::string appsflyer_dev_key;
    void Fields(FieldVisitor& f) { f("appsflyer_dev_key", appsflyer_dev_key); }
};

struct Malformed {
    const char* what;
    std::string text;
    const char* where;  // what the error must say instead of the content
};

}  // namespace

TEST(OutsideJson, AParseErrorNamesSourceLineAndColumnButNeverTheContent) {
    const std::string key = kSecret;
    const Malformed cases[] = {
        {"a stray backslash after a key", "{\n  \"appsflyer_dev_key\": \"" + key + "\\", "line 2, column 48"},
        {"a raw line break inside a key", "{\"ironsrc_android_key\": \"" + key.substr(0, 8) + "\n" + key.substr(8) + "\"}",
         "line 1, column 34"},
        {"a key left unquoted", "{\"appsflyer_dev_key\": " + key + "}", "line 1, column 23"},
        {"text after the document", "{\"appsflyer_dev_key\": \"x\"} " + key, "line 1, column 28"},
        {"an empty document", "", "line 1, column 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = OutsideJson::Parse(c.text, "BuildSetting.json");
        ASSERT_FALSE(parsed);
        const std::string& error = parsed.error();
        EXPECT_EQ(error.rfind("BuildSetting.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // The halves are searched for separately because the line break case splits the key after
        // 8 characters, where a search for the whole key would find nothing.
        EXPECT_EQ(error.find(key.substr(0, 8)), std::string::npos) << error;
        EXPECT_EQ(error.find(key.substr(8)), std::string::npos) << error;
        // The record reader throws the same message.
        try {
            JsonReader::FromJson<Settings>(c.text, "BuildSetting.json");
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
    // A number beyond a double is no syntax error and has no position to give.
    auto overflow = OutsideJson::Parse("{\"volume\": 1e999}", "settings.json");
    ASSERT_FALSE(overflow);
    EXPECT_EQ(overflow.error(), "settings.json: not valid JSON");
}

TEST(OutsideJson, NestingIsBoundedWhereverTheBracketsAre) {
    // Even levels open an object and odd ones an array, closed in reverse: depth 3 gives
    // {"a":[{"a":1}]}.
    auto nested = [](int depth, const std::string& inner = "1") {
        std::string text;
        for (int i = 0; i < depth; ++i) text += i % 2 ? "[" : "{\"a\":";
        text += inner;
        for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
        return text;
    };
    auto deepest = OutsideJson::Parse(nested(OutsideJson::kMaxDepth), "doc");
    EXPECT_TRUE(deepest) << deepest.error();
    // Brackets inside strings, escaped quotes included, are text.
    std::string brackets = "\"\\\"" + std::string(1000, '[') + "\"";
    // The outer nesting is already at the limit, so counting even one of the 1000 brackets as a
    // level would refuse the document.
    auto inString = OutsideJson::Parse(nested(OutsideJson::kMaxDepth, brackets), "doc");
    EXPECT_TRUE(inString) << inString.error();

    // The first depth pins the exact boundary. The second could exhaust the stack of a parser that
    // recurses without a bound.
    for (int depth : {OutsideJson::kMaxDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        auto parsed = OutsideJson::Parse(nested(depth), "sdk/settings.json");
        ASSERT_FALSE(parsed);
        const std::string& error = parsed.error();
        EXPECT_NE(error.find("sdk/settings.json: JSON nested deeper than " + std::to_string(OutsideJson::kMaxDepth) +
                             " levels at line 1"),
                  std::string::npos)
            << error;
    }
}

TEST(OutsideFile, EveryUnusableFileIsOneErrorNamingItAndTheCause) {
    Scratch s;
    std::string empty = s.Write("empty.json", "");
    std::string large = s.Write("large.mid", std::string(2000, 'x'));
    struct Case {
        std::string path;
        size_t limit;
        const char* cause;
    };
    const Case cases[] = {
        {(s.dir / "missing.json").string(), 1000, "no such file"},
        {s.dir.string(), 1000, "is a directory"},
        {empty, 1000, "is empty"},
        {large, 1000, "larger than the limit of 1000 bytes"},
        {"/dev/zero", 1 << 16, "is not a regular file"},  // a device without end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto text = OutsideFile::Read(c.path, c.limit);
        ASSERT_FALSE(text);
        const std::string& error = text.error();
        // The tail is taken from the error itself, so this compares just the leading path and
        // separator.
        EXPECT_EQ(error, c.path + ": " + error.substr(c.path.size() + 2));
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
    // The limit is inclusive: 2000 bytes pass a limit of 2000.
    auto whole = OutsideFile::Read(large, 2000);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(*whole, std::string(2000, 'x'));
    // The third argument accepts an empty file, which the loop above saw refused without it.
    auto none = OutsideFile::Read(empty, 10, true);
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(*none, std::string());

    auto directory = OutsideFile::CheckWritable(s.dir.string());
    EXPECT_FALSE(directory);
    EXPECT_NE(directory.error().find("is a directory"), std::string::npos) << directory.error();
    auto noFolder = OutsideFile::CheckWritable((s.dir / "no" / "out.bin").string());
    EXPECT_FALSE(noFolder);
    EXPECT_NE(noFolder.error().find("does not exist"), std::string::npos) << noFolder.error();
    // The file need not exist yet, as long as its folder does.
    auto writable = OutsideFile::CheckWritable((s.dir / "out.bin").string());
    EXPECT_TRUE(writable) << writable.error();
}
