#pragma once
#include "engine/core/Result.h"
#include "engine/replay/RecordingInput.h"
#include "engine/replay/ReplayFile.h"
#include "sim/SessionOutcome.h"
#include <string>

namespace engine {
class GameHost;
}

// Records a play session into a replay file. The host takes input() as its input source, in
// place of the source it wraps (the window's pointer, a bot; none in a headless game); Start
// comes after the seed and the store are set and before the first frame, Stop after the
// session's last frame and before the host shuts down, Save after that.
class SessionRecorder {
public:
    // `header` names the host and its settings (host, canvas, physics, http, poses, console,
    // window); the build, the first scene, the generator's state, the device, the build settings
    // and the store are filled in by Start, in the host's context.
    SessionRecorder(engine::ReplayFile::Header header, engine::InputSource* source);

    engine::InputSource& input() { return _input; }
    engine::ReplayFile::Header& header() { return _file.header; }
    void Start(engine::GameHost& host);
    void Stop();
    // The frames so far; the outcome is taken here, so after the host has shut down.
    engine::Result<void> Save(const std::string& path);

    // Where `tennis play` keeps its sessions (the data folder's "replays"), a new file's name in
    // it, and the removal of all but the newest `keep`.
    static std::string Folder();
    static std::string NewFileName();
    static void KeepNewest(int keep);

    // The header of a `tennis play` session: its host ("window" or "headless"), the build
    // settings given (empty: the built-in), the window's size.
    static engine::ReplayFile::Header PlayHeader(const std::string& host, const std::string& buildSettings, int windowWidth = 540,
                                                 int windowHeight = 960);

    // The build settings the game reads now: where they came from and their checksum.
    static std::string BuildSettingsDigest();

private:
    engine::ReplayFile _file;
    engine::RecordingInput _input;
    SessionOutcome _outcome;
    bool _started = false;
};
