#pragma once
#include "engine/core/ContextValue.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Kestrova::Utils {

// Whole-file helpers on the app's writable folder, and the encoding of saved texts. A relative
// path is taken inside the writable folder unless the call says `isAbsolutePath`. Failures of
// the file system itself are logged and answered as "nothing" / false, never thrown.
class FileUtilities {
    struct Switch {
        bool IS_ENCYPT_GAME = true;
    };

public:
    // EncodeData / DecodeData encrypt and decrypt while set, pass text through while clear (in
    // the current context).
    static inline engine::ContextValue<Switch, bool, &Switch::IS_ENCYPT_GAME> IS_ENCYPT_GAME;
    // The key of that encoding is a setting, not code: the text asset below holds
    // {"key": "..."}, so a build can change it without a rebuild.
    static constexpr const char* encodeKeySetting = "streaming/GameDataKey.json";
    // Empty when the setting is missing or malformed.
    static std::string ENCYPT_GAME_KEY();

    static std::string GetWritableFolder();
    static std::string GetWritablePath(const std::string& relativeFilePath);
    static void CreateDirectory(const std::string& folder);

    static std::optional<std::vector<uint8_t>> LoadFile(const std::string& filePath, bool isAbsolutePath = false);
    // The files directly in the folder, sorted; nothing when the folder is missing.
    static std::optional<std::vector<std::string>> GetFiles(const std::string& directoryPath, bool isAbsolutePath = false);
    // Creates the file's parent folder when it is missing.
    static bool IsFileExist(const std::string& filePath, bool isAbsolutePath = false);
    // The full path written; `isSaveResource` has no effect.
    static std::optional<std::string> SaveFile(std::span<const uint8_t> bytes, const std::string& filePath,
                                               bool isAbsolutePath = false, bool isSaveResource = false);
    // For worker threads: an absolute path only, and the engine is never asked for anything.
    static std::optional<std::string> SaveFileOtherThread(std::span<const uint8_t> bytes, const std::string& filePath);
    static bool DeleteFile(const std::string& filePath, bool isAbsolutePath = false);

    static std::string EncodeData(const std::string& rawText);
    // Text that does not decrypt with the key (never encoded, or damaged) comes back unchanged.
    static std::string DecodeData(const std::string& encodeText);

private:
    static std::string FullPath(const std::string& filePath, bool isAbsolutePath);
};

}  // namespace Kestrova::Utils
