#pragma once
#include "engine/core/Result.h"
#include "engine/net/HttpAnswers.h"
#include "engine/replay/ReplayFrame.h"
#include "engine/storage/PreferenceStore.h"
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A recorded play session: what running it again needs (the build, the seed, the settings that
// change play, the store it began with, every frame's time and pointer) and what it did, as the
// recording saw it (kept for the replay to compare with; opaque here).
//
// On disk: "TNREPLAY", the format number (2 bytes, little-endian), the header as a JSON object,
// the frames packed (each only what changed since the one before), the network's answers, what the session did as a
// JSON object, and an FNV-1a checksum of everything before it. Numbers are little-endian.
class ReplayFile {
public:
    static constexpr uint16_t kFormat = 1;
    // A replay larger than this is refused unread (about 60 hours of frames).
    static constexpr size_t kMaxBytes = 64u << 20;
    static constexpr uint32_t kMaxFrames = 16u << 20;

    struct Header {
        std::string build;                 // ThisBuild() of the recording
        std::string host = "headless";     // "window", "headless" or "sim": the host that played it
        std::string scene;                 // the first scene, by name
        uint64_t seed = 0;                 // the engine's generator at the first frame
        bool canvas = true;                // the pointer went through the canvas hit test (every host's does)
        bool physics = true, http = true;  // the host's standard systems
        bool poses = true;                 // the models' poses were sampled (a drawing host)
        bool console = false;              // the developer console's window was in the game
        int windowWidth = 540, windowHeight = 960;
        std::string device;               // the device's identifier, which the service layer sends on
        std::string buildSettings;        // where the build settings came from: "built-in" or the file
        std::string buildSettingsDigest;  // their checksum (the document holds keys, so not its text)
        // The preference store as the session found it.
        std::vector<std::pair<std::string, PreferenceStore::Value>> store;
        // For people: the command that recorded it, when; never read back to play.
        nlohmann::json about = nlohmann::json::object();
    };

    Header header;
    std::vector<ReplayFrame> frames;
    // What the network answered, with the frame each answer arrived in.
    std::vector<HttpAnswers::Answer> answers;
    nlohmann::json outcome = nlohmann::json::object();

    // The identity of this build: commit, build type and compiler.
    static const char* ThisBuild();

    std::string Encode() const;
    // Refuses what is not a whole replay of a format this build reads, with one line that
    // begins with `source`.
    static Result<ReplayFile> Decode(std::string_view bytes, const std::string& source);
    static Result<ReplayFile> Read(const std::string& path);
    // Written whole or not at all: a temporary file beside it, then renamed.
    Result<void> Write(const std::string& path) const;
};

}  // namespace engine
