/*
 * Gives a test its own asset root for as long as the object lives. The constructor saves the
 * current root before switching, and the destructor restores it before deleting the folder.
 * Because the root is global, two live objects must be destroyed in reverse order of creation.
 */
#pragma once
#include "engine/core/Assets.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A throwaway asset folder for tests that load scene files: write files, point Assets at it,
// and restore the real folder afterwards.
class TestAssets {
public:
    TestAssets() : _old(engine::Assets::Root()) {
        // Process id and counter together keep parallel test processes, and several objects in one
        // process, apart.
        _dir = std::filesystem::temp_directory_path() /
               ("tennis-assets-" + std::to_string(::getpid()) + "-" + std::to_string(_counter++));
        std::filesystem::create_directories(_dir / "scenes");
        std::filesystem::create_directories(_dir / "templates");
        std::filesystem::create_directories(_dir / "resources");
        engine::Assets::SetRoot(_dir.string());
    }
    ~TestAssets() {
        engine::Assets::SetRoot(_old);
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((_dir / relative).parent_path());
        std::ofstream(_dir / relative, std::ios::binary) << text;
    }
    void Scene(const std::string& name, const std::string& json) { Write("scenes/" + name + ".json", json); }
    void Template(const std::string& name, const std::string& json) { Write("templates/" + name + ".json", json); }

private:
    static inline int _counter = 0;
    std::string _old;
    std::filesystem::path _dir;
};
