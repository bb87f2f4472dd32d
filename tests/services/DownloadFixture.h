#pragma once
#include "engine/testing/TestHttpServer.h"
#include "engine/core/Time.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Application.h"
#include "engine/presentation/Texture2D.h"
#include "engine/testing/Harness.h"
#include "services/utils/ResourceLoaderManager.h"
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

// A runtime with HTTP, a fresh writable folder, empty loader caches and a local server. Frames
// are paced with the wall clock, so the real seconds the downloader counts pass on the server
// side too.
struct DownloadFixture : ::testing::Test {
    engine::testing::Harness h;
    engine::testing::TestHttpServer server;
    // One folder per process: CTest runs the cases side by side.
    std::filesystem::path dir = std::filesystem::absolute(std::filesystem::path(TENNIS_BINARY_DIR) / "test-tmp" /
                                                          ("downloads-" + std::to_string(::getpid())) / "writable");

    DownloadFixture() {
        h.AddSystem<engine::HttpSystem>();
        h.step = 0.005f;
        std::filesystem::remove_all(dir.parent_path());
        engine::Application::Init(dir.string());
        ResetLoader();
    }
    ~DownloadFixture() override {
        ResetLoader();
        // Later tests in this process get a folder that still exists.
        engine::Application::Init((std::filesystem::path(TENNIS_BINARY_DIR) / "test-tmp").string());
        std::error_code ec;
        std::filesystem::remove_all(dir.parent_path(), ec);
    }

    static Kestrova::Utils::ResourceLoaderManager& Loader() { return Kestrova::Utils::ResourceLoaderManager::Instance(); }
    static void ResetLoader() {
        Loader().FreeMemory();
        Loader().dicWait.clear();
    }

    void Frame() {
        h.Frame();
        std::this_thread::sleep_for(std::chrono::duration<float>(h.step));
    }
    // Frames until `done`, for at most `seconds` of real time.
    template <class F>
    bool FramesUntil(F done, float seconds = 5) {
        for (int i = 0; i < int(seconds / h.step); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frames(float seconds) {
        FramesUntil([] { return false; }, seconds);
    }

    static std::string Png(int width, int height, uint32_t rgba = 0x336699FF) {
        engine::Texture2D t(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) t.SetPixel(x, y, rgba);
        auto bytes = t.EncodeToPNG();
        return {bytes.begin(), bytes.end()};
    }
    void ServePng(const std::string& path, int width, int height) { server.Set(path, {200, Png(width, height)}); }
};
