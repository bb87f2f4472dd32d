/*
 * Settles where the game keeps its data and answers questions about the machine, its language and
 * the quality level. Init picks the folder, notes why it cannot be used and points the log at it;
 * asking for the path or its check runs Init first when no folder is chosen yet. The path, the
 * problem and the device id sit together in the current context, and the id lookup may itself
 * choose the default folder when the machine offers no id.
 */
#include "engine/platform/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string DefaultDataDir() {
    // A variable set to nothing counts as unset; the temporary folder serves when neither variable
    // helps.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tennis";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tennis";
    return (fs::temp_directory_path() / "tennis").string();
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

void Application::Init(const std::string& dataDir) {
    std::string dir = dataDir.empty() ? DefaultDataDir() : dataDir;
    // Two codes, so that the later calls cannot overwrite the reason create_directories gave.
    std::error_code made, ec;
    fs::create_directories(dir, made);
    // Made absolute so that a later change of working directory does not move the folder.
    DataPath() = fs::absolute(dir, ec).string();
    // The id may have been kept in the former folder, so the next request looks it up again.
    Folder().deviceId.clear();
    std::string& problem = DataPathProblem();
    problem.clear();
    // file_exists is not final: the is_directory test after it decides. The last test opens the
    // log for appending, which keeps earlier lines.
    if (made && made != std::errc::file_exists) problem = made.message();
    else if (!fs::is_directory(dir, ec)) problem = "not a folder";
    // The log is the first file the game writes there.
    else if (FILE* log = std::fopen((DataPath() + "/tennis.log").c_str(), "a")) std::fclose(log);
    else problem = std::string("no file can be written in it: ") + std::strerror(errno);
    if (!problem.empty()) problem = dir + ": cannot be used as the data folder (" + problem + ")";
    Log::SetFile(DataPath() + "/tennis.log");
}

Result<void> Application::CheckDataPath() {
    if (DataPath().empty()) Init();
    if (!DataPathProblem().empty()) return Failure{DataPathProblem()};
    return {};
}

const std::string& Application::persistentDataPath() {
    if (DataPath().empty()) Init();
    return DataPath();
}

bool Application::hasDataPath() { return !DataPath().empty(); }

std::string Application::streamingAssetsPath() { return Assets::StreamingPath(); }

std::optional<std::string> SystemInfo::ReadDeviceId(const std::string& file) {
    // The id reaches records and the log: only what an id is made of passes.
    auto text = OutsideFile::Read(file, 4096);
    if (!text) return std::nullopt;
    // Without a newline, find gives npos and substr takes the whole text.
    std::string line = text->substr(0, text->find('\n'));
    // The lambda takes unsigned char because isalnum is undefined for negative values. A trailing
    // space or carriage return fails the line.
    bool valid = line.size() >= 16 && line.size() <= 64 &&
                 std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
    if (!valid) return std::nullopt;
    return line;
}

void SystemInfo::UseDeviceIdentifier(const std::string& id) { Application::Folder().deviceId = id; }

const std::string& SystemInfo::deviceUniqueIdentifier() {
    std::string& id = Application::Folder().deviceId;
    // The lookup runs only while no id is held, so one given to UseDeviceIdentifier wins over the
    // machine's.
    if (id.empty())
        id = [] {
            if (auto machine = ReadDeviceId("/etc/machine-id")) return *machine;
            // No machine id: make one and keep it with the game's data (a kept one that is no id is
            // made again).
            std::string file = Application::persistentDataPath() + "/device-id";
            if (auto kept = ReadDeviceId(file)) return *kept;
            std::random_device rd;
            std::ostringstream ss;
            // Four draws padded to 8 hex digits give 32 characters, a length ReadDeviceId accepts
            // on the next run. setw holds for one output only, hence its place inside the loop.
            for (int i = 0; i < 4; ++i) ss << std::hex << std::setw(8) << std::setfill('0') << rd();
            std::ofstream(file) << ss.str() << "\n";
            return ss.str();
        }();
    return id;
}

std::string SystemInfo::deviceModel() {
    std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    return model.empty() ? "PC" : model;
}

std::string SystemInfo::deviceName() {
    // The last byte is never offered to gethostname, so even a name that fills the buffer ends in
    // zero.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "localhost";
    return host;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string SystemInfo::systemLanguage() {
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"}, {"fr", "French"},   {"de", "German"}, {"es", "Spanish"},    {"it", "Italian"},    {"pt", "Portuguese"},
        {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"},    {"vi", "Vietnamese"}, {"nl", "Dutch"},
        {"pl", "Polish"},  {"tr", "Turkish"},  {"th", "Thai"},   {"id", "Indonesian"}, {"ar", "Arabic"},     {"sv", "Swedish"},
    };
    // The first variable with a value decides, even if it names no listed language: LC_ALL=C with
    // LANG=fr_FR gives "Unknown".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // Two characters are enough: pt_BR.UTF-8 becomes pt, Portuguese.
        std::string code(value, std::min<size_t>(2, std::strlen(value)));
        for (auto& [prefix, name] : names)
            if (code == prefix) return name;
        return "Unknown";
    }
    return "Unknown";
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    return levels;
}

void QualitySettings::SetQualityLevel(int level) {
    int last = int(names().size()) - 1;
    // Clamped to the six names: -3 gives 0 and 9 gives 5.
    Application::Run().qualityLevel = level < 0 ? 0 : (level > last ? last : level);
}

}  // namespace engine
