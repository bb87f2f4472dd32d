#pragma once
#include "engine/core/Result.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayInput.h"
#include "sim/SessionOutcome.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameHost;
class Runtime;
}

// Plays a replay file again: the world as the session found it (a scratch data folder, so the
// player's own save is never touched; the store it began with; its seed and device), its
// frames' times and pointer through the host's input path, and what it did, to compare with
// what the recording saw. The caller builds the host (a window's, or a plain one) on input()
// with options(), then Start, Step until done, shuts the host down, and Finish.
class SessionReplayer {
public:
    explicit SessionReplayer(engine::ReplayFile file);
    ~SessionReplayer();
    SessionReplayer(const SessionReplayer&) = delete;
    SessionReplayer& operator=(const SessionReplayer&) = delete;

    // Why this build should not play it (another build, other build settings), in one line;
    // nothing when it may.
    std::string Refusal() const;

    // The source the host reads: the recorded pointer, which takes the host's input path (the
    // covers, the canvas hit test) as the recording's did.
    engine::InputSource& input() { return _input; }
    // The host's options that change play, as the recording's host had them; `fixedStep` 0,
    // since each frame's time comes from the file.
    bool physics() const { return _file.header.physics; }
    bool http() const { return _file.header.http; }
    bool poses() const { return _file.header.poses; }

    // Sets the world up in the host's context as the session found it, then asks for the first
    // scene; `addToWorld` adds what the recording's game had beside the scene (the console's
    // window).
    engine::Result<void> Start(engine::GameHost& host, const std::function<void(engine::Runtime&)>& addToWorld = {});
    bool done() const { return _input.done(); }
    size_t frame() const { return _input.played(); }
    size_t frames() const { return _input.size(); }
    engine::Result<void> Step(engine::GameHost& host);
    size_t points() const { return _outcome.points(); }
    // After the host has shut down: what the replay did (the same form as the recording's).
    nlohmann::json Finish();

    const engine::ReplayFile& file() const { return _file; }
    const nlohmann::json& recorded() const { return _file.outcome; }

    // Plays the whole replay on a host without a window, as fast as it can; what it did.
    engine::Result<nlohmann::json> RunHeadless(const std::function<void(engine::Runtime&)>& addToWorld = {});

private:
    engine::ReplayFile _file;
    engine::ReplayInput _input;
    SessionOutcome _outcome;
    std::filesystem::path _scratch;
};
