/*
 * Forwards each immediate-mode call to the backend of the current drawing pass, along with the
 * color, enabled and background settings where the element needs them. Without a backend, calls
 * that return a value give back their input, or false for a button. Begin and End calls are passed
 * straight on, with no check here that they pair up.
 */
#include "engine/ui/Gui.h"

namespace engine {

Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title) {
    // Without a backend the contents function is not called either.
    if (!backend()) return rect;
    return backend()->Window(id, rect, title, contents, State());
}

void Gui::DragWindow() {
    // A handle of a million pixels each way from the window's corner covers any practical window.
    if (backend()) backend()->DragWindow({0, 0, 1e6f, 1e6f});
}

void Gui::DragWindow(Rect handle) {
    if (backend()) backend()->DragWindow(handle);
}

void Gui::Box(Rect rect, const std::string& text) {
    if (backend()) backend()->Box(rect, text, State());
}

void Gui::BeginArea(Rect rect) {
    if (backend()) backend()->BeginArea(rect);
}

void Gui::EndArea() {
    if (backend()) backend()->EndArea();
}

void Gui::Label(Rect rect, const std::string& text) {
    if (backend()) backend()->Label(rect, text, State());
}

void Gui::Label(const std::string& text) {
    if (backend()) backend()->Label(std::nullopt, text, State());
}

// The backend is asked before enabled is tested, so a disabled button is still drawn and only its
// press is dropped.
bool Gui::Button(Rect rect, const std::string& text) { return backend() && backend()->Button(rect, text, State()) && enabled; }

bool Gui::Button(const std::string& text) { return backend() && backend()->Button(std::nullopt, text, State()) && enabled; }

namespace {
// Shared by the text areas (multiline) and text fields (single line). The backend is called even
// when disabled, so the text is drawn, but the edited result is then thrown away.
std::string Edit(GuiBackend* backend, std::optional<Rect> rect, const std::string& text, bool multiline, const GuiState& state) {
    if (!backend) return text;
    std::string edited = backend->TextEdit(rect, text, multiline, state);
    return state.enabled ? edited : text;
}
}  // namespace

std::string Gui::TextArea(const std::string& text) { return Edit(backend(), std::nullopt, text, true, State()); }
std::string Gui::TextArea(Rect rect, const std::string& text) { return Edit(backend(), rect, text, true, State()); }
std::string Gui::TextField(const std::string& text) { return Edit(backend(), std::nullopt, text, false, State()); }
std::string Gui::TextField(Rect rect, const std::string& text) { return Edit(backend(), rect, text, false, State()); }

glm::vec2 Gui::BeginScrollView(glm::vec2 offset) {
    return backend() ? backend()->BeginScrollView(std::nullopt, offset, State()) : offset;
}

glm::vec2 Gui::BeginScrollView(Rect rect, glm::vec2 offset) {
    return backend() ? backend()->BeginScrollView(rect, offset, State()) : offset;
}

void Gui::EndScrollView() {
    if (backend()) backend()->EndScrollView();
}

void Gui::BeginHorizontal() {
    if (backend()) backend()->BeginGroup(true);
}

void Gui::EndHorizontal() {
    // Horizontal and vertical groups close through the same EndGroup, which is not told the
    // direction, so groups must be ended in the reverse order of their beginning.
    if (backend()) backend()->EndGroup();
}

void Gui::BeginVertical() {
    if (backend()) backend()->BeginGroup(false);
}

void Gui::EndVertical() {
    if (backend()) backend()->EndGroup();
}

void Gui::FlexibleSpace() {
    if (backend()) backend()->FlexibleSpace();
}

void Gui::Space(float pixels) {
    if (backend()) backend()->Space(pixels);
}

}  // namespace engine
