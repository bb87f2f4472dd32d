/*
 * Plays a scripted 150-frame session in an offscreen window, saves it as a replay file, then runs
 * that file headless and compares the two outcomes. The recorder sits between the view's input and
 * the host, so the game sees only what passes through it. The outcome stored in the file is the
 * reference for the second run.
 */
#include "RenderFixture.h"
#include "SdlEvents.h"
#include "engine/host/GameHost.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "sim/ScratchFolder.h"
#include "sim/SessionOutcome.h"
#include "sim/SessionRecorder.h"
#include "sim/SessionReplayer.h"
#include <filesystem>

namespace {

glm::ivec2 Pixel(const render::RenderSystem& view, glm::vec2 screen) {
    glm::vec2 p = view.viewport().ToWindow(screen);
    return {int(p.x), int(p.y)};
}

}  // namespace

// Clicks travel SDL's queue, the window's pointer, the recording and the canvas, as a player's
// do; the file they leave plays again without a window to the same points and store writes.
TEST(ReplayView, AWindowSessionOfRealMouseEventsReplaysHeadlessToWhatItDid) {
    render::RenderSystem view;
    std::string error;
    if (!OpenOffscreenView(view, 540, 960, error)) GTEST_SKIP() << "no offscreen view here: " << error;
    auto folder = ScratchFolder::Make("tennis-replay-view");
    ASSERT_TRUE(folder.ok()) << folder.error();
    const std::string path = (*folder / "window.replay").string();
    {
        SessionRecorder recorder(SessionRecorder::PlayHeader("window", "", 540, 960), &view.input());
        engine::GuiSystem gui(view.gui());
        engine::GameHost host({.input = &recorder.input()});
        view.AddCovers(host);
        engine::Application::Init((*folder / "data").string());
        // Set before the first scene loads, so the session starts from an empty store held in
        // memory.
        engine::PlayerPrefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
        host.AddSystem(gui);
        host.AddSystem(view);
        ASSERT_TRUE(host.LoadFirstScene().ok());
        recorder.Start(host);
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == 40) PushClick(Pixel(view, {270, 210}));  // the instructions' OK
            if (frame == 70) PushClick(Pixel(view, {482, 905}));  // sound off
            if (frame == 100) {                                   // a touch on the court
                PushMouse(SDL_MOUSEBUTTONDOWN, Pixel(view, {270, 300}));
                PushMouse(SDL_MOUSEMOTION, Pixel(view, {200, 310}));
            }
            // The release lands on a third point four frames after the press, so the touch is a
            // drag: 270 to 150 across, 300 to 320 up.
            if (frame == 104) PushMouse(SDL_MOUSEBUTTONUP, Pixel(view, {150, 320}));
            ASSERT_TRUE(host.Frame(1.0f / 60.0f).ok());
        }
        recorder.Stop();
        host.Shutdown();
        ASSERT_TRUE(recorder.Save(path).ok());
    }
    auto file = engine::ReplayFile::Read(path);
    // Removed ahead of the assertion, so an unreadable file still leaves no folder behind.
    std::filesystem::remove_all(*folder);
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file->header.host, "window");
    EXPECT_TRUE(file->header.canvas);
    // A copy, because the file is moved into the replayer below.
    const nlohmann::json recorded = file->outcome;
    // Shows that the click at frame 70 reached its button; without it, two sessions in which
    // nothing happened would also match.
    EXPECT_NE(recorded["writes"].dump().find("[\"Audio\",1]"), std::string::npos) << recorded["writes"].dump();

    SessionReplayer replay(std::move(*file));
    auto replayed = replay.RunHeadless();
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    EXPECT_EQ(SessionOutcome::Differences(recorded, *replayed), std::vector<std::string>{});
    EXPECT_EQ((*replayed)["digest"], recorded["digest"]);
}
