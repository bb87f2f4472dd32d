/*
 * Draws an immediate-mode interface by turning each call into Dear ImGui calls on the spot.
 * Elements go through Place, which either sets the cursor from a given rect or leaves the element
 * to the layout, where Next keeps a horizontal group on one line. Rects are multiplied by the
 * scale and, outside a window, shifted by the origin, so SetScale must come before the elements it
 * is meant to affect. Begin and end calls have to be paired and nested, as ImGui keeps them on
 * stacks.
 */
#include "render/ImGuiGuiBackend.h"
#include <imgui.h>
#include <imgui_stdlib.h>

namespace render {

// Opens a text colour and a disabled scope. PopColor closes them in reverse order, and a caller
// that skips it would leak both into later widgets.
void ImGuiGuiBackend::PushColor(const engine::GuiState& s) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(s.color.r, s.color.g, s.color.b, s.color.a));
    ImGui::BeginDisabled(!s.enabled);
}

void ImGuiGuiBackend::PopColor() {
    ImGui::EndDisabled();
    ImGui::PopStyleColor();
}

// In a row the first element starts the line and the later ones ask for SameLine, so A, B, C make
// none, one and one such call. In a vertical group, or in none, ImGui's own line break stands.
void ImGuiGuiBackend::Next() {
    if (_horizontal.empty() || !_horizontal.back()) return;
    if (!_firstInGroup.back()) ImGui::SameLine();
    _firstInGroup.back() = false;
}

void ImGuiGuiBackend::Place(const std::optional<engine::Rect>& rect) {
    ++_widgets;
    if (!rect) {
        Next();
        return;
    }
    // Inside a window the cursor counts from the window's corner, so the origin is left out. With
    // scale 2 and origin x 100, a rect at x = 50 lands at 100 within a window, or at 200 on the
    // screen.
    if (_inWindow) ImGui::SetCursorPos(ImVec2(rect->x * _scale, rect->y * _scale));
    else ImGui::SetCursorScreenPos(ImVec2(_originX + rect->x * _scale, _originY + rect->y * _scale));
}

engine::Rect ImGuiGuiBackend::Window(int id, engine::Rect rect, const std::string& title,
                                     const std::function<void(int)>& contents, const engine::GuiState& state) {
    // Position and size apply only when the window appears, so a user's drag or resize is not
    // undone on the next frame.
    ImGui::SetNextWindowPos(ImVec2(_originX + rect.x * _scale, _originY + rect.y * _scale), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(rect.width * _scale, rect.height * _scale), ImGuiCond_Appearing);
    // ImGui hides what follows ## but counts it in the window's identity, so two windows with the
    // same title stay apart by id.
    std::string name = title + "##gui" + std::to_string(id);
    _dragAll = false;
    // The rect is the whole window and elements are placed from its corner, as the
    // interface's own windows expect: no padding, and no title bar unless there is a title.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
    engine::Rect out = rect;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = ImGui::Begin(name.c_str(), nullptr, flags);
    // Begin has read the padding by now; popping it here keeps the zero padding from reaching
    // child windows opened by the contents.
    ImGui::PopStyleVar();
    if (open) {
        _inWindow = true;
        PushColor(state);
        contents(id);
        PopColor();
        _inWindow = false;
        ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
        // The inverse of the placing above, so the caller gets reference pixels back and sees
        // where the user moved the window.
        out = {(p.x - _originX) / _scale, (p.y - _originY) / _scale, s.x / _scale, s.y / _scale};
    }
    // ImGui wants End even when Begin returned false; the caller's rect is then returned
    // unchanged.
    ImGui::End();
    return out;
}

// ImGui windows drag by their title bar already.
void ImGuiGuiBackend::DragWindow(engine::Rect) {}

