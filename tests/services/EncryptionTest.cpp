#include "engine/testing/Harness.h"
#include "services/utils/Encryption.h"
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

using Kestrova::Utils::Encryption;

namespace {

// Expected values below come from the openssl command line, with the key bytes (cut or
// zero-padded to 16) as both -K and -iv:
//   printf '%s' 'Hello, tennis!' | openssl enc -aes-128-cbc -K HEX -iv HEX -a -A
//   printf '%s' 'Hello, tennis!' | openssl md5
struct Known {
    const char* key;
    const char* keyHex;  // what openssl was given
    const char* plain;
    // Base64 on one line. Its length follows from whole blocks: the 14-byte greeting pads to 16
    // bytes and 24 characters, the 23-byte JSON text to 32 bytes and 44 characters.
    const char* cipher;
};
const Known known[] = {
    {"74QKxe", "3734514b786500000000000000000000", "Hello, tennis!", "E4o9MNC2qp3JiseUJHOA/Q=="},
    {"0123456789abcdef", "30313233343536373839616263646566", "Hello, tennis!", "SJh/o9yYCJDYIz/wuoq+qA=="},
    // Longer than 16 bytes: only the first 16 count.
    {"0123456789abcdefEXTRA-LONG-KEY", "30313233343536373839616263646566", "Hello, tennis!", "SJh/o9yYCJDYIz/wuoq+qA=="},
    {"", "00000000000000000000000000000000", "Hello, tennis!", "vo9pn229+PDC0We+aaQ83Q=="},
    // A key's bytes are its UTF-8 bytes.
    {"k\xc3\xa9\xe2\x82\xac", "6bc3a9e282ac00000000000000000000", "Hello, tennis!", "nfbic9yiAkXIlaKD7NWjmg=="},
    {"74QKxe", "3734514b786500000000000000000000", "{\"coins\":120,\"level\":3}", "hnRlgReEe3qECfna9+41A8G1V/wsWSCrtVONjJe1wtk="},
    // Empty text: one block of padding.
    {"74QKxe", "3734514b786500000000000000000000", "", "xg/uHdP9fCUsWxpKBHPisQ=="},
};

// Runs a shell command and gives its standard output; nullopt when it failed.
std::optional<std::string> Shell(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    // For a pipeline the shell reports the status of the last command. A failure earlier in the
    // pipe therefore doesn't give nullopt, but shows up as wrong output.
    return pclose(p) == 0 ? std::optional(out) : std::nullopt;
}

// Both output streams are discarded so that a missing command prints nothing into the test output;
// the shell's non-zero status becomes false.
bool HaveOpenssl() { return Shell("openssl version >/dev/null 2>&1").has_value(); }

// Writes the derived key as two digits per byte, high half first, so 0x37 becomes 37. The result
// serves as both -K and -iv, and compares directly with keyHex.
std::string Hex(const Encryption::RijndaelManaged& c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : c.key) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace

TEST(Encryption, MatchesOpensslForShortLongAndUtf8Keys) {
    for (const Known& k : known) {
        SCOPED_TRACE(std::string("key '") + k.key + "' text '" + k.plain + "'");
        // Checked before the cipher texts, so a mistake in cutting or padding the key can be told
        // from one in the encryption.
        EXPECT_EQ(Hex(Encryption::GetRijndaelManaged(k.key)), k.keyHex);
        EXPECT_EQ(Encryption::Encrypt(std::string_view(k.plain), k.key), k.cipher);
        // The network pair uses the same format as the plain pair, so the same constants hold for
        // both.
        EXPECT_EQ(Encryption::EncryptNetworkMessage(k.plain, k.key), k.cipher);
        EXPECT_EQ(Encryption::Decrypt(k.cipher, k.key), k.plain);
        EXPECT_EQ(Encryption::DecryptNetworkMessage(k.cipher, k.key), k.plain);
    }
}

TEST(Encryption, AgreesWithTheOpensslCommandBothWaysOnRandomData) {
    if (!HaveOpenssl()) GTEST_SKIP() << "no openssl command";
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    const std::string key = "74QKxe";
    const std::string hex = Hex(Encryption::GetRijndaelManaged(key));
    // 15, 16 and 17 sit around the block size: one byte of padding, a whole extra block, and a
    // spill into a second block. The cipher text travels inside one shell argument; 70000 bytes
    // already become 93356 characters, and a much larger size could pass the system's limit for an
    // argument.
    for (size_t size : {1u, 15u, 16u, 17u, 1000u, 70000u}) {
        std::vector<uint8_t> plain(size);
        for (auto& b : plain) b = static_cast<uint8_t>(gen());
        SCOPED_TRACE(size);
        // The explicit span picks the overload for bytes, which may hold zeros.
        std::string ours = Encryption::Encrypt(std::span<const uint8_t>(plain), key);
        // Ours through openssl's decryption gives the bytes back; openssl's MD5 of them is ours.
        auto back = Shell("printf '%s' '" + ours + "' | openssl enc -d -aes-128-cbc -K " + hex + " -iv " + hex +
                          " -a -A | openssl md5 -r | cut -c1-32");
        ASSERT_TRUE(back);
        std::string digest = Encryption::GetMD5Hash(std::span<const uint8_t>(plain));
        std::string lower;
        // GetMD5Hash writes capitals and openssl small letters, so one side has to be converted
        // before comparing.
        for (char c : digest) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The decrypted bytes stay inside the pipe and just their digest comes back. Taking 32
        // characters drops the line break that cut adds.
        EXPECT_EQ(back->substr(0, 32), lower);
        // Lets openssl decrypt and encrypt again. Key, IV and padding leave one possible result,
        // so it must equal our text exactly; -A adds no line break that would spoil the
        // comparison.
        auto theirs = Shell("printf '%s' '" + ours + "' | openssl enc -d -aes-128-cbc -K " + hex + " -iv " + hex +
                            " -a -A | openssl enc -aes-128-cbc -K " + hex + " -iv " + hex + " -a -A");
        ASSERT_TRUE(theirs);
        EXPECT_EQ(*theirs, ours);
    }
}

TEST(Encryption, RoundTripsTextsAndBytes) {
    const std::string texts[] = {"",
                                 "a",
                                 "exactly 16 bytes",
                                 "with, commas, and \"quotes\"",
                                 "line\nbreaks\tand \xe2\x9c\x93 unicode",
                                 std::string(5000, 'x')};
    for (const std::string& t : texts)
        for (const char* key : {"74QKxe", "", "a-key-much-longer-than-sixteen-bytes"}) {
            EXPECT_EQ(Encryption::Decrypt(Encryption::Encrypt(t, key), key), t) << key;
            std::string body;
            EXPECT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(t, key), key, body));
            EXPECT_EQ(body, t);
        }
    std::vector<uint8_t> bytes = {0, 1, 2, 0, 255, 128, 0};
    auto cipher = Encryption::GetRijndaelManaged("k");
    auto encrypted = Encryption::Encrypt(std::span<const uint8_t>(bytes), cipher);
    EXPECT_EQ(encrypted.size(), 16u);
    EXPECT_EQ(Encryption::Decrypt(encrypted, cipher), bytes);
    EXPECT_EQ(Encryption::Decrypt(std::string_view(Encryption::Encrypt(std::span<const uint8_t>(bytes), "k")), "k"),
              std::string(bytes.begin(), bytes.end()));
}

