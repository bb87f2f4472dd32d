#pragma once
#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/RecordingGuiBackend.h"
#include <gtest/gtest.h>

// A harness (a fresh console: no commands, no provider instance, the highest quality level)
// that draws the interface into a recorder.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() { h.AddSystem<engine::GuiSystem>(gui); }
    ~ConsoleTest() override { h.runtime.Shutdown(); }

    // A window as a scene would hold it, drawing.
    Quill::GMConsole::GMCommandMobileConsole& AddWindow(const std::string& name = "GM Console") {
        auto& window = h.runtime.CreateEntity(name).AddComponent<Quill::GMConsole::GMCommandMobileConsole>();
        window.render = true;
        return window;
    }

    engine::RecordingGuiBackend gui;
    engine::testing::Harness h;
};
