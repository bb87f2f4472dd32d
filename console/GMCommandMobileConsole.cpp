/*
 * Draws an in-game console that shows the frame rate in a small window and, when opened, a
 * full-screen log viewer with a command line. A log hook set in Awake feeds Capture, which sorts
 * messages into one bounded list per filter, and FillToScreen pages through the chosen list.
 * Update gathers frame rates that the FPS routine turns into text at intervals. A typed command
 * goes through Command to the registry, and its reply is written to the log, from where the hook
 * brings it back into the viewer.
 */
#include "console/GMCommandMobileConsole.h"
#include "console/ConsoleCommands.h"
#include "console/EngineLogProvider.h"
#include "console/GMLogger.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Gui.h"
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Quill::GMConsole {
namespace {

using engine::Gui;
using engine::Rect;

constexpr engine::Color kMagenta{1, 0, 1, 1};

engine::Color EntryColor(engine::LogType type) {
    switch (type) {
    case engine::LogType::Exception: return kMagenta;
    case engine::LogType::Warning: return engine::Color::Yellow();
    case engine::LogType::Error: return engine::Color::Red();
    default: return engine::Color::White();
    }
}

std::string EntryText(const LogInfo& entry, bool full) {
    std::string text = entry.logString + "\n";
    // Keeps the end of a long message, not its start. A 1200-character message makes 1201 with its
    // newline; the cut starts at 201 and takes 999, dropping that newline. The trace is added
    // afterwards and is not shortened.
    if (text.size() > 1000) text = text.substr(text.size() - 1000, 999) + "\n... (limit show)";
    if (full && !entry.logTrace.empty()) text += "<= " + entry.logTrace;
    return text + "\n" + std::string(25, '-');
}

}  // namespace

const char* LogInfoFilterName(LogInfoFilter filter) {
    switch (filter) {
    case LogInfoFilter::VERBOSE: return "VERBOSE";
    case LogInfoFilter::INFO: return "INFO";
    case LogInfoFilter::WARNING: return "WARNING";
    case LogInfoFilter::ERROR: return "ERROR";
    case LogInfoFilter::EXCEPTION: return "EXCEPTION";
    }
    return "VERBOSE";
}

std::map<LogInfoFilter, GMCommandMobileConsole::LogList> GMCommandMobileConsole::EmptyLogs() {
    std::map<LogInfoFilter, LogList> logs;
    // Indexing creates an empty list per filter. The cast needs the filter values to run from 0
    // without gaps.
    for (int i = 0; i < kLogInfoFilterCount; ++i) logs[LogInfoFilter(i)];
    return logs;
}

GMCommandMobileConsole::~GMCommandMobileConsole() {
    // The hook's lambda holds `this`, so it must not outlive the object. OnDestroy zeroes the
    // handle, which keeps this from removing the hook a second time.
    if (_logHook) engine::Log::RemoveHook(_logHook);
}

void GMCommandMobileConsole::Fields(engine::FieldVisitor& f) {
    f.Type("GMCommandMobileConsole");
    f("render", render);
    f("objUIBackground", objUIBackground);
    // The rectangle is visited as a vec4 in the order x, y, width, height, and copied back only
    // when reading.
    glm::vec4 rect(startRect.x, startRect.y, startRect.width, startRect.height);
    f("startRect", rect);
    if (f.Reading()) startRect = {rect.x, rect.y, rect.z, rect.w};
    f("allowDrag", allowDrag);
    f("frequency", frequency);
    f("limitLog", limitLog);
    f("gmCommandText", gmCommandText);
    f("maxLogEntries", maxLogEntries);
}

void GMCommandMobileConsole::Awake() {
    _logHook = engine::Log::AddHook(
        [this](const std::string& text, const std::string& trace, engine::LogType type) { Capture(text, trace, type); });
    engine::DontDestroyOnLoad(entity());
    // The guard keeps a repeated Awake from registering a second set of commands. The registry
    // gets a bare pointer; ownership stays with cmdInstance.
    if (!cmdInstance) {
        cmdInstance = std::make_unique<GMCommand>();
        ConsoleCommands::AddCommandProvider(cmdInstance.get());
        // The flag belongs to the context, not to this object, so a second console in the same
        // context adds no further EngineLogProvider.
        bool& providerAdded = engine::Context::Current().Get<Shared>().providerAdded;
        if (!providerAdded) GMLogger::AddProvider(std::make_shared<EngineLogProvider>());
        providerAdded = true;
    }
}

void GMCommandMobileConsole::Start() { StartRoutine(FPS()); }

void GMCommandMobileConsole::OnDestroy() {
    if (_logHook) engine::Log::RemoveHook(_logHook);
    _logHook = 0;
}

// Gives each message exactly one list, so the filters are not cumulative: WARNING shows warnings
// without errors. Asserts are filed with the plain logs, and VERBOSE is the fallback for a type
// not listed.
LogInfoFilter GMCommandMobileConsole::FilterOf(engine::LogType type) {
    switch (type) {
    case engine::LogType::Error: return LogInfoFilter::ERROR;
    case engine::LogType::Assert: return LogInfoFilter::INFO;
    case engine::LogType::Warning: return LogInfoFilter::WARNING;
    case engine::LogType::Log: return LogInfoFilter::INFO;
    case engine::LogType::Exception: return LogInfoFilter::EXCEPTION;
    }
    return LogInfoFilter::VERBOSE;
}

void GMCommandMobileConsole::Capture(const std::string& text, const std::string& trace, engine::LogType type) {
    LogList& list = dicLogs[FilterOf(type)];
    // The limit applies per filter, and trimming after the push drops the oldest entries. Raising
    // it to at least 1 keeps the newest entry when the setting is 0, and keeps a negative setting
    // from becoming a huge size_t.
    list.push_back({text, trace, type});
    while (list.size() > size_t(std::max(maxLogEntries, 1))) list.pop_front();
}

engine::Color GMCommandMobileConsole::FigureColor(float figure) {
    if (figure >= 30) return engine::Color::Green();
    if (figure <= 10) return engine::Color::Yellow();
    return engine::Color::Red();
}

void GMCommandMobileConsole::Update() {
    // A paused frame takes no time; 0 / 0 would spoil the figure.
    float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    // Dividing by the time scale's own effect cancels it: at scale 0.5 a frame with a delta of
    // 0.01 counts as 50 per second.
    accum += engine::Time::timeScale() / dt;
    ++frames;
}

// Shows the mean of the per-frame rates since the last pass, so frames at 60 and 20 give "40.0".
// With no counted frame, as during a pause, the old text and colour stay and a division by zero is
// avoided.
engine::Routine GMCommandMobileConsole::FPS() {
    for (;;) {
        if (frames > 0) {
            float figure = accum / float(frames);
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", figure);
            sFPS = text;
            color = FigureColor(figure);
            accum = 0;
            frames = 0;
        }
        co_await engine::WaitForSeconds(frequency);
    }
}

void GMCommandMobileConsole::IsshowGM(bool show) {
    isshowGM = show;
    if (objUIBackground) objUIBackground->SetActive(show);
}

void GMCommandMobileConsole::OnLogFilterChange(LogInfoFilter value) {
    if (value == logInfo) return;
    // Page and scroll position belong to the old list; page 5 kept for a shorter list could lie
    // past its end.
    indexPage = 0;
    logInfo = value;
    isShowLogOption = false;
    scrollPosition = {0, 0};
}

std::optional<std::string> GMCommandMobileConsole::Command() {
    if (gmCommandText.empty()) engine::Log::Info("Input command are empty");
    std::string lower = gmCommandText;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Handled here before the registry sees it, in any letter case but without trimming. It
    // disables the whole component, whereas "Close GM" only returns to the small window.
    if (lower == "close") {
        SetEnabled(false);
        return std::nullopt;
    }
    std::string reply = ConsoleCommands::ExecuteCommand(gmCommandText);
    // Logged as a warning, so replies, including those starting with "ERROR: ", are found under
    // the WARNING filter.
    engine::Log::Warning(reply);
    return reply;
}

void GMCommandMobileConsole::OnGui() {
    if (!render) return;
    if (isshowGM) DrawFullWindow();
    else DrawSmallWindow();
}

void GMCommandMobileConsole::DrawSmallWindow() {
    Gui::color = color;
    // Storing the returned rectangle is what makes a drag last; the next pass starts from it.
    startRect = Gui::Window(
        windowId, startRect,
        [this](int) {
            Gui::Label(Rect{0, 0, startRect.width, startRect.height}, " " + sFPS + " FPS\n");
            // Takes effect on the next OnGui, since this one has already chosen the small window.
            if (Gui::Button(Rect{2, startRect.height - 22, startRect.width - 4, 20}, "Open GM")) IsshowGM(true);
            if (allowDrag) Gui::DragWindow();
        },
        "");
}

void GMCommandMobileConsole::DrawFullWindow() {
    // Gui::color is shared state, and the small window leaves its frame-rate colour in it.
    Gui::color = engine::Color::White();
    float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    Gui::Window(
        windowId, Rect{0, 0, w, h},
        [this, w, h](int) {
            // Leaves before any Begin call of the main layout, so every Begin below still meets
            // its End.
            if (isShowLogOption) {
                DrawFilterList(w, h);
                return;
            }
            Gui::BeginVertical();
            Gui::Box(Rect{20, 25, w - 40, 95});
            Gui::BeginArea(Rect{30, 30, w - 60, 25});
            Gui::BeginHorizontal();
            Gui::Label("Show Log Type");
            if (Gui::Button(LogInfoFilterName(logInfo))) isShowLogOption = true;
            Gui::EndHorizontal();
            Gui::EndArea();
            Gui::BeginArea(Rect{30, 40, w - 60, 20});
            Gui::Label(std::string(186, '_'));
            Gui::EndArea();
            Gui::Box(Rect{30, 70, w - 60, 20});
            Gui::BeginArea(Rect{30, 70, w - 60, 20});
            // Runs before the button, so a click executes the text as edited in this same pass.
            gmCommandText = Gui::TextArea(gmCommandText);
            Gui::EndArea();
            Gui::BeginArea(Rect{70, 95, w - 140, 25});
            if (Gui::Button("Excecute Command")) Command();
            Gui::EndArea();
            Gui::Box(Rect{20, 125, w - 40, h - 200});
            Gui::BeginArea(Rect{20, 125, w - 40, h - 200});
            // Also shared state: switched off for the log entries only, and restored below so that
            // the command input keeps its background.
            Gui::textAreaBackground = false;
            scrollPosition = Gui::BeginScrollView(scrollPosition);
            FillToScreen();
            Gui::EndScrollView();
            Gui::textAreaBackground = true;
            Gui::EndArea();
            Gui::Box(Rect{20, h - 70, w - 40, 55});
            Gui::BeginArea(Rect{40, h - 60, w - 80, 55});
            Gui::BeginHorizontal();
            Gui::color = engine::Color::White();
            // Empties the lists of all filters, not just the one on show. FillToScreen has
            // finished by now, so its reference into dicLogs is no longer in use.
            if (Gui::Button("Clear Logs")) dicLogs = EmptyLogs();
            // The caption names the mode a click switches to, not the current one.
            if (Gui::Button(isShowLogFull ? "Show Logs Normal" : "Show Logs Full  ")) isShowLogFull = !isShowLogFull;
            if (Gui::Button("Close GM")) IsshowGM(false);
            Gui::EndHorizontal();
            Gui::EndArea();
            Gui::Box(Rect{20, 125, w - 40, h - 200});
            Gui::EndVertical();
        },
        "GM Command Tool");
}

void GMCommandMobileConsole::DrawFilterList(float w, float h) {
    Gui::Box(Rect{80, 100, w - 160, h - 200});
    Gui::BeginArea(Rect{100, 100, w - 200, h - 200});
    Gui::Label("Show Log option:");
    // The position is cast to the filter, so the captions must stay in the order of LogInfoFilter.
    static const char* const captions[kLogInfoFilterCount] = {"Verbose", "Info", "Warning", "Error", "Exception"};
    for (int i = 0; i < kLogInfoFilterCount; ++i)
        if (Gui::Button(captions[i])) OnLogFilterChange(LogInfoFilter(i));
    Gui::EndArea();
}

void GMCommandMobileConsole::FillToScreen() {
    const LogList& list = dicLogs[logInfo];
    // Signed arithmetic lets an empty list start at -1 and end the loop at once; with size_t it
    // would wrap round.
    long n = long(list.size()), p = indexPage, pageSize = limitLog;
    // Walks from newest to oldest. With 25 entries and 10 per page, page 1 shows indices 14 down
    // to 5, and page 2 shows 4 down to 0, where the i >= 0 test stops it. A page past the end
    // draws no entries.
    for (long i = n - 1 - p * pageSize; i >= n - (p + 1) * pageSize && i >= 0; --i) {
        if (i >= n) continue;
        const LogInfo& entry = list[size_t(i)];
        Gui::color = EntryColor(entry.logType);
        Gui::TextArea(EntryText(entry, isShowLogFull));
    }
    // The last entry's colour would otherwise tint the page buttons.
    Gui::color = engine::Color::White();
    Gui::BeginHorizontal();
    if (p > 0 && Gui::Button("Previous Page")) --indexPage;
    // Offered only while older entries remain: 25 entries leave 5 after page 1, but 20 leave none.
    // Both tests use the page drawn above, so a click shows on the next pass.
    if (n - (p + 1) * pageSize > 0 && Gui::Button("Next Page")) ++indexPage;
    Gui::EndHorizontal();
}

}  // namespace Quill::GMConsole
