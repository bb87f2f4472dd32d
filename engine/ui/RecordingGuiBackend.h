#pragma once
#include "engine/ui/GuiBackend.h"
#include <map>
#include <string>
#include <vector>

namespace engine {

// One element of a recorded frame.
struct GuiCall {
    enum class Kind {
        Window,
        EndWindow,
        DragWindow,
        Box,
        BeginArea,
        EndArea,
        Label,
        Button,
        TextField,
        TextArea,
        BeginScrollView,
        EndScrollView,
        BeginHorizontal,
        EndHorizontal,
        BeginVertical,
        EndVertical,
        FlexibleSpace,
        Space
    };
    Kind kind;
    std::string text;  // title, caption or edited text
    std::optional<Rect> rect;
    GuiState state;
    int windowId = -1;    // the window it was drawn in; -1 outside windows
    glm::vec2 offset{0};  // scroll offset for scroll views
};

// Records the elements of the last drawn frame, and plays a user for tests: presses a button by
// its caption, types into a text, scrolls or drags a window, each in the next frame drawn.
class RecordingGuiBackend : public GuiBackend {
public:
    // ---- what the last frame drew
    const std::vector<GuiCall>& calls() const { return _calls; }
    int framesDrawn() const { return _frames; }
    const GuiCall* Find(GuiCall::Kind kind, const std::string& text) const;
    bool HasLabel(const std::string& text) const { return Find(GuiCall::Kind::Label, text) != nullptr; }
    bool HasButton(const std::string& text) const { return Find(GuiCall::Kind::Button, text) != nullptr; }
    std::vector<std::string> Texts(GuiCall::Kind kind) const;

    // ---- input for the next frame
    // The first enabled button with this caption reports a press. A press that meets no such
    // button is dropped after that frame and counted in missedPresses().
    void PressButton(const std::string& text) { _presses.push_back(text); }
    int missedPresses() const { return _missed; }
    // The `index`-th text field or area of the frame (in drawing order) returns `text`.
    void TypeText(const std::string& text, int index = 0) { _typing[index] = text; }
    // The `index`-th scroll view returns `offset`.
    void Scroll(glm::vec2 offset, int index = 0) { _scrolls[index] = offset; }
    // Window `id`, if it has a drag handle, moves by `delta`.
    void Drag(int id, glm::vec2 delta) { _drags[id] = delta; }

    // ---- GuiBackend
    void BeginFrame() override;
    void EndFrame() override;
    Rect Window(int id, Rect rect, const std::string& title, const std::function<void(int)>& contents,
                const GuiState& state) override;
    void DragWindow(Rect handle) override;
    void Box(Rect rect, const std::string& text, const GuiState& state) override;
    void BeginArea(Rect rect) override;
    void EndArea() override;
    void Label(std::optional<Rect> rect, const std::string& text, const GuiState& state) override;
    bool Button(std::optional<Rect> rect, const std::string& text, const GuiState& state) override;
    std::string TextEdit(std::optional<Rect> rect, const std::string& text, bool multiline, const GuiState& state) override;
    glm::vec2 BeginScrollView(std::optional<Rect> rect, glm::vec2 offset, const GuiState& state) override;
    void EndScrollView() override;
    void BeginGroup(bool horizontal) override;
    void EndGroup() override;
    void FlexibleSpace() override;
    void Space(float pixels) override;

private:
    void Add(GuiCall::Kind kind, std::string text = {}, std::optional<Rect> rect = {}, GuiState state = {});

    std::vector<GuiCall> _calls;
    std::vector<bool> _groupHorizontal;
    int _frames = 0;
    int _window = -1;
    bool _windowDragged = false;
    // Input of the coming frame, moved to the "now" copies when it begins.
    std::vector<std::string> _presses, _pressesNow;
    std::map<int, std::string> _typing, _typingNow;
    std::map<int, glm::vec2> _scrolls, _scrollsNow;
    std::map<int, glm::vec2> _drags, _dragsNow;
    int _textIndex = 0, _scrollIndex = 0;
    int _missed = 0;
};

}  // namespace engine
