#pragma once
#include "engine/core/Context.h"
#include "engine/core/Result.h"
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Facts about the app and the folders it may use. The choices a run makes (the data folder,
// playing, quality, screen size) belong to the current context.
class Application {
public:
    // Chooses the data folder: `dataDir` when given, else $XDG_DATA_HOME/tennis, else
    // ~/.local/share/tennis. Creates it and starts the log file there.
    // The game goes on whatever the folder is; a tool asks CheckDataPath.
    static void Init(const std::string& dataDir = {});
    // Whether the chosen folder can be used, or why not: it could not be made (a path under a
    // file, a path too long), it is a file, or no file can be written in it (read-only, /proc).
    static Result<void> CheckDataPath();
    static const std::string& persistentDataPath();
    // Whether a data folder has been chosen yet (reading persistentDataPath chooses the default).
    static bool hasDataPath();
    static std::string streamingAssetsPath();
    static std::string identifier() { return "com.kestrova.tennis"; }
    static std::string version() { return "1.0.0"; }
    static std::string platform() { return "Linux"; }
    static std::string productName() { return "Tennis"; }
    static bool isPlaying() { return Run().playing; }
    static void SetPlaying(bool playing) { Run().playing = playing; }

private:
    friend class SystemInfo;
    friend class QualitySettings;
    friend class Screen;
    // The folder a command line chose: a host made under it uses it too.
    struct DataFolder {
        static constexpr bool inherited = true;
        std::string path;
        std::string problem;   // why the chosen folder cannot be used; empty when it can
        std::string deviceId;  // found or made on first use
    };
    struct RunState {
        bool playing = true;
        int qualityLevel = 5;
        int screenWidth = 540, screenHeight = 960;  // the reference size, below
    };
    static RunState& Run() { return Context::Current().Get<RunState>(); }
    static DataFolder& Folder() { return Context::Current().Get<DataFolder>(); }
    static std::string& DataPath() { return Folder().path; }
    static std::string& DataPathProblem() { return Folder().problem; }
};

// The device the game runs on.
class SystemInfo {
public:
    // Stable for this machine: derived from /etc/machine-id, or made once and kept in the data folder.
    static const std::string& deviceUniqueIdentifier();
    // From now on the identifier is `id`: a replay plays as the device that recorded it.
    static void UseDeviceIdentifier(const std::string& id);
    // The id a file holds: its first line when that is 16 to 64 letters, digits and dashes;
    // nothing for a missing, unreadable or larger file or any other line.
    static std::optional<std::string> ReadDeviceId(const std::string& file);
    static std::string deviceModel();
    static std::string deviceName();
    static std::string operatingSystem();
    // The user's language by its English name ("English", "French", ...), from the locale
    // variables; "Unknown" when they name none.
    static std::string systemLanguage();
};

// Named quality levels, from lowest to highest.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel() { return Application::Run().qualityLevel; }
    static void SetQualityLevel(int level);
};

// The frame the game sees, in pixels: a portrait phone screen. The window and headless runs
// both use the reference size, so a camera projects the same way in either and the interface
// is laid out once; the window scales the whole frame to fit itself.
class Screen {
public:
    static constexpr int referenceWidth = 540, referenceHeight = 960;

    static int width() { return Application::Run().screenWidth; }
    static int height() { return Application::Run().screenHeight; }
    static void SetSize(int w, int h) {
        Application::Run().screenWidth = w;
        Application::Run().screenHeight = h;
    }
};

}  // namespace engine
