/*
 * Times PNG encoding and decoding of a synthetic 256 by 256 picture, and whole harness frames in
 * which one behaviour draws a text-heavy window into a recording backend.
 */
#include "engine/presentation/Texture2D.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/RecordingGuiBackend.h"
#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The download cache writes every fetched image as PNG and reads it back.
Texture2D Picture(int size) {
    Texture2D t(size, size);
    // Both products outgrow a byte: at x = 37, 259 shifted by 24 keeps only 3 in the top byte, and
    // from y = 86 the second product also sets bits there.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t.SetPixel(x, y, uint32_t(x * 7) << 24 | uint32_t(y * 3) << 16 | 0xFF);
    return t;
}

void BM_EncodePng256(benchmark::State& state) {
    Texture2D t = Picture(256);
    for (auto _ : state) benchmark::DoNotOptimize(t.EncodeToPNG());
}
BENCHMARK(BM_EncodePng256);

void BM_DecodePng256(benchmark::State& state) {
    // Encoded once ahead of the loop, so only decoding and freeing the result are timed.
    auto png = Picture(256).EncodeToPNG();
    for (auto _ : state) benchmark::DoNotOptimize(Texture2D::FromBytes(png));
}
BENCHMARK(BM_DecodePng256);

// A console page: 20 log entries in a scroll view with a few buttons, drawn every frame.
class LogPage : public Behaviour {
public:
    void OnGui() override {
        Gui::Window(
            0, Rect{0, 0, 1280, 720},
            [](int) {
                Gui::BeginVertical();
                // Zero goes in every frame and the result is not stored, so no scroll position
                // carries over.
                glm::vec2 scroll = Gui::BeginScrollView(glm::vec2(0));
                for (int i = 0; i < 20; ++i)
                    Gui::TextArea("log entry number " + std::to_string(i) + "\n-------------------------");
                Gui::EndScrollView();
                Gui::BeginHorizontal();
                Gui::Button("Previous Page");
                Gui::Button("Next Page");
                Gui::EndHorizontal();
                Gui::EndVertical();
                benchmark::DoNotOptimize(scroll);
            },
            "GM Command Tool");
    }
};

void BM_GuiFrameRecorded(benchmark::State& state) {
    testing::Harness h;
    RecordingGuiBackend gui;
    h.AddSystem<GuiSystem>(gui);
    h.runtime.CreateEntity("Console").AddComponent<LogPage>();
    // No frame runs beforehand, so first-frame work is timed too.
    for (auto _ : state) h.Frame();
}
BENCHMARK(BM_GuiFrameRecorded);

}  // namespace
BENCHMARK_MAIN();