TEST(Encryption, Md5IsUpperCaseHex) {
    // printf '%s' 'Hello, tennis!' | openssl md5   and   printf '' | openssl md5
    EXPECT_EQ(Encryption::GetMD5Hash("Hello, tennis!"), "66A806C24E298DE2BF539C04617BCCAB");
    EXPECT_EQ(Encryption::GetMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    std::vector<uint8_t> abc = {'a', 'b', 'c'};
    // The byte overload must agree with the published digest of abc, just as the text overload
    // agrees with openssl.
    EXPECT_EQ(Encryption::GetMD5Hash(std::span<const uint8_t>(abc)), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Encryption, ChecksumFormsFromOpenssl) {
    engine::testing::Harness h;
    // printf '%s' '66A806C24E298DE2BF539C04617BCCAB,Hello, tennis!' | openssl enc -aes-128-cbc
    //   -K 3734514b786500000000000000000000 -iv 3734514b786500000000000000000000 -a -A
    const std::string good = "LWzP/0CxMqFvGzuZgMdJlbH+vhqps159CrxTod42S4eYPnB5fQE2AiD9NXz/RtQe";
    // The encrypted form is 32 hash digits, a comma and 14 characters of text: 47 bytes, padded to
    // 48, which is 64 Base64 characters.
    EXPECT_EQ(Encryption::EncryptWithChecksum("Hello, tennis!", "74QKxe"), good);
    // Starts with other text, so that the checks prove the call has really replaced it.
    std::string body = "stale";
    EXPECT_TRUE(Encryption::DecryptWithChecksum(good, "74QKxe", body));
    // The text has a comma of its own, so the separator has to be the first comma and the rest
    // belongs to the body.
    EXPECT_EQ(body, "Hello, tennis!");

    // The same command over other texts: no comma, a comma first, a wrong checksum, and the
    // right checksum in lower case (the comparison is exact).
    struct Case {
        const char* cipher;
        const char* what;
    };
    // These decrypt properly with the key used below, so it is the checksum step that has to
    // refuse them.
    const Case bad[] = {
        {"+LrDjEvBIL9s4mWNbEofOw==", "no comma here"},
        {"5xHXEE36RS1iwQ8B0ep6oQ==", ",leading comma"},
        {"vfSow7Q2knrUtGIpodtH5A31+v1eAvuW08N1YGhhPZGZH7rtNvTxB0pMHXn9pAYS", "00000000000000000000000000000000,..."},
        {"LVLlNwoEHsTSoCbXWQ2QdSS1/ybitV6kIIyRLBMOFIsZuca9d8aYnYeij4s14+xH", "66a806c2...,Hello, tennis!"},
    };
    for (const Case& c : bad) {
        body = "stale";
        EXPECT_FALSE(Encryption::DecryptWithChecksum(c.cipher, "74QKxe", body)) << c.what;
        // A refused text must not leave the old content in body, or a caller that ignores the
        // result would go on with it.
        EXPECT_EQ(body, "") << c.what;
    }
    body = "stale";
    // A wrong key may break the padding or yield garbage; either way the result has to be false
    // with an empty body.
    EXPECT_FALSE(Encryption::DecryptWithChecksum(good, "another key", body));
    EXPECT_EQ(body, "");
}

TEST(Encryption, BadInputIsReportedOnceAndGivesEmptyText) {
    engine::testing::Harness h;
    struct Case {
        std::string text;
        std::string why;
    };
    // A valid cipher text is one or more whole 16-byte blocks. That rules out the 3-byte row and
    // the empty one as well, since even an encrypted empty text takes 16 bytes.
    const Case cases[] = {
        {"not base64 at all!", "text"},
        {"QUJD", "Base64 of 3 bytes: not whole blocks"},
        {"QQ=", "length not a multiple of 4"},
        {"Q===", "three padding characters"},
        {"QU=D", "padding in the middle"},
        {"E4o9MNC2qp3JiseUJHOA/Q==\n", "a line break"},
        {"", "empty"},
        // Made with the key "0123456789abcdef", read with "74QKxe": openssl says "bad decrypt".
        {"SJh/o9yYCJDYIz/wuoq+qA==", "another key"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the counts below belong to this text alone.
        h.ClearLog();
        std::vector<bool> reports;
        // An encrypted empty text also decrypts to an empty string, so the callback is what tells
        // success from failure.
        EXPECT_EQ(Encryption::Decrypt(c.text, "74QKxe", [&](bool ok) { reports.push_back(ok); }), "") << c.why;
        // A list and not a flag: it shows one report with false, neither silence nor a second
        // call.
        EXPECT_EQ(reports, std::vector<bool>{false}) << c.why;
        EXPECT_EQ(h.LogCount("Decode Exception: "), 1) << c.why;
        EXPECT_EQ(h.log().back().type, engine::LogType::Warning);

        // DecryptNetworkMessage is called without a callback and logs its failure as an error,
        // where Decrypt logs a warning.
        h.ClearLog();
        EXPECT_EQ(Encryption::DecryptNetworkMessage(c.text, "74QKxe"), "") << c.why;
        ASSERT_EQ(h.log().size(), 1u);
        // Finding the prefix at position 0 means the line starts with it.
        EXPECT_EQ(h.log()[0].text.rfind("Decode Exception:", 0), 0u);
        EXPECT_EQ(h.log()[0].type, engine::LogType::Error);
    }
    std::vector<bool> reports;
    EXPECT_EQ(Encryption::Decrypt("E4o9MNC2qp3JiseUJHOA/Q==", "74QKxe", [&](bool ok) { reports.push_back(ok); }),
              "Hello, tennis!");
    // Success is reported through the callback too, once and with true.
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST(Encryption, Base64MatchesTheStandardVectors) {
    // RFC 4648 section 10.
    const std::array<std::pair<const char*, const char*>, 7> vectors = {{{"", ""},
                                                                         {"f", "Zg=="},
                                                                         {"fo", "Zm8="},
                                                                         {"foo", "Zm9v"},
                                                                         {"foob", "Zm9vYg=="},
                                                                         {"fooba", "Zm9vYmE="},
                                                                         {"foobar", "Zm9vYmFy"}}};
    for (auto [plain, encoded] : vectors) {
        std::string p = plain;
        EXPECT_EQ(Encryption::ToBase64({reinterpret_cast<const uint8_t*>(p.data()), p.size()}), encoded);
        auto back = Encryption::FromBase64(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), p);
    }
}

namespace {

// What a command-line decoder makes of `text`, as hex, or "refused" when it exits non-zero or
// gives nothing (openssl exits 0 on bad input, with no output).
std::string ToolDecodes(const std::string& command, const std::string& text) {
    std::string line = "printf '%s\\n' '" + text + "' | " + command + " 2>/dev/null | od -An -v -tx1 | tr -d ' \\n'";
    FILE* p = popen(("bash -o pipefail -c \"" + line + "\"").c_str(), "r");
    if (!p) return "no shell";
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    return pclose(p) == 0 && !out.empty() ? out : "refused";
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) out += std::string{digits[b >> 4], digits[b & 15]};
    return out;
}

}  // namespace

TEST(Encryption, Base64IsDecodedAsOpensslAndCoreutilsDecodeIt) {
    // The answers of `base64 -d` and `openssl base64 -d` (and Python's b64decode): unused bits
    // set before the padding are ignored; a short or misplaced padding is refused by all.
    struct Case {
        const char* text;
        const char* bytes;  // hex, or nullptr: refused
    };
    const Case cases[] = {
        {"TY1f8sNnoyRbZRUali97NR==", "4d8d5ff2c367a3245b65151a962f7b35"},
        {"TY1f8sNnoyRbZRUali97NQ==", "4d8d5ff2c367a3245b65151a962f7b35"},
        {"Zh==", "66"},
        {"Zm9=", "666f"},
        {"Ss8GbVG=", "4acf066d51"},
        {"Zm9v", "666f6f"},
        {"QQ=", nullptr},
        {"Q===", nullptr},
        {"QU=D", nullptr},
        {"Zg", nullptr},
    };
    const bool tools = ToolDecodes("base64 -d", "Zm9v") == "666f6f" && ToolDecodes("openssl base64 -d", "Zm9v") == "666f6f";
    for (const Case& c : cases) {
        auto bytes = Encryption::FromBase64(c.text);
        std::string got = bytes ? Hex(*bytes) : "refused";
        std::string want = c.bytes ? c.bytes : "refused";
        EXPECT_EQ(got, want) << c.text;
        if (bytes) {
            EXPECT_EQ(Encryption::FromBase64(Encryption::ToBase64(*bytes)), bytes) << "canonical form of " << c.text;
        }
        if (!tools) continue;
        // coreutils prints what it decoded before it stops at bad input: its exit status counts.
        EXPECT_EQ(ToolDecodes("openssl base64 -d", c.text), want) << "openssl on " << c.text;
        EXPECT_EQ(ToolDecodes("base64 -d", c.text), want) << "base64 -d on " << c.text;
    }
    if (!tools) std::printf("base64 or openssl missing: compared with the recorded answers only\n");

    // A text encrypted elsewhere with those bits set decrypts, and encrypts back canonically.
    std::vector<bool> reports;
    EXPECT_EQ(Encryption::Decrypt("TY1f8sNnoyRbZRUali97NR==", "74QKxe", [&](bool ok) { reports.push_back(ok); }), "saved text");
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(Encryption::Encrypt("saved text", "74QKxe"), "TY1f8sNnoyRbZRUali97NQ==");
}
