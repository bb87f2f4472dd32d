/*
 * Keeps each GUI element drawn as a GuiCall and answers the interactive ones from queued test
 * input. BeginFrame empties the record and makes the queued input current, the drawing calls
 * append entries and use that input up, and EndFrame drops what is left. Input queued while a
 * frame is being drawn therefore waits for the next one. The record outlives EndFrame, so a test
 * reads it between frames.
 */
#include "engine/ui/RecordingGuiBackend.h"
#include <algorithm>

namespace engine {

// Returns the earliest match in drawing order. The pointer goes into the record itself, so it
// holds only until the next element is added or the next frame begins.
const GuiCall* RecordingGuiBackend::Find(GuiCall::Kind kind, const std::string& text) const {
    for (const GuiCall& c : _calls)
        if (c.kind == kind && c.text == text) return &c;
    return nullptr;
}

std::vector<std::string> RecordingGuiBackend::Texts(GuiCall::Kind kind) const {
    std::vector<std::string> out;
    for (const GuiCall& c : _calls)
        if (c.kind == kind) out.push_back(c.text);
    return out;
}

void RecordingGuiBackend::BeginFrame() {
    _calls.clear();
    _groupHorizontal.clear();
    _window = -1;
    _textIndex = _scrollIndex = 0;
    // The clear after each move matters: a moved-from container has no guaranteed content, and
    // leftovers would be played again a frame later.
    _pressesNow = std::move(_presses);
    _presses.clear();
    _typingNow = std::move(_typing);
    _typing.clear();
    _scrollsNow = std::move(_scrolls);
    _scrolls.clear();
    _dragsNow = std::move(_drags);
    _drags.clear();
}

void RecordingGuiBackend::EndFrame() {
    // Buttons erase the presses they take, so what remains here met no enabled button with its
    // caption.
    _missed += int(_pressesNow.size());
    _pressesNow.clear();
    _typingNow.clear();
    _scrollsNow.clear();
    _dragsNow.clear();
    ++_frames;
}

void RecordingGuiBackend::Add(GuiCall::Kind kind, std::string text, std::optional<Rect> rect, GuiState state) {
    GuiCall c{kind, std::move(text), rect, state, _window, {0, 0}};
    _calls.push_back(std::move(c));
}

Rect RecordingGuiBackend::Window(int id, Rect rect, const std::string& title, const std::function<void(int)>& contents,
                                 const GuiState& state) {
    Add(GuiCall::Kind::Window, title, rect, state);
    // Windows can nest, so the outer window's id and drag flag are kept on the stack and restored
    // after the contents have run.
    int outer = _window;
    bool outerDragged = _windowDragged;
    _window = id;
    _windowDragged = false;
    if (contents) contents(id);
    Add(GuiCall::Kind::EndWindow, title, rect, state);
    // The drag applies only if the contents called DragWindow. Both recorded entries keep the rect
    // from before the move; the caller gets the moved one: x 10 with a drag of 5 returns 15.
    if (_windowDragged)
        if (auto it = _dragsNow.find(id); it != _dragsNow.end()) {
            rect.x += it->second.x;
            rect.y += it->second.y;
            _dragsNow.erase(it);
        }
    _window = outer;
    _windowDragged = outerDragged;
    return rect;
}

void RecordingGuiBackend::DragWindow(Rect handle) {
    if (_window < 0) return;
    _windowDragged = true;
    Add(GuiCall::Kind::DragWindow, {}, handle);
}

void RecordingGuiBackend::Box(Rect rect, const std::string& text, const GuiState& state) {
    Add(GuiCall::Kind::Box, text, rect, state);
}

void RecordingGuiBackend::BeginArea(Rect rect) { Add(GuiCall::Kind::BeginArea, {}, rect); }
void RecordingGuiBackend::EndArea() { Add(GuiCall::Kind::EndArea); }

void RecordingGuiBackend::Label(std::optional<Rect> rect, const std::string& text, const GuiState& state) {
    Add(GuiCall::Kind::Label, text, rect, state);
}

bool RecordingGuiBackend::Button(std::optional<Rect> rect, const std::string& text, const GuiState& state) {
    Add(GuiCall::Kind::Button, text, rect, state);
    if (!state.enabled) return false;
    auto it = std::find(_pressesNow.begin(), _pressesNow.end(), text);
    if (it == _pressesNow.end()) return false;
    // One press serves one button: with "OK" queued once and two enabled "OK" buttons drawn, only
    // the first returns true.
    _pressesNow.erase(it);
    return true;
}

std::string RecordingGuiBackend::TextEdit(std::optional<Rect> rect, const std::string& text, bool multiline,
                                          const GuiState& state) {
    std::string result = text;
    if (auto it = _typingNow.find(_textIndex); it != _typingNow.end() && state.enabled) result = it->second;
    // Disabled fields ignore typed text but still take an index, so the numbering follows drawing
    // order alone.
    ++_textIndex;
    Add(multiline ? GuiCall::Kind::TextArea : GuiCall::Kind::TextField, result, rect, state);
    return result;
}

glm::vec2 RecordingGuiBackend::BeginScrollView(std::optional<Rect> rect, glm::vec2 offset, const GuiState& state) {
    if (auto it = _scrollsNow.find(_scrollIndex); it != _scrollsNow.end()) offset = it->second;
    ++_scrollIndex;
    Add(GuiCall::Kind::BeginScrollView, {}, rect, state);
    // Add records a zero offset, so the real one is filled in on the entry just pushed.
    _calls.back().offset = offset;
    return offset;
}

void RecordingGuiBackend::EndScrollView() { Add(GuiCall::Kind::EndScrollView); }

void RecordingGuiBackend::BeginGroup(bool horizontal) {
    _groupHorizontal.push_back(horizontal);
    Add(horizontal ? GuiCall::Kind::BeginHorizontal : GuiCall::Kind::BeginVertical);
}

void RecordingGuiBackend::EndGroup() {
    // The end call doesn't say which kind of group it closes, so the stack of open groups tells.
    // With none open, a vertical end is recorded.
    bool horizontal = !_groupHorizontal.empty() && _groupHorizontal.back();
    if (!_groupHorizontal.empty()) _groupHorizontal.pop_back();
    Add(horizontal ? GuiCall::Kind::EndHorizontal : GuiCall::Kind::EndVertical);
}

void RecordingGuiBackend::FlexibleSpace() { Add(GuiCall::Kind::FlexibleSpace); }

void RecordingGuiBackend::Space(float pixels) { Add(GuiCall::Kind::Space, {}, Rect{0, 0, pixels, pixels}); }

}  // namespace engine
