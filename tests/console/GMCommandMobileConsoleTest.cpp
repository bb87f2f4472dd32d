/*
 * Drives the GM console window through a recording GUI and checks what it draws, logs and stores.
 * Tests queue input such as typed text, button presses or drags, advance the harness by a frame so
 * that the window consumes it, then read the recorded draw calls. A press is handled in the frame
 * that takes it, and its effect on the drawing is read one frame later, which is why many steps
 * run two frames. Some tests skip the buttons and write the window's public fields or log lists
 * directly to reach a state quickly. The screen size is global state, so the fixture sets it for
 * the test and puts it back afterwards.
 */
#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "tests/console/ConsoleFixture.h"
#include <gtest/gtest.h>

using namespace Quill::GMConsole;
using engine::GuiCall;
using engine::Rect;

namespace {

// Fixture holding one window on an 800 by 600 screen. The rectangles expected in the tests below
// are worked out from that size, so changing it means recomputing them.
class Window : public ConsoleTest {
protected:
    // One frame runs after the resize so that the window has been drawn at the new size before a
    // test body starts.
    Window() : window(AddWindow()) {
        engine::Screen::SetSize(800, 600);
        h.Frame();
    }
    // The screen size outlives the fixture, so it is set back here; otherwise later tests would
    // lay out against 800 by 600.
    ~Window() override { engine::Screen::SetSize(1280, 720); }

    void Open() {
        window.IsshowGM(true);
        h.Frame();
    }
    // Types a line and presses the execute button. The typed text replaces what the command line
    // held, as the run with an empty string shows. The button is matched by its exact caption, so
    // the spelling here has to equal the one the window draws.
    void Run(const std::string& line) {
        gui.TypeText(line);
        gui.PressButton("Excecute Command");
        h.Frame();  // types and presses
        h.Frame();  // draws what the command did
    }
    // Texts of all text areas in drawing order. With the full window open, index 0 is the command
    // line and the log entries follow it.
    std::vector<std::string> Entries() const { return gui.Texts(GuiCall::Kind::TextArea); }
    // Finds a recorded call by kind and exact text. A missing call is reported as a test failure
    // and an empty static placeholder is returned, so the returned reference has something to
    // refer to.
    const GuiCall& Call(GuiCall::Kind kind, const std::string& text) const {
        const GuiCall* c = gui.Find(kind, text);
        EXPECT_NE(c, nullptr) << text;
        static const GuiCall none{GuiCall::Kind::Label, {}, {}, {}, -1, {}};
        return c ? *c : none;
    }
    // The log view's entries, newest first, as the lines they start with.
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> out;
        auto texts = Entries();
        // Starts at 1 to skip the command line, and cuts each text at its first line break so that
        // the separator below an entry does not take part in comparisons.
        for (size_t i = 1; i < texts.size(); ++i) out.push_back(texts[i].substr(0, texts[i].find('\n')));
        return out;
    }

    GMCommandMobileConsole& window;
};

// Builds the expected page contents, counting down with both ends included: Numbered(4, 0) gives
// five lines, from "entry 4" to "entry 0".
std::vector<std::string> Numbered(int from, int downTo) {
    std::vector<std::string> out;
    for (int i = from; i >= downTo; --i) out.push_back("entry " + std::to_string(i));
    return out;
}

}  // namespace

