/*
 * Counts frames in Update, while a routine begun in Start turns the sum into text and colour every
 * `frequency` seconds and resets it. OnGui only draws the last result.
 */
#include "services/utils/HUDFPS.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include <algorithm>
#include <cstdio>

namespace Kestrova::Utils {

void HUDFPS::Fields(engine::FieldVisitor& f) {
    f.Type("HUDFPS");
    f("render", render);
    glm::vec4 rect(startRect.x, startRect.y, startRect.width, startRect.height);
    f("startRect", rect);
    if (f.Reading()) startRect = {rect.x, rect.y, rect.z, rect.w};
    f("updateColor", updateColor);
    f("allowDrag", allowDrag);
    f("frequency", frequency);
    f("nbDecimal", nbDecimal);
}

void HUDFPS::Start() { StartRoutine(FPS()); }

void HUDFPS::Update() {
    // A paused frame takes no game time; it would add 0 / 0 and spoil the average.
    float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    // Game time is scaled, so multiplying by the scale gives the real rate: at scale 0.5 and dt
    // 0.01 this adds 50.
    accum += engine::Time::timeScale() / dt;
    ++frames;
}

engine::Routine HUDFPS::FPS() {
    for (;;) {
        // Without counted frames, as during a pause, the last text stays and no division by zero
        // occurs.
        if (frames > 0) {
            float fps = accum / static_cast<float>(frames);
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), fps);
            sFPS = text;
            color = fps >= 30 ? engine::Color::Green() : fps > 10 ? engine::Color::Red() : engine::Color::Yellow();
            accum = 0;
            frames = 0;
        }
        co_await engine::WaitForSeconds(frequency);
    }
}

void HUDFPS::OnGui() {
    if (!render) return;
    engine::Gui::color = updateColor ? color : engine::Color::White();
    startRect = engine::Gui::Window(
        windowId, startRect,
        [this](int) {
            engine::Gui::Label(sFPS + " FPS\n");
            if (allowDrag) engine::Gui::DragWindow();
        },
        "");
    // The colour is shared by later GUI drawing, so it is put back.
    engine::Gui::color = engine::Color::White();
}

}  // namespace Kestrova::Utils
