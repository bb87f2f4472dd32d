/*
 * Checks the content encryption against an independent implementation, the openssl command line,
 * and then the whole path from encrypted bytes to notes. Password and salt come from a settings
 * asset. Decryption has to succeed before the MIDI reader sees the data, and a failure at either
 * stage must reach the error callback. KeyOverride swaps the settings for a while, so content
 * meant for the shipped key must be encrypted before the swap.
 */
#include "content/ContentCryptoError.h"
#include "content/CryptoHelper.h"
#include "content/GlobalKey.h"
#include "content/NoteGeneration.h"
#include "engine/core/Assets.h"
#include "tests/content/MidiBytes.h"
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace Kestrova::Content;
using namespace Kestrova::Data;
namespace fs = std::filesystem;

namespace {

// Runs a shell command and returns its standard output, or nothing when it fails.
std::optional<std::string> Shell(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    // In a pipeline this is the status of the last command, so an openssl failure ahead of od or
    // tr shows only in the output; callers therefore check the length or the text as well.
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

std::string Hex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& p, std::span<const uint8_t> bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

MidiBytes::Bytes Chart() {
    using namespace MidiBytes;
    return File(0, 480, {Cat({Tempo(0, 500000), NoteOn(960, 98), NoteOff(480, 98), NoteOn(0, 60), NoteOff(10, 60)})});
}

// Replaces the settings asset for the object's lifetime. The path depends only on the process id,
// so two objects in one process share a file and must not live at the same time.
struct KeyOverride {
    explicit KeyOverride(const std::string& json) {
        path = fs::temp_directory_path() / ("content-key-" + std::to_string(::getpid()) + ".json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the override points to it.
        std::ofstream(path) << json;
        engine::Assets::OverrideText(GlobalKey::settingAsset, path.string());
    }
    ~KeyOverride() {
        // Dropped before the file goes, so that the override does not name a missing file.
        engine::Assets::ClearOverrides();
        fs::remove(path);
    }
    fs::path path;
};

}  // namespace

TEST(CryptoHelper, ShippedSettingHoldsTheContentKey) {
    EXPECT_EQ(GlobalKey::GetMidiKey().size(), 22u);
    EXPECT_EQ(GlobalKey::GetMidiSalt(), (std::vector<uint8_t>{0x5A, 0x1F, 0xC3, 0x88, 0x2E, 0x97, 0x41, 0xD6}));
}

// The openssl command line derives the key and IV on its own and encrypts; our decryption
// must give back the plain file. And the other way round.
TEST(CryptoHelper, AgreesWithTheOpensslCommandLine) {
    if (!Shell("openssl version")) GTEST_SKIP() << "openssl command line not installed";
    fs::path dir = fs::temp_directory_path() / ("content-openssl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto plain = Chart();
    WriteBytes(dir / "chart.mid", plain);
    std::ofstream(dir / "password.txt", std::ios::binary) << GlobalKey::GetMidiKey();

    // The password given to PBKDF2 is the raw SHA-256 digest of the text, passed as hex. With -v,
    // od prints repeated lines in full instead of shortening them to a star.
    auto digest = Shell("openssl dgst -sha256 -binary " + (dir / "password.txt").string() + " | od -An -v -tx1 | tr -d ' \\n'");
    ASSERT_TRUE(digest);
    auto derived = Shell("openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt hexpass:" + *digest +
                         " -kdfopt hexsalt:" + Hex(GlobalKey::GetMidiSalt()) + " -kdfopt iter:1000 PBKDF2 | tr -d ':\\n'");
    ASSERT_TRUE(derived);
    // 48 bytes as hex: 64 digits for the 32-byte AES-256 key, then 32 for the 16-byte IV.
    ASSERT_EQ(derived->size(), 96u) << *derived;
    std::string key = derived->substr(0, 64), iv = derived->substr(64, 32);

    ASSERT_TRUE(Shell("openssl enc -aes-256-cbc -K " + key + " -iv " + iv + " -in " + (dir / "chart.mid").string() + " -out " +
                      (dir / "chart.bin").string()));
    auto theirs = ReadBytes(dir / "chart.bin");
    // Padding is added even to whole blocks, hence the + 1. The chart has 47 bytes, so 47 / 16 + 1
    // = 3 blocks, or 48 bytes.
    EXPECT_EQ(theirs.size(), (plain.size() / 16 + 1) * 16);
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(theirs), plain);
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(plain), theirs);
    // The key derived once for many files is the same derivation.
    auto once = CryptoHelper::DeriveKey(CryptoHelper::ContentPasswordBytes());
    std::string lower = *derived;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Hex(once.bytes), lower);
    EXPECT_EQ(CryptoHelper::AES_Decrypt(theirs, once), plain);