TEST_F(Window, TheSmallWindowShowsTheFigureAndOpensTheFullOne) {
    // Time has to pass before there is a frame rate to show; after 0.6 seconds the label already
    // reads 60.0.
    h.Step(0.6f);
    const GuiCall& small = Call(GuiCall::Kind::Window, "");
    EXPECT_EQ(small.windowId, -1);
    EXPECT_EQ(*small.rect, (Rect{80, 40, 75, 50}));
    EXPECT_EQ(small.state.color, engine::Color::Green());
    EXPECT_EQ(*Call(GuiCall::Kind::Label, " 60.0 FPS\n").rect, (Rect{0, 0, 75, 50}));
    // Coordinates are relative to the small window. The button ends at 2 + 71 = 73 of 75 across
    // and at 28 + 20 = 48 of 50 down, so the margin is 2 on the left, right and bottom.
    EXPECT_EQ(*Call(GuiCall::Kind::Button, "Open GM").rect, (Rect{2, 28, 71, 20}));
    ASSERT_NE(gui.Find(GuiCall::Kind::DragWindow, ""), nullptr);

    // The drag moves the window's stored rectangle: 80 + 10 = 90 and 40 + 5 = 45, with the size
    // unchanged.
    gui.Drag(0, {10, 5});
    h.Frame();
    EXPECT_EQ(window.startRect, (Rect{90, 45, 75, 50}));

    auto& background = h.runtime.CreateEntity("Background");
    // The background entity is switched on and off together with the full window, which the two
    // activeSelf checks below follow.
    window.objUIBackground = &background;
    gui.PressButton("Open GM");
    h.Frame();
    EXPECT_TRUE(window.IsshowGM());
    EXPECT_TRUE(background.activeSelf());
    // The frame that took the press had the small window on screen; one more frame is needed
    // before the full one is found.
    h.Frame();
    EXPECT_NE(gui.Find(GuiCall::Kind::Window, "GM Command Tool"), nullptr);
    gui.PressButton("Close GM");
    h.Frame();
    EXPECT_FALSE(window.IsshowGM());
    EXPECT_FALSE(background.activeSelf());
}

TEST_F(Window, TheFigureIsColouredByItsBand) {
    struct Case {
        float figure;
        engine::Color color;
    };
    // The values sit on and next to the band edges. From 30 upward the colour is green, below 30
    // but above 10 it is red, and from 10 downward it is yellow, so 30 and 10 belong to the bands
    // that start there.
    const Case cases[] = {{60, engine::Color::Green()}, {30, engine::Color::Green()},  {29.9f, engine::Color::Red()},
                          {20, engine::Color::Red()},   {10.1f, engine::Color::Red()}, {10, engine::Color::Yellow()},
                          {2, engine::Color::Yellow()}};
    for (const Case& c : cases) EXPECT_EQ(GMCommandMobileConsole::FigureColor(c.figure), c.color) << c.figure;

    // Measured: at 20 frames a second the figure reads 20.0, in red; a paused stretch is skipped.
    h.step = 1.0f / 20;
    // At 1/20 second per frame, 1.2 seconds is about 24 frames, enough for a complete measurement
    // at this rate.
    h.Step(1.2f);
    EXPECT_EQ(window.sFPS, "20.0");
    EXPECT_EQ(window.color, engine::Color::Red());
    engine::Time::SetTimeScale(0);
    // With the time scale at zero these frames must not enter the figure. The next reading has to
    // come out as exactly 8.0, so neither they nor the earlier 20 per second frames may be mixed
    // into it.
    h.Step(0.5f);
    engine::Time::SetTimeScale(1);
    h.step = 1.0f / 8;
    h.Step(1.2f);
    EXPECT_EQ(window.sFPS, "8.0");
    EXPECT_EQ(window.color, engine::Color::Yellow());
}

