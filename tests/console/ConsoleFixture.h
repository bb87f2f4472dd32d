#pragma once
#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/RecordingGuiBackend.h"
#include <gtest/gtest.h>

// A fresh process as far as the console is concerned: no commands, no provider instance, the
// highest quality level.
inline void ResetConsole() {
    Quill::GMConsole::ConsoleCommands::Clear();
    Quill::GMConsole::GMCommandMobileConsole::cmdInstance.reset();
    engine::QualitySettings::SetQualityLevel(5);
}

// A fresh console and a harness that draws the interface into a recorder.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        ResetConsole();
        h.AddSystem<engine::GuiSystem>(gui);
    }
    ~ConsoleTest() override {
        h.runtime.Shutdown();
        ResetConsole();
    }

    // A window as a scene would hold it, drawing.
    Quill::GMConsole::GMCommandMobileConsole& AddWindow(const std::string& name = "GM Console") {
        auto& window = h.runtime.CreateEntity(name).AddComponent<Quill::GMConsole::GMCommandMobileConsole>();
        window.render = true;
        return window;
    }

    engine::RecordingGuiBackend gui;
    engine::testing::Harness h;
};