    // 40 bytes do not fill three blocks, so the 8 padding bytes must be gone again for the text to
    // match.
    auto ours = CryptoHelper::EnCryptContentFile(MidiBytes::Bytes(40, 7));
    WriteBytes(dir / "ours.bin", ours);
    auto back = Shell("openssl enc -d -aes-256-cbc -K " + key + " -iv " + iv + " -in " + (dir / "ours.bin").string() +
                      " | od -An -v -tx1 | tr -d ' \\n'");
    ASSERT_TRUE(back);
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += "07";
    EXPECT_EQ(*back, expected);
    fs::remove_all(dir);
}

TEST(CryptoHelper, BadCiphertextFailsWithAReason) {
    auto cipher = CryptoHelper::EnCryptContentFile(Chart());
    auto corrupt = cipher;
    // Changing one byte of the last cipher block scrambles that whole block in CBC, the padding
    // included. Key and IV are fixed, so the outcome is the same on each run.
    corrupt.back() ^= 0x55;
    MidiBytes::Bytes truncated(cipher.begin(), cipher.end() - 3);
    auto otherPassword = CryptoHelper::ContentPasswordBytes();
    otherPassword[0] ^= 1;

    auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const ContentCryptoError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_NE(message([&] { CryptoHelper::DeCryptContentFile(corrupt); }).find("padding"), std::string::npos);
    EXPECT_NE(message([&] { CryptoHelper::DeCryptContentFile(truncated); }).find("whole number of cipher blocks"),
              std::string::npos);
    // A wrong password gives wrong padding, or (rarely) bytes that are no MIDI file.
    std::string wrong = message([&] { CryptoHelper::AES_Decrypt(cipher, otherPassword); });
    EXPECT_NE(wrong, "no error");
}

TEST(NoteGeneration, LoadsEncryptedContentAndReportsEveryFailure) {
    auto cipher = CryptoHelper::EnCryptContentFile(Chart());
    std::vector<NoteData> notes;
    std::string error;
    auto onNotes = [&](const std::vector<NoteData>& n) { notes = n; };
    auto onError = [&](const std::string& e) { error = e; };

    NoteGeneration::LoadFileContent(cipher, Difficulty::Advanced, onNotes, onError);
    EXPECT_EQ(error, "");
    // The chart also holds note 60, which belongs to SuperEasy, so Advanced leaves just 98: 960
    // ticks are 1.0 s and 480 are 0.5 s.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].nodeID, 98);
    EXPECT_FLOAT_EQ(notes[0].timeAppear, 1.0f);
    EXPECT_FLOAT_EQ(notes[0].duration, 0.5f);

    struct Case {
        const char* name;
        MidiBytes::Bytes data;
        const char* error;
    };
    auto corrupt = cipher;
    corrupt.back() ^= 0x55;
    // 20 bytes are one block and a quarter. The encrypted garbage decrypts without error, so its
    // message comes from the later stage, the MIDI reader.
    const Case cases[] = {
        {"empty", {}, "MIDI file is empty"},
        {"corrupt padding", corrupt, "padding is wrong"},
        {"not blocks", MidiBytes::Bytes(cipher.begin(), cipher.begin() + 20), "cipher blocks"},
        {"unencrypted MIDI", Chart(), "Content decryption failed"},
        {"encrypted garbage", CryptoHelper::EnCryptContentFile(MidiBytes::Bytes(50, 1)),
         "Midi Failed to Load! Not a valid midi file!"},
    };
    for (const auto& c : cases) {
        error.clear();
        // A one-entry marker: a completion with an empty list would clear it.
        notes = {NoteData{}};
        NoteGeneration::LoadFileContent(c.data, Difficulty::Advanced, onNotes, onError);
        EXPECT_NE(error, "") << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(notes.size(), 1u) << c.name;  // the completion callback never ran
    }
    NoteGeneration::LoadFileContent(corrupt, Difficulty::Advanced, nullptr, nullptr);
}

TEST(NoteGeneration, MissingKeySettingIsReported) {
    auto cipher = CryptoHelper::EnCryptContentFile(Chart());
    // The salt 5A1F is hex for 2 bytes, not 8; text that is not JSON is reported like a missing
    // password.
    const std::pair<const char*, const char*> settings[] = {
        {"{}", "has no password"},
        {R"({"password": "Rv7#kQp2w!Tz9m*Lc4@fYs", "salt": "5A1F"})", "has no 8-byte salt"},
        {"not json", "has no password"},
    };
    for (const auto& [json, expected] : settings) {
        // Lives for one pass only. Each pass expects its own message, so the setting must be read
        // again after every override.
        KeyOverride key(json);
        std::string error;
        NoteGeneration::LoadFileContent(cipher, Difficulty::Advanced, nullptr, [&](const std::string& e) { error = e; });
        EXPECT_NE(error.find(expected), std::string::npos) << json << ": " << error;
    }
    // Another password in the setting is a wrong password for this content.
    KeyOverride other(R"({"password": "another", "salt": "5A1FC3882E9741D6"})");
    std::string error;
    NoteGeneration::LoadFileContent(cipher, Difficulty::Advanced, nullptr, [&](const std::string& e) { error = e; });
    EXPECT_NE(error, "");
}