TEST_F(Window, TheFullWindowIsLaidOutOverTheScreen) {
    // Logged before the window is opened, which shows that entries are collected while the small
    // window is displayed.
    engine::Log::Info("one entry");
    window.logInfo = LogInfoFilter::INFO;
    Open();
    const GuiCall& full = Call(GuiCall::Kind::Window, "GM Command Tool");
    EXPECT_EQ(*full.rect, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(full.state.color, engine::Color::White());
    std::vector<Rect> boxes, areas;
    // Rectangles are collected in drawing order, and the comparisons below check that order as
    // well as the values.
    for (const GuiCall& c : gui.calls()) {
        if (c.kind == GuiCall::Kind::Box) boxes.push_back(*c.rect);
        if (c.kind == GuiCall::Kind::BeginArea) areas.push_back(*c.rect);
    }
    // Widths follow from equal side margins: 800 - 2 * 20 = 760 and 800 - 2 * 30 = 740. The log
    // box spans 125 to 525, and the bottom box starts 5 below it at 530. The log box is expected
    // twice, as the second and the last but one in height are drawn separately from the same
    // rectangle.
    EXPECT_EQ(boxes, (std::vector<Rect>{
                         {20, 25, 760, 95}, {30, 70, 740, 20}, {20, 125, 760, 400}, {20, 530, 760, 55}, {20, 125, 760, 400}}));
    // The areas follow the same margin rule: 800 - 2 * 70 = 660 for the row at 95 and 800 - 2 * 40
    // = 720 for the bottom row.
    EXPECT_EQ(areas, (std::vector<Rect>{{30, 30, 740, 25},
                                        {30, 40, 740, 20},
                                        {30, 70, 740, 20},
                                        {70, 95, 660, 25},
                                        {20, 125, 760, 400},
                                        {40, 540, 720, 55}}));
    EXPECT_TRUE(gui.HasLabel("Show Log Type"));
    EXPECT_TRUE(gui.HasLabel(std::string(186, '_')));
    EXPECT_TRUE(gui.HasButton("INFO"));
    EXPECT_TRUE(gui.HasButton("Clear Logs"));
    // The two trailing spaces belong to the caption, and the lookup needs them.
    EXPECT_TRUE(gui.HasButton("Show Logs Full  "));
    auto texts = Entries();
    ASSERT_FALSE(texts.empty());
    // A fresh window starts with "help" on its command line.
    EXPECT_EQ(texts[0], "help");
    // The command line keeps its background; the log view's entries have none.
    std::vector<const GuiCall*> textAreas;
    for (const GuiCall& c : gui.calls())
        if (c.kind == GuiCall::Kind::TextArea) textAreas.push_back(&c);
    ASSERT_EQ(textAreas.size(), 2u);
    EXPECT_TRUE(textAreas[0]->state.textAreaBackground);
    EXPECT_FALSE(textAreas[1]->state.textAreaBackground);
    // An entry is its text, a line break, a second line break and a rule of 25 dashes. The other
    // log tests rely on the same shape.
    EXPECT_EQ(textAreas[1]->text, "one entry\n\n" + std::string(25, '-'));
}

TEST_F(Window, RunningTheCommandLineWarnsWithTheReply) {
    Open();
    // Drops what was logged while opening, so that index 0 below is the first line the command
    // itself produces.
    h.ClearLog();
    Run("quality 3");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    // A minimum rather than an exact count: the first two lines are pinned, and further ones are
    // allowed.
    ASSERT_GE(h.log().size(), 2u);
    EXPECT_EQ(h.log()[0].text, "Execute:quality 3");
    EXPECT_EQ(h.log()[1].text, "Quality now set to: Good (3)");
    EXPECT_EQ(h.log()[1].type, engine::LogType::Warning);
    EXPECT_EQ(window.gmCommandText, "quality 3");  // the line keeps its text
    // The reply is a warning and the "Execute:" line is not, so this filter leaves the reply alone
    // in the view.
    window.OnLogFilterChange(LogInfoFilter::WARNING);
    h.Frame();
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"Quality now set to: Good (3)"});

    h.ClearLog();
    // An empty line is reported but still executed: first the notice, then "Execute:" with nothing
    // after it, then an empty reply logged as a warning like other replies.
    Run("");
    ASSERT_EQ(h.log().size(), 3u);
    EXPECT_EQ(h.log()[0].text, "Input command are empty");
    EXPECT_EQ(h.log()[1].text, "Execute:");
    EXPECT_EQ(h.log()[2].text, "");
    EXPECT_EQ(h.log()[2].type, engine::LogType::Warning);

    // The command exists but has no form that accepts "x", so the error names both the command and
    // the parameters it was given.
    Run("quality x");
    EXPECT_TRUE(h.LogContains("ERROR: Could not find matching parameter list for command \"quality\" with parameters [x]."));
}

