#include "engine/ui/Gui.h"

namespace engine {

Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title) {
    if (!_backend) return rect;
    return _backend->Window(id, rect, title, contents, State());
}

void Gui::DragWindow() {
    if (_backend) _backend->DragWindow({0, 0, 1e6f, 1e6f});
}

void Gui::DragWindow(Rect handle) {
    if (_backend) _backend->DragWindow(handle);
}

void Gui::Box(Rect rect, const std::string& text) {
    if (_backend) _backend->Box(rect, text, State());
}

void Gui::BeginArea(Rect rect) {
    if (_backend) _backend->BeginArea(rect);
}

void Gui::EndArea() {
    if (_backend) _backend->EndArea();
}

void Gui::Label(Rect rect, const std::string& text) {
    if (_backend) _backend->Label(rect, text, State());
}

void Gui::Label(const std::string& text) {
    if (_backend) _backend->Label(std::nullopt, text, State());
}

bool Gui::Button(Rect rect, const std::string& text) { return _backend && _backend->Button(rect, text, State()) && enabled; }

bool Gui::Button(const std::string& text) { return _backend && _backend->Button(std::nullopt, text, State()) && enabled; }

namespace {
std::string Edit(GuiBackend* backend, std::optional<Rect> rect, const std::string& text, bool multiline, const GuiState& state) {
    if (!backend) return text;
    std::string edited = backend->TextEdit(rect, text, multiline, state);
    return state.enabled ? edited : text;
}
}  // namespace

std::string Gui::TextArea(const std::string& text) { return Edit(_backend, std::nullopt, text, true, State()); }
std::string Gui::TextArea(Rect rect, const std::string& text) { return Edit(_backend, rect, text, true, State()); }
std::string Gui::TextField(const std::string& text) { return Edit(_backend, std::nullopt, text, false, State()); }
std::string Gui::TextField(Rect rect, const std::string& text) { return Edit(_backend, rect, text, false, State()); }

glm::vec2 Gui::BeginScrollView(glm::vec2 offset) {
    return _backend ? _backend->BeginScrollView(std::nullopt, offset, State()) : offset;
}

glm::vec2 Gui::BeginScrollView(Rect rect, glm::vec2 offset) {
    return _backend ? _backend->BeginScrollView(rect, offset, State()) : offset;
}

void Gui::EndScrollView() {
    if (_backend) _backend->EndScrollView();
}

void Gui::BeginHorizontal() {
    if (_backend) _backend->BeginGroup(true);
}

void Gui::EndHorizontal() {
    if (_backend) _backend->EndGroup();
}

void Gui::BeginVertical() {
    if (_backend) _backend->BeginGroup(false);
}

void Gui::EndVertical() {
    if (_backend) _backend->EndGroup();
}

void Gui::FlexibleSpace() {
    if (_backend) _backend->FlexibleSpace();
}

void Gui::Space(float pixels) {
    if (_backend) _backend->Space(pixels);
}

}  // namespace engine
