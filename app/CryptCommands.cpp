/*
 * Runs the text helpers behind "tennis crypt": hashing, encryption with a given key, and the
 * encoding used for saved text. AddCryptCommands builds one subcommand per table row, and all of
 * them fill the same CryptArgs. The callback passes the subcommand's name to Run, which picks the
 * helper by that name, prints the result to standard output and returns the exit code.
 */
#include "app/Commands.h"
#include "engine/core/Log.h"
#include "services/utils/Encryption.h"
#include "services/utils/FileUtilities.h"
#include <memory>
#include <cstdio>
#include <iostream>

using Kestrova::Utils::Encryption;
using Kestrova::Utils::FileUtilities;

namespace {

struct CryptArgs {
    std::string text;
    std::string key;
};

// Returns the exit code 1 so that a caller can report and leave in one statement.
int Fail(const std::string& command, const std::string& why) {
    std::fprintf(stderr, "tennis crypt %s: %s\n", command.c_str(), why.c_str());
    return 1;
}

// The helpers log their own failures; this tool says it once on standard error instead.
void Quiet() { engine::Log::SetEchoToStderr(false); }

// The names compared here must match the table in AddCryptCommands. Whatever matches none of them
// ends in the decode branch, so a new command needs its own branch above that.
int Run(const std::string& command, const CryptArgs& a) {
    Quiet();
    if (command == "md5") {
        std::cout << Encryption::GetMD5Hash(a.text) << "\n";
        return 0;
    }
    if (command == "encrypt") {
        std::cout << Encryption::Encrypt(a.text, a.key) << "\n";
        return 0;
    }
    if (command == "encrypt-checksum") {
        std::cout << Encryption::EncryptWithChecksum(a.text, a.key) << "\n";
        return 0;
    }
    if (command == "decrypt") {
        // The flag, not the returned text, decides, since an empty result could also be the
        // decryption of an empty text.
        bool ok = false;
        std::string plain = Encryption::Decrypt(a.text, a.key, [&](bool r) { ok = r; });
        if (!ok) return Fail(command, "the text is not Base64 or was not encrypted with this key");
        std::cout << plain << "\n";
        return 0;
    }
    if (command == "decrypt-checksum") {
        std::string body;
        if (!Encryption::DecryptWithChecksum(a.text, a.key, body))
            return Fail(command, "the text does not decrypt with this key or its checksum does not match");
        std::cout << body << "\n";
        return 0;
    }
    // encode / decode: the saved-text encoding with the game's key setting.
    if (FileUtilities::IS_ENCYPT_GAME && FileUtilities::ENCYPT_GAME_KEY().empty())
        return Fail(command, std::string("no encoding key in the setting ") + FileUtilities::encodeKeySetting);
    if (command == "encode") {
        std::cout << FileUtilities::EncodeData(a.text) << "\n";
        return 0;
    }
    // DecodeData gives a text that was never encoded back as it was; so does this tool, with a
    // note beside the result.
    bool ok = false;
    // Decrypts just to learn whether the text was encoded, and drops the result; DecodeData below
    // produces the output. The note goes to standard error and the exit code stays 0, so piped
    // output holds the text alone.
    Encryption::Decrypt(a.text, FileUtilities::ENCYPT_GAME_KEY(), [&](bool r) { ok = r; });
    if (!ok) std::fprintf(stderr, "tennis crypt decode: the text is not encoded with the game's key; given unchanged\n");
    std::cout << FileUtilities::DecodeData(a.text) << "\n";
    return 0;
}

}  // namespace

// The subcommands can share one CryptArgs because exactly one of them is accepted per call.
void AddCryptCommands(CLI::App& app, AppContext& ctx) {
    auto* crypt = app.add_subcommand("crypt", "Text encoding helpers: the saved-text encoding, AES with a key, MD5");
    crypt->require_subcommand(1);
    auto args = std::make_shared<CryptArgs>();  // lives as long as the commands' callbacks

    struct Command {
        const char* name;
        const char* description;
        // Adds a required --key option. Encode and decode take their key from the game's setting
        // instead, and md5 uses none.
        bool keyed;
    };
    static const Command commands[] = {
        {"encode", "Encode a text as saved files hold it (the game's key setting)", false},
        {"decode", "Decode a text encoded with the game's key setting", false},
        {"encrypt", "Encrypt a text with a key: Base64 of AES-128-CBC", true},
        {"decrypt", "Decrypt a Base64 text with a key", true},
        {"encrypt-checksum", "Encrypt MD5(text) + \",\" + text with a key", true},
        {"decrypt-checksum", "Decrypt with a key and check the MD5 checksum", true},
        {"md5", "MD5 of a text as 32 upper-case hex digits", false},
    };
    for (const Command& c : commands) {
        auto* sub = crypt->add_subcommand(c.name, c.description);
        if (c.keyed) sub->add_option("--key", args->key, "The key text (its first 16 bytes count)")->required();
        sub->add_option("text", args->text, "The text")->required();
        std::string name = c.name;
        sub->callback([&ctx, name, args] { ctx.exitCode = Run(name, *args); });
    }
}
