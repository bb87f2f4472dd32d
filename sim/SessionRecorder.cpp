/*
 * Gathers one play session into a replay file. Start copies the engine's state into the header,
 * then the input wrapper collects frames and a listener collects HTTP answers while the host runs.
 * Stop detaches both, and Save joins them with the session's outcome and writes the file. The
 * static helpers at the end name the files and prune old ones in the replay folder.
 */
#include "sim/SessionRecorder.h"
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/net/HttpAnswers.h"
#include "engine/host/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/replay/Checksum.h"
#include "engine/storage/PlayerPrefs.h"
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>

SessionRecorder::SessionRecorder(engine::ReplayFile::Header header, engine::InputSource* source) : _input(source) {
    _file.header = std::move(header);
}

engine::ReplayFile::Header SessionRecorder::PlayHeader(const std::string& host, const std::string& buildSettings, int windowWidth,
                                                       int windowHeight) {
    engine::ReplayFile::Header h;
    h.host = host;
    h.windowWidth = windowWidth;
    h.windowHeight = windowHeight;
    h.buildSettings = buildSettings;
    h.about = {{"command", "play"}};
    return h;
}

std::string SessionRecorder::BuildSettingsDigest() {
    auto text = engine::Assets::ReadText("BuildSetting.json");
    return text ? engine::Checksum().Add(*text).hex() : "none";
}

void SessionRecorder::Start(engine::GameHost& host) {
    auto& h = _file.header;
    // A scene the caller put in the header is kept. Otherwise the first entry of the build list is
    // used, and the field stays empty when that list is empty too.
    if (h.scene.empty() && !host.runtime().buildList().empty()) h.scene = host.runtime().buildList()[0];
    h.build = engine::ReplayFile::ThisBuild();
    // The generator as the first frame will find it: a seed of splitmix64 is its state.
    h.seed = engine::Context::Current().randomState;
    h.device = engine::SystemInfo::deviceUniqueIdentifier();
    if (h.buildSettings.empty()) h.buildSettings = "built-in";
    h.buildSettingsDigest = BuildSettingsDigest();
    h.store = engine::PlayerPrefs::Store().All();
    std::time_t now = std::time(nullptr);
    char when[32] = {};
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    h.about["recorded"] = when;
    host.AddSystem(_outcome);
    _outcome.Start();
    // Answers are kept by the frame of the session they arrived in.
    const auto startFrame = uint32_t(engine::Time::frameCount());
    // The listener holds `this`, so it must be taken off before the recorder goes away; Stop and
    // Save both do that. An answer arriving at frame 130 of a session begun at frame 100 is kept
    // as frame 30, which lets a replay add its own starting frame.
    engine::HttpAnswers::Listen([this, startFrame](const engine::HttpAnswers::Answer& a) {
        _file.answers.push_back(a);
        _file.answers.back().frame -= startFrame;
    });
    _input.Start();
    _started = true;
}

// Only detaches the input and the listener. The frames and the outcome stay in place, and
// `_started` stays true, so that Save can still take them.
void SessionRecorder::Stop() {
    _input.Stop();
    engine::HttpAnswers::Listen({});
}

engine::Result<void> SessionRecorder::Save(const std::string& path) {
    if (!_started) return engine::Failure{"nothing was recorded"};
    _input.Stop();
    engine::HttpAnswers::Listen({});
    _file.outcome = _outcome.Finish();
    _file.frames = _input.TakeFrames();
    // Counted from `_file.frames`, since the input has already handed its frames over.
    // SessionReplayer::Finish sets the same key, so the two outcomes have the same form.
    _file.outcome["frames"] = _file.frames.size();
    return _file.Write(path);
}

std::string SessionRecorder::Folder() { return engine::Application::persistentDataPath() + "/replays"; }

std::string SessionRecorder::NewFileName() {
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // The process id keeps two games started in one second apart.
    return Folder() + "/play-" + stamp + "-" + std::to_string(::getpid()) + ".replay";
}

// Looks only at regular files named "play-*.replay", so other files in the folder are left alone.
// When the folder can't be opened, `ec` is set, the loop doesn't run and nothing is removed.
void SessionRecorder::KeepNewest(int keep) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::directory_iterator(Folder(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const auto& p = it->path();
        if (it->is_regular_file(ec) && p.extension() == ".replay" && p.filename().string().rfind("play-", 0) == 0)
            found.push_back(p);
    }
    if (int(found.size()) <= keep) return;
    // The names begin with the time they were made, so their order is their age.
    std::sort(found.begin(), found.end());
    // With 5 files and `keep` 3, the test i + 3 < 5 holds for i = 0 and 1, so the two oldest go.
    // Adding to `i` avoids an unsigned subtraction.
    for (size_t i = 0; i + size_t(keep) < found.size(); ++i) std::filesystem::remove(found[i], ec);
}
