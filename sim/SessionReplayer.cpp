/*
 * Rebuilds the conditions of a recorded session and plays its frames through a host. Start
 * replaces the data folder, store, device, random state and HTTP answers before it asks for the
 * first scene. Step then feeds one recorded frame time per call, and Finish returns the outcome
 * for comparison. RunHeadless goes through the same sequence on a host of its own.
 */
#include "sim/SessionReplayer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpAnswers.h"
#include "engine/host/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "sim/ScratchFolder.h"
#include "sim/SessionRecorder.h"

// `_input` reads `_file.frames` after the move into `_file`, which works because `_file` is
// declared before it in the class.
SessionReplayer::SessionReplayer(engine::ReplayFile file) : _file(std::move(file)), _input(_file.frames) {}

SessionReplayer::~SessionReplayer() {
    std::error_code ec;
    // The path is empty unless Start made a folder, so a replayer that was never started removes
    // nothing. Errors go to `ec` because a destructor must not throw.
    if (!_scratch.empty()) std::filesystem::remove_all(_scratch, ec);
}

std::string SessionReplayer::Refusal() const {
    const auto& h = _file.header;
    if (h.build != engine::ReplayFile::ThisBuild())
        return "recorded by build " + h.build + ", and this is build " + engine::ReplayFile::ThisBuild();
    if (h.buildSettingsDigest != SessionRecorder::BuildSettingsDigest())
        return "recorded with other build settings (" + h.buildSettings + ", digest " + h.buildSettingsDigest +
               "); give the same with --build-settings";
    return {};
}

engine::Result<void> SessionReplayer::Start(engine::GameHost& host, const std::function<void(engine::Runtime&)>& addToWorld) {
    // In the host's context, as the session found its own. The player's data folder is never
    // touched: the replay keeps what it writes in a folder of its own.
    auto made = ScratchFolder::Make("tennis-replay");
    if (!made) return engine::Failure{made.error()};
    _scratch = *made;
    engine::Application::Init(_scratch.string());
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The recorded entries go into a store held in memory, which the game then reads and writes in
    // place of the player's.
    for (auto& [key, value] : _file.header.store) store->Set(key, value);
    engine::PlayerPrefs::Use(std::move(store));
    engine::SystemInfo::UseDeviceIdentifier(_file.header.device);
    if (addToWorld) addToWorld(host.runtime());
    // Seeded after `addToWorld`, so random numbers drawn while adding to the world don't shift the
    // sequence the session starts from.
    engine::Random::Seed(_file.header.seed);
    auto answers = _file.answers;
    // Recorded frames count from the session's start. If this host is already at frame 5, an
    // answer kept at 30 is due at 35. The shift is made on a copy, so `_file` stays as recorded.
    for (auto& a : answers) a.frame += uint32_t(engine::Time::frameCount());
    engine::HttpAnswers::Give(std::move(answers));
    host.AddSystem(_outcome);
    _outcome.Start();
    return host.LoadFirstScene(_file.header.scene);
}

engine::Result<void> SessionReplayer::Step(engine::GameHost& host) {
    // Stepping past the last frame succeeds and does nothing.
    if (done()) return {};
    return host.Frame(_input.nextFrameTime());
}

nlohmann::json SessionReplayer::Finish() {
    auto out = _outcome.Finish();
    out["frames"] = _input.played();
    return out;
}

// A failed Start or Step ends the loop, and the host is still shut down before the error is
// returned. Finish is reached only when the whole replay has played.
engine::Result<nlohmann::json> SessionReplayer::RunHeadless(const std::function<void(engine::Runtime&)>& addToWorld) {
    engine::GameHost host({.input = &input(), .physics = physics(), .http = http(), .poses = poses()});
    engine::Result<void> played = Start(host, addToWorld);
    while (played && !done()) played = Step(host);
    host.Shutdown();
    if (!played) return engine::Failure{played.error()};
    return Finish();  // while the host's run, with what its stand-ins received, is still there
}