TEST_F(Window, CloseInAnyCaseSwitchesTheConsoleOffButCaptureGoesOn) {
    for (const char* word : {"close", "CLOSE", "Close"}) {
        // The previous round left the console switched off, so it has to be enabled again before
        // it can be opened.
        window.SetEnabled(true);
        Open();
        h.ClearLog();
        Run(word);
        EXPECT_FALSE(window.enabled()) << word;
        EXPECT_FALSE(h.LogContains("Execute:")) << word;
        // The second frame of Run draws after the command took effect, and a disabled console
        // draws nothing at all.
        EXPECT_TRUE(gui.calls().empty()) << word;
    }
    // Logged while the console is disabled; the entry must still reach the warning list.
    engine::Log::Warning("still heard");
    EXPECT_EQ(window.dicLogs[LogInfoFilter::WARNING].back().logString, "still heard");
    window.SetEnabled(true);
    Run("close now");  // not the word alone: an unknown command
    EXPECT_TRUE(window.enabled());
}

TEST_F(Window, EachLogTypeHasItsListAndColour) {
    // Assigning an empty map removes the keys as well as the entries. The loop then relies on
    // operator[] inserting an empty list for a missing key, so each filter has a list before
    // logging starts.
    window.dicLogs = {};
    for (int i = 0; i < kLogInfoFilterCount; ++i) window.dicLogs[LogInfoFilter(i)];
    engine::Log::Error("e");
    engine::Log::Assert("a");
    engine::Log::Warning("w");
    engine::Log::Info("i");
    engine::Log::Exception("x");
    // Copies the message texts of one list, oldest first, the order in which they were appended.
    auto texts = [&](LogInfoFilter f) {
        std::vector<std::string> out;
        for (const LogInfo& l : window.dicLogs[f]) out.push_back(l.logString);
        return out;
    };
    EXPECT_EQ(texts(LogInfoFilter::ERROR), std::vector<std::string>{"e"});
    // Asserts have no list of their own: they land among the info entries, in the order they were
    // logged.
    EXPECT_EQ(texts(LogInfoFilter::INFO), (std::vector<std::string>{"a", "i"}));
    EXPECT_EQ(texts(LogInfoFilter::WARNING), std::vector<std::string>{"w"});
    EXPECT_EQ(texts(LogInfoFilter::EXCEPTION), std::vector<std::string>{"x"});
    EXPECT_TRUE(texts(LogInfoFilter::VERBOSE).empty());

    struct Case {
        LogInfoFilter filter;
        engine::Color color;
    };
    for (Case c :
         {Case{LogInfoFilter::ERROR, engine::Color::Red()}, Case{LogInfoFilter::INFO, engine::Color::White()},
          Case{LogInfoFilter::WARNING, engine::Color::Yellow()}, Case{LogInfoFilter::EXCEPTION, engine::Color{1, 0, 1, 1}}}) {
        window.logInfo = c.filter;
        Open();
        // Counts text areas. The first is the command line, which is skipped by the colour check;
        // requiring at least two afterwards proves that an entry was compared and the loop did not
        // pass on an empty view.
        int n = 0;
        for (const GuiCall& call : gui.calls())
            if (call.kind == GuiCall::Kind::TextArea && n++ > 0) {
                EXPECT_EQ(call.state.color, c.color) << call.text;
            }
        EXPECT_GE(n, 2);
    }
}