// Paints straight into a draw list, so it neither moves the layout cursor nor counts as an element
// of a row.
void ImGuiGuiBackend::Box(engine::Rect rect, const std::string& text, const engine::GuiState& state) {
    ImDrawList* list = _inWindow ? ImGui::GetWindowDrawList() : ImGui::GetForegroundDrawList();
    ImVec2 base = _inWindow ? ImGui::GetWindowPos() : ImVec2(_originX, _originY);
    ImVec2 a(base.x + rect.x * _scale, base.y + rect.y * _scale), b(a.x + rect.width * _scale, a.y + rect.height * _scale);
    list->AddRectFilled(a, b, IM_COL32(20, 24, 32, 200), 4);
    if (!text.empty()) list->AddText(ImVec2(a.x + 4, a.y + 4), IM_COL32(255, 255, 255, 255), text.c_str());
}

void ImGuiGuiBackend::BeginArea(engine::Rect rect) {
    Place(rect);
    ImGui::BeginGroup();
}

void ImGuiGuiBackend::EndArea() { ImGui::EndGroup(); }

void ImGuiGuiBackend::Label(std::optional<engine::Rect> rect, const std::string& text, const engine::GuiState& state) {
    Place(rect);
    PushColor(state);
    ImGui::TextUnformatted(text.c_str());
    PopColor();
}

bool ImGuiGuiBackend::Button(std::optional<engine::Rect> rect, const std::string& text, const engine::GuiState& state) {
    Place(rect);
    PushColor(state);
    ImGui::PushID(_widgets);
    ImVec2 size = rect ? ImVec2(rect->width * _scale, rect->height * _scale) : ImVec2(0, 0);
    bool pressed = ImGui::Button(text.c_str(), size) && state.enabled;
    ImGui::PopID();
    PopColor();
    return pressed;
}

std::string ImGuiGuiBackend::TextEdit(std::optional<engine::Rect> rect, const std::string& text, bool multiline,
                                      const engine::GuiState& state) {
    Place(rect);
    std::string value = text;
    PushColor(state);
    ImGui::PushID(_widgets);
    if (multiline) {
        ImVec2 size = rect ? ImVec2(rect->width * _scale, rect->height * _scale) : ImVec2(-1, 120);
        ImGui::InputTextMultiline("##text", &value, size, state.enabled ? 0 : ImGuiInputTextFlags_ReadOnly);
    } else {
        if (rect) ImGui::SetNextItemWidth(rect->width * _scale);
        ImGui::InputText("##text", &value, state.enabled ? 0 : ImGuiInputTextFlags_ReadOnly);
    }
    ImGui::PopID();
    PopColor();
    return state.enabled ? value : text;
}

glm::vec2 ImGuiGuiBackend::BeginScrollView(std::optional<engine::Rect> rect, glm::vec2 offset, const engine::GuiState&) {
    Place(rect);
    ImVec2 size = rect ? ImVec2(rect->width * _scale, rect->height * _scale) : ImVec2(0, 200);
    ImGui::PushID(_widgets);
    ImGui::BeginChild("##scroll", size, true);
    // The caller asks for a place further on (a log keeping to its end); ImGui clamps it.
    float now = ImGui::GetScrollY() / _scale;
    // The 1 pixel margin ignores rounding, and a smaller offset never scrolls back. If the caller
    // asks for 300 while the view is at 120, this call still returns 120.
    if (offset.y > now + 1) ImGui::SetScrollY(offset.y * _scale);
    return glm::vec2(offset.x, now);
}

void ImGuiGuiBackend::EndScrollView() {
    ImGui::EndChild();
    ImGui::PopID();
}

void ImGuiGuiBackend::BeginGroup(bool horizontal) {
    // Runs before the push, so the new group takes its place in the parent's row rather than in
    // its own.
    Next();
    _horizontal.push_back(horizontal);
    _firstInGroup.push_back(true);
    ImGui::BeginGroup();
}

void ImGuiGuiBackend::EndGroup() {
    ImGui::EndGroup();
    if (!_horizontal.empty()) {
        _horizontal.pop_back();
        _firstInGroup.pop_back();
    }
}

void ImGuiGuiBackend::FlexibleSpace() {}

void ImGuiGuiBackend::Space(float pixels) {
    if (!_horizontal.empty() && _horizontal.back()) {
        Next();
        // In a row the gap is a width on the same line; otherwise it is a height.
        ImGui::Dummy(ImVec2(pixels * _scale, 0));
    } else {
        ImGui::Dummy(ImVec2(0, pixels * _scale));
    }
}

} // namespace render
