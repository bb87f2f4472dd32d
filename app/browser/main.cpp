// The game in a web page: the browser's form of the executable. The page (web/index.html) fills
// the data folder from the browser's storage before this runs; the browser then calls one frame
// of the game per animation frame, and nothing here blocks its only thread.
//
// The page's address may ask for a bot that plays through the pointer (`?bot=SKILL`, 0 to 1,
// with `&seed=S`): it then plays at 1/60 s a frame whatever the browser's rate, and
// `&steps=N` plays N frames per animation frame (the page's check plays a whole match).
#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/host/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/GuiSystem.h"
#include "game/Ball.h"
#include "render/RenderSystem.h"
#include "render/audio/AudioSystem.h"
#include "sim/PointerBot.h"
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <string>

namespace {

// The page's address parameter `name`, or "" when it has none.
EM_JS(char*, PageParameter, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

std::string Parameter(const char* name) {
    char* text = PageParameter(name);
    std::string value = text;
    std::free(text);
    return value;
}

// The page reads how far the game is from `Module.tennis` (its check waits on these).
EM_JS(void, Report, (const char* scene, int frames, int ball, const char* error), {
    var t = Module.tennis || (Module.tennis = {});
    t.scene = UTF8ToString(scene);
    t.frames = frames;
    t.ball = !!ball;
    if (error) t.error = UTF8ToString(error);
    if (frames == 1) {
        t.firstFrameMs = performance.now();  // since the page was asked for
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
});

struct Page {
    render::RenderSystem view;
    std::unique_ptr<engine::GuiSystem> gui;
    std::unique_ptr<PointerBot> bot;
    std::unique_ptr<engine::GameHost> host;
    int steps = 1;
    int frames = 0;
};

Page* page = nullptr;  // lives as long as the page

void Frame() {
    for (int i = 0; i < page->steps; ++i) {
        if (auto stepped = page->host->Frame(); !stepped) {
            engine::Log::Error("tennis: " + stepped.error());
            Report("", page->frames, 0, stepped.error().c_str());
            emscripten_cancel_main_loop();
            return;
        }
    }
    ++page->frames;
    engine::Runtime& runtime = page->host->runtime();
    engine::Scene* scene = runtime.activeScene();
    Report(scene ? scene->name().c_str() : "", page->frames, runtime.FindObjectOfType<Ball>() != nullptr, nullptr);
}

template <class T>
bool Number(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The page's view of the preference store, as `tennis prefs` is a desktop's.
extern "C" EMSCRIPTEN_KEEPALIVE int tennis_get_int(const char* key, int fallback) {
    return engine::PlayerPrefs::GetInt(key, fallback);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tennis_set_int(const char* key, int value) { engine::PlayerPrefs::SetInt(key, value); }

int main() {
    // The page's files: the assets under /assets, the data folder on the browser's storage.
    setenv("TENNIS_ASSETS", "/assets", 1);
    engine::Application::Init("/persist");
    RegisterAllTypes();

    page = new Page();
    // A parameter that does not read is said in the console (an error line), and not used.
    double skill = -1;
    uint64_t seed = 1;
    int steps = 1;
    const std::string botParameter = Parameter("bot"), seedParameter = Parameter("seed"), stepsParameter = Parameter("steps");
    if (!botParameter.empty() && (!Number(botParameter, skill) || !(skill >= 0 && skill <= 1))) {
        std::fprintf(stderr, "tennis: bot=%s is not a skill from 0 to 1; no bot plays\n", botParameter.c_str());
        skill = -1;
    }
    if (!seedParameter.empty() && !Number(seedParameter, seed)) {
        std::fprintf(stderr, "tennis: seed=%s is not a whole number from 0; the seed is 1\n", seedParameter.c_str());
        seed = 1;
    }
    if (!stepsParameter.empty() && (!Number(stepsParameter, steps) || steps < 1 || steps > 60)) {
        std::fprintf(stderr, "tennis: steps=%s is not a number of frames from 1 to 60; one frame a step\n",
                     stepsParameter.c_str());
        steps = 1;
    }

    render::Window::Options options;  // the page's canvas; the page's style sizes it
    std::string error;
    if (!page->view.Open(options, error)) {
        std::fprintf(stderr, "tennis: %s\n", error.c_str());
        Report("", 0, 0, error.c_str());
        return 1;
    }
    engine::InputSource* source = &page->view.input();
    float fixedStep = 0;
    if (skill >= 0) {
        page->bot = std::make_unique<PointerBot>(seed, skill, 1.0f / 60.0f);
        source = page->bot.get();
        fixedStep = 1.0f / 60.0f;
        page->steps = steps;
    }
    page->gui = std::make_unique<engine::GuiSystem>(page->view.gui());
    page->host = std::make_unique<engine::GameHost>(engine::GameHost::Options{.input = source, .fixedStep = fixedStep});
    page->view.AddCovers(*page->host);
    if (skill >= 0) engine::Random::Seed(seed);  // the host's generator
    page->host->AddSystem(*page->gui);
    page->host->AddSystem(page->view);
    page->host->AddSystem<render::AudioSystem>();
    if (auto loaded = page->host->LoadFirstScene(); !loaded) {
        std::fprintf(stderr, "tennis: %s\n", loaded.error().c_str());
        Report("", 0, 0, loaded.error().c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