// With 45 entries and 20 to a page, the pages hold 44 to 25, 24 to 5 and 4 to 0. The page buttons
// must be missing at the ends: no previous page on the first, no next page on the last.
TEST_F(Window, PagesShowTwentyEntriesNewestFirst) {
    Open();
    // Removes entries logged during opening, so that the page limits depend on the 45 below and
    // nothing else.
    window.dicLogs[LogInfoFilter::INFO].clear();
    for (int i = 0; i < 45; ++i) engine::Log::Info("entry " + std::to_string(i));
    window.OnLogFilterChange(LogInfoFilter::INFO);
    h.Frame();
    EXPECT_EQ(ShownLines(), Numbered(44, 25));
    EXPECT_FALSE(gui.HasButton("Previous Page"));
    // An arbitrary non-zero offset, set so that a reset on changing page would be noticed.
    window.scrollPosition = {0, 70};
    gui.PressButton("Next Page");
    h.Frame();
    h.Frame();
    EXPECT_EQ(ShownLines(), Numbered(24, 5));
    EXPECT_TRUE(gui.HasButton("Previous Page"));
    EXPECT_TRUE(gui.HasButton("Next Page"));
    EXPECT_EQ(window.scrollPosition, glm::vec2(0, 70));  // changing page keeps the offset
    gui.PressButton("Next Page");
    h.Frame();
    h.Frame();
    EXPECT_EQ(ShownLines(), Numbered(4, 0));
    EXPECT_FALSE(gui.HasButton("Next Page"));
    gui.PressButton("Previous Page");
    h.Frame();
    h.Frame();
    EXPECT_EQ(ShownLines(), Numbered(24, 5));

    // Exactly one page's worth offers no next page.
    window.dicLogs[LogInfoFilter::INFO].resize(20);
    // The field is set directly because the page reached above no longer exists once the list
    // holds 20 entries.
    window.indexPage = 0;
    h.Frame();
    EXPECT_FALSE(gui.HasButton("Next Page"));
}

TEST_F(Window, LongEntriesShowTheirEndAndFullModeAddsTheTrace) {
    Open();
    window.OnLogFilterChange(LogInfoFilter::ERROR);
    window.dicLogs[LogInfoFilter::ERROR].clear();
    std::string text;
    // The letters cycle, so a cut at a wrong position shows up as different text. The part kept
    // below begins at index 501, and 501 % 26 = 7 gives 'h'.
    for (int i = 0; i < 1500; ++i) text += char('a' + i % 26);
    // Written straight into the list instead of being logged, which lets the test choose the
    // trace.
    window.dicLogs[LogInfoFilter::ERROR].push_back({text, "at Frame()", engine::LogType::Error});
    window.dicLogs[LogInfoFilter::ERROR].push_back({"short", "", engine::LogType::Error});
    h.Frame();
    auto texts = Entries();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "short\n\n" + std::string(25, '-'));
    // The limit of 1000 counts the line break after the text: 1500 + 1 = 1501 characters, of which
    // the last 1000 are kept. That is 999 letters from index 501 and the break, followed by the
    // limit note.
    EXPECT_EQ(texts[2], text.substr(501) + "\n... (limit show)\n" + std::string(25, '-'));

    gui.PressButton("Show Logs Full  ");
    h.Frame();
    h.Frame();
    EXPECT_TRUE(window.isShowLogFull);
    EXPECT_TRUE(gui.HasButton("Show Logs Normal"));
    texts = Entries();
    EXPECT_EQ(texts[1], "short\n\n" + std::string(25, '-'));  // no trace, nothing added
    // In full mode the trace follows the limit note on the same line, after "<= ".
    EXPECT_EQ(texts[2], text.substr(501) + "\n... (limit show)<= at Frame()\n" + std::string(25, '-'));
    gui.PressButton("Show Logs Normal");
    h.Frame();
    EXPECT_FALSE(window.isShowLogFull);

    // A thousand characters with the line break is not too long.
    window.dicLogs[LogInfoFilter::ERROR] = {{std::string(999, 'x'), "", engine::LogType::Error}};
    h.Frame();
    EXPECT_EQ(Entries()[1], std::string(999, 'x') + "\n\n" + std::string(25, '-'));
}

