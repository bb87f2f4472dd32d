#pragma once
#include "engine/core/ContextValue.h"
#include "console/GMCommand.h"
#include "console/LogInfo.h"
#include "console/LogInfoFilter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/GuiBackend.h"
#include <deque>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quill::GMConsole {

class EngineLogProvider;

// The developer console's window: a small frames-per-second window that opens into a full-screen
// window with a command line and a paged, filtered view of the engine log. It survives scene
// loads and captures the engine log from the moment it is created.
class GMCommandMobileConsole : public engine::Behaviour {
    struct Shared {
        std::unique_ptr<GMCommand> cmdInstance;
        bool providerAdded = false;  // the logger's provider into the engine log
    };

public:
    using LogList = std::deque<LogInfo>;

    bool render = false;
    engine::Ref<engine::Entity> objUIBackground;
    engine::Rect startRect{80, 40, 75, 50};
    bool allowDrag = true;
    float frequency = 0.5f;
    float accum = 0;
    int frames = 0;
    engine::Color color = engine::Color::White();
    std::string sFPS;
    int limitLog = 20;
    int indexPage = 0;
    bool isshowGM = false;
    bool isShowLogOption = false;
    bool isShowLogFull = false;
    std::string gmCommandText = "help";
    glm::vec2 scrollPosition{0, 0};
    LogInfoFilter logInfo = LogInfoFilter::VERBOSE;
    // Shared by every window of the current context.
    static inline engine::ContextValue<Shared, std::unique_ptr<GMCommand>, &Shared::cmdInstance> cmdInstance;
    std::map<LogInfoFilter, LogList> dicLogs = EmptyLogs();
    // Each filter keeps its newest entries up to this many, so a long session stays bounded.
    int maxLogEntries = 5000;

    static constexpr int windowId = 0;

    ~GMCommandMobileConsole() override;
    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGui() override;
    void OnDestroy() override;

    bool IsshowGM() const { return isshowGM; }
    void IsshowGM(bool show);
    void OnLogFilterChange(LogInfoFilter value);
    // Runs the command line, as the "Excecute Command" button does, and gives the reply it
    // wrote to the log; none when the line switched the console off.
    std::optional<std::string> Command();
    // Where an engine log message goes.
    static LogInfoFilter FilterOf(engine::LogType type);
    // The frames-per-second figure's colour.
    static engine::Color FigureColor(float figure);

private:
    static std::map<LogInfoFilter, LogList> EmptyLogs();
    void Capture(const std::string& text, const std::string& trace, engine::LogType type);
    engine::Routine FPS();
    void DrawSmallWindow();
    void DrawFullWindow();
    void DrawFilterList(float w, float h);
    void FillToScreen();

    int _logHook = 0;
};

}  // namespace Quill::GMConsole
