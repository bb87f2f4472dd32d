#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// The designer data folder: scenes/, templates/, resources/, streaming/, build.json and text
// assets. TENNIS_ASSETS in the environment overrides the built-in location.
class Assets {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
    static std::string ScenePath(const std::string& name) { return Path("scenes/" + name + ".json"); }
    static std::string TemplatePath(const std::string& name) { return Path("templates/" + name + ".json"); }
    static std::string ResourcePath(const std::string& name) { return Path("resources/" + name + ".json"); }
    static std::string StreamingPath() { return Path("streaming"); }

    // Text of an asset by its name relative to the root ("BuildSetting.json"), honouring overrides.
    static std::optional<std::string> ReadText(const std::string& name);
    // Makes the text asset `name` read from `file` instead (a tool's --build-settings), in the
    // current context and the hosts made under it.
    static void OverrideText(const std::string& name, const std::string& file);
    static void ClearOverrides();

    static std::optional<std::string> ReadFile(const std::string& path);

private:
    static std::string& RootStorage();
    struct TextOverrides {
        static constexpr bool inherited = true;
        std::map<std::string, std::string> files;
    };
    static std::map<std::string, std::string>& Overrides();
};

}  // namespace engine