TEST_F(Window, ChoosingAFilterResetsThePageAndScroll) {
    Open();
    // Thirty warnings make a second page, so page index 1 is a real position before the filter
    // changes.
    for (int i = 0; i < 30; ++i) engine::Log::Warning("w" + std::to_string(i));
    window.indexPage = 1;
    window.scrollPosition = {0, 40};
    // The button carries the current filter's name in capitals and opens the list of options; the
    // options themselves are written as "Verbose" or "Warning".
    gui.PressButton("VERBOSE");
    h.Frame();
    h.Frame();
    EXPECT_TRUE(window.isShowLogOption);
    EXPECT_TRUE(gui.HasLabel("Show Log option:"));
    EXPECT_FALSE(gui.HasButton("Clear Logs"));  // only the list is shown
    // The option list is inset by 80 at the sides and 100 above and below: 800 - 160 = 640 and 600
    // - 200 = 400.
    EXPECT_EQ(*Call(GuiCall::Kind::Box, "").rect, (Rect{80, 100, 640, 400}));

    gui.PressButton("Verbose");  // the filter already shown: nothing changes
    h.Frame();
    EXPECT_TRUE(window.isShowLogOption);
    EXPECT_EQ(window.indexPage, 1);

    // A different filter closes the list and starts again at the first page, scrolled to the top.
    // A kept index could point beyond the end of a shorter list.
    gui.PressButton("Warning");
    h.Frame();
    EXPECT_FALSE(window.isShowLogOption);
    EXPECT_EQ(window.logInfo, LogInfoFilter::WARNING);
    EXPECT_EQ(window.indexPage, 0);
    EXPECT_EQ(window.scrollPosition, glm::vec2(0, 0));
    h.Frame();
    EXPECT_TRUE(gui.HasButton("WARNING"));
}

TEST_F(Window, ClearLogsEmptiesEveryListAndKeepsThePage) {
    Open();
    engine::Log::Warning("w");
    engine::Log::Error("e");
    window.indexPage = 2;
    gui.PressButton("Clear Logs");
    h.Frame();
    for (auto& [filter, list] : window.dicLogs) EXPECT_TRUE(list.empty()) << LogInfoFilterName(filter);
    // The lists are emptied but their keys stay, so the map still has one list per filter.
    EXPECT_EQ(window.dicLogs.size(), size_t(kLogInfoFilterCount));
    EXPECT_EQ(window.indexPage, 2);
}

TEST_F(Window, EachListKeepsOnlyItsNewestEntries) {
    // A small limit keeps the test short. Of 53 entries the oldest three, 0 to 2, are dropped,
    // which leaves entry 3 at the front and entry 52 at the back.
    window.maxLogEntries = 50;
    window.dicLogs[LogInfoFilter::INFO].clear();
    for (int i = 0; i < 53; ++i) engine::Log::Info("entry " + std::to_string(i));
    // The limit applies per list: an error neither takes a place among the info entries nor is
    // pushed out by them.
    engine::Log::Error("kept apart");
    const auto& info = window.dicLogs[LogInfoFilter::INFO];
    ASSERT_EQ(info.size(), 50u);
    EXPECT_EQ(info.front().logString, "entry 3");
    EXPECT_EQ(info.back().logString, "entry 52");
    EXPECT_EQ(window.dicLogs[LogInfoFilter::ERROR].size(), 1u);
    // Read from a fresh object, because this window's own limit was changed above.
    EXPECT_EQ(GMCommandMobileConsole().maxLogEntries, 5000);
}

TEST_F(Window, ASecondWindowSharesTheProviderAndSurvivesSceneLoads) {
    GMCommand* first = GMCommandMobileConsole::cmdInstance.get();
    ASSERT_NE(first, nullptr);
    AddWindow("Second");
    h.Frame();
    // The provider is static and must be the same object after another window is added; replacing
    // it would leave the pointer taken above outdated.
    EXPECT_EQ(GMCommandMobileConsole::cmdInstance.get(), first);
    // With both windows present exactly two commands answer to "help", so adding a window must not
    // register the shared ones again.
    EXPECT_EQ(ConsoleCommands::GetCommand("help")->size(), 2u);
    // Belonging to the persistent scene is what carries the window's entity across scene loads.
    EXPECT_EQ(window.entity().scene(), &h.runtime.persistentScene());
}
