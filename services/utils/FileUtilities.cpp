/*
 * Reads, writes, lists and deletes whole files, and separately turns saved text into its encrypted
 * form and back. Most calls first pass their path through FullPath, which puts a relative one
 * under the engine's writable folder. SaveFileOtherThread skips that step because it would ask the
 * engine, and then meets SaveFile again in the shared Write helper. EncodeData and DecodeData
 * touch no saved file: a caller encodes before saving and decodes after loading, and both fetch
 * the key anew on each call.
 */
#include "services/utils/FileUtilities.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/utils/Encryption.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Kestrova::Utils {

namespace fs = std::filesystem;

namespace {

// Both writers share this; it touches nothing of the engine but the thread-safe log.
std::optional<std::string> Write(std::span<const uint8_t> bytes, const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::exists(parent, ec)) fs::create_directories(parent, ec);
    // Reports a failure of either call above, so nothing is opened under a folder that could not
    // be made.
    if (ec) {
        engine::Log::Error("FileUtilities: cannot create " + parent.string() + ": " + ec.message());
        return std::nullopt;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk shows in the stream state tested next;
    // testing before the close could miss it.
    out.close();
    if (!out) {
        engine::Log::Error("FileUtilities: cannot write " + path);
        return std::nullopt;
    }
    return path;
}

}  // namespace

// A missing asset, text that does not parse, a root that is no object and a key that is no string
// all end in an empty string, which EncodeData and DecodeData take as "no key".
std::string FileUtilities::ENCYPT_GAME_KEY() {
    auto text = engine::Assets::ReadText(encodeKeySetting);
    if (!text) return {};
    auto json = engine::OutsideJson::Parse(*text, encodeKeySetting);
    if (!json || !json->is_object()) return {};
    auto it = json->find("key");
    return it != json->end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string FileUtilities::GetWritableFolder() { return engine::Application::persistentDataPath(); }

// An empty argument gives the folder with a trailing slash; the picture cache relies on that and
// appends its file name directly.
std::string FileUtilities::GetWritablePath(const std::string& relativeFilePath) {
    return GetWritableFolder() + "/" + relativeFilePath;
}

// The flag decides, not the form of the path: an absolute path passed without it is still appended
// to the writable folder.
std::string FileUtilities::FullPath(const std::string& filePath, bool isAbsolutePath) {
    return isAbsolutePath ? filePath : GetWritablePath(filePath);
}

void FileUtilities::CreateDirectory(const std::string& folder) {
    std::error_code ec;
    fs::path path = GetWritablePath(folder);
    if (fs::exists(path, ec)) return;
    fs::create_directories(path, ec);
    if (ec) engine::Log::Error("FileUtilities: cannot create " + path.string() + ": " + ec.message());
}

// A missing file is an ordinary answer and is not logged; a file that exists but cannot be opened
// is. An empty file gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> FileUtilities::LoadFile(const std::string& filePath, bool isAbsolutePath) {
    if (filePath.empty()) return std::nullopt;
    std::string path = FullPath(filePath, isAbsolutePath);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("FileUtilities: cannot read " + path);
        return std::nullopt;
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::vector<std::string>> FileUtilities::GetFiles(const std::string& directoryPath, bool isAbsolutePath) {
    if (directoryPath.empty()) return std::nullopt;
    fs::path dir = FullPath(directoryPath, isAbsolutePath);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::vector<std::string> files;
    // increment(ec) reports an error where ++ would throw. Names gathered before an error are
    // still sorted and returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back((dir / it->path().filename()).string());
    if (ec) engine::Log::Error("FileUtilities: cannot list " + dir.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

bool FileUtilities::IsFileExist(const std::string& filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    fs::path path = FullPath(filePath, isAbsolutePath);
    std::error_code ec;
    fs::path parent = path.parent_path();
    // A folder that cannot be created is not logged here; the check below then simply answers
    // false.
    if (!parent.empty() && !fs::exists(parent, ec)) fs::create_directories(parent, ec);
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> FileUtilities::SaveFile(std::span<const uint8_t> bytes, const std::string& filePath,
                                                   bool isAbsolutePath, bool) {
    if (filePath.empty()) return std::nullopt;
    return Write(bytes, FullPath(filePath, isAbsolutePath));
}

std::optional<std::string> FileUtilities::SaveFileOtherThread(std::span<const uint8_t> bytes, const std::string& filePath) {
    if (filePath.empty()) return std::nullopt;
    if (!fs::path(filePath).is_absolute()) {
        // A relative path would land wherever the process happens to run.
        engine::Log::Error("FileUtilities: SaveFileOtherThread needs an absolute path, not " + filePath);
        return std::nullopt;
    }
    return Write(bytes, filePath);
}

bool FileUtilities::DeleteFile(const std::string& filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    std::error_code ec;
    fs::path path = FullPath(filePath, isAbsolutePath);
    // fs::remove would also take an empty directory, so anything but a regular file is turned away
    // first.
    if (!fs::is_regular_file(path, ec)) return false;
    bool removed = fs::remove(path, ec);
    if (ec) engine::Log::Error("FileUtilities: cannot delete " + path.string() + ": " + ec.message());
    return removed;
}

std::string FileUtilities::EncodeData(const std::string& rawText) {
    if (!IS_ENCYPT_GAME) return rawText;
    std::string key = ENCYPT_GAME_KEY();
    if (key.empty()) {
        engine::Log::Error(std::string("FileUtilities: no encoding key in ") + encodeKeySetting + "; the text is kept as it is");
        return rawText;
    }
    return Encryption::Encrypt(rawText, key);
}

std::string FileUtilities::DecodeData(const std::string& encodeText) {
    if (!IS_ENCYPT_GAME) return encodeText;
    std::string key = ENCYPT_GAME_KEY();
    if (key.empty()) {
        engine::Log::Error(std::string("FileUtilities: no encoding key in ") + encodeKeySetting + "; the text is kept as it is");
        return encodeText;
    }
    // Decrypt returns an empty string both for a failure and for an encrypted empty text. Only the
    // callback's flag tells them apart, so an empty text survives the round trip.
    bool decrypted = false;
    std::string plain = Encryption::Decrypt(encodeText, key, [&](bool ok) { decrypted = ok; });
    return decrypted ? plain : encodeText;
}

}  // namespace Kestrova::Utils
