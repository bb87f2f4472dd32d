/*
 * Reads asset files whole from one process-wide root folder, except that a text name overridden in
 * the current context is read from its substitute file.
 */
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef TENNIS_ASSET_DIR
#define TENNIS_ASSET_DIR "assets"
#endif

namespace engine {

std::string& Assets::RootStorage() {
    static std::string root = [] {
        // An empty TENNIS_ASSETS counts as unset, and the variable is read only once, when the
        // root is first used.
        const char* env = std::getenv("TENNIS_ASSETS");
        return std::string(env && *env ? env : TENNIS_ASSET_DIR);
    }();
    return root;
}

std::map<std::string, std::string>& Assets::Overrides() { return Context::Current().Get<TextOverrides>().files; }

const std::string& Assets::Root() { return RootStorage(); }
void Assets::SetRoot(std::string root) { RootStorage() = std::move(root); }

std::optional<std::string> Assets::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Assets::ReadText(const std::string& name) {
    auto it = Overrides().find(name);
    // An override's file is opened by the path as given, not under the root.
    return ReadFile(it != Overrides().end() ? it->second : Path(name));
}

void Assets::OverrideText(const std::string& name, const std::string& file) { Overrides()[name] = file; }
void Assets::ClearOverrides() { Overrides().clear(); }

}  // namespace engine
