#include "render/ImGuiGuiBackend.h"
#include "engine/platform/Application.h"
#include <algorithm>
#include <cmath>
#include <imgui_stdlib.h>

namespace render {
namespace {

// The panels of the interface's windows: opaque, so the game beneath never shows through a text,
// and dark enough that white, green and yellow texts read on them as they are.
const ImVec4 kWindowBg(0.07f, 0.08f, 0.10f, 1);
const ImVec4 kTitleBg(0.13f, 0.16f, 0.22f, 1);
// A box lightens what lies under it a little, so one drawn again over a scroll view (as the
// console frames its log) leaves the view and its scroll bar showing; texts are made readable on
// the brightest that gets, the window with two boxes over it.
const ImVec4 kBoxVeil(1, 1, 1, 0.035f);
const ImVec4 kBox(0.14f, 0.15f, 0.17f, 1);
const ImVec4 kButton(0.16f, 0.19f, 0.25f, 1), kButtonHovered(0.20f, 0.24f, 0.32f, 1), kButtonActive(0.24f, 0.29f, 0.38f, 1);
const ImVec4 kFrame(0.12f, 0.14f, 0.18f, 1), kFrameActive(0.15f, 0.18f, 0.23f, 1);
const ImVec4 kBorder(0.42f, 0.47f, 0.56f, 1);
const ImVec4 kNone(0, 0, 0, 0);

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(ImVec4 c) { return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z); }

}  // namespace

float ImGuiGuiBackend::ContrastRatio(ImVec4 a, ImVec4 b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ImVec4 ImGuiGuiBackend::Readable(engine::Color tint, ImVec4 background) {
    ImVec4 c(tint.r, tint.g, tint.b, tint.a);
    for (int step = 1; step <= 20 && ContrastRatio(c, background) < 4.5f; ++step) {
        float t = float(step) / 20;
        c = ImVec4(tint.r + (1 - tint.r) * t, tint.g + (1 - tint.g) * t, tint.b + (1 - tint.b) * t, tint.a);
    }
    return c;
}

void ImGuiGuiBackend::PushColor(const engine::GuiState& s, ImVec4 background) {
    ImGui::PushStyleColor(ImGuiCol_Text, Readable(s.color, background));
    ImGui::BeginDisabled(!s.enabled);
}

void ImGuiGuiBackend::PopColor() {
    ImGui::EndDisabled();
    ImGui::PopStyleColor();
}

int ImGuiGuiBackend::Occurrence(const std::string& key) { return _occurrences[key]++; }

void ImGuiGuiBackend::Remember(const std::string& text) {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    _itemsDrawn.push_back({text, {a.x, a.y, b.x - a.x, b.y - a.y}});
}

void ImGuiGuiBackend::BeginFrame() {
    _occurrences.clear();
    _windowsDrawn.clear();
    _itemsDrawn.clear();
}

void ImGuiGuiBackend::EndFrame() {
    _windowsShown.swap(_windowsDrawn);
    _itemsShown.swap(_itemsDrawn);
}

bool ImGuiGuiBackend::Covers(float x, float y) const {
    return std::any_of(_windowsShown.begin(), _windowsShown.end(), [&](const engine::Rect& r) { return r.Contains({x, y}); });
}

bool ImGuiGuiBackend::Claim(glm::vec2 at) {
    // From the reference screen (y up) to the window's pixels, where the windows were drawn.
    float x = _originX + at.x * _scale, y = _originY + (float(engine::Screen::height()) - at.y) * _scale;
    _pressed = ImGui::GetCurrentContext() && Covers(x, y);
    return _pressed;
}

std::optional<engine::Rect> ImGuiGuiBackend::WhereIs(const std::string& text) const {
    for (const auto& [shown, rect] : _itemsShown)
        if (shown == text) return rect;
    return std::nullopt;
}

// In a row the first element starts the line and the later ones ask for SameLine, so A, B, C make
// none, one and one such call. In a vertical group, or in none, ImGui's own line break stands.
void ImGuiGuiBackend::Next() {
    if (_horizontal.empty() || !_horizontal.back()) return;
    if (!_firstInGroup.back()) ImGui::SameLine();
    _firstInGroup.back() = false;
}

void ImGuiGuiBackend::Place(const std::optional<engine::Rect>& rect) {
    if (!rect) {
        Next();
        return;
    }
    if (_inWindow) ImGui::SetCursorPos(ImVec2(rect->x * _scale, rect->y * _scale));
    else ImGui::SetCursorScreenPos(ImVec2(_originX + rect->x * _scale, _originY + rect->y * _scale));
}

engine::Rect ImGuiGuiBackend::Window(int id, engine::Rect rect, const std::string& title,
                                     const std::function<void(int)>& contents, const engine::GuiState& state) {
    // The caller keeps the window's place, as it keeps every other value of the interface.
    ImGui::SetNextWindowPos(ImVec2(_originX + rect.x * _scale, _originY + rect.y * _scale), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width * _scale, rect.height * _scale), ImGuiCond_Always);
    std::string name = title + "##gui" + std::to_string(id);
    // The rect is the whole window and elements are placed from its corner, as the
    // interface's own windows expect: no padding, and no title bar unless there is a title.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;
    if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
    const std::pair<ImGuiCol, ImVec4> palette[] = {
        {ImGuiCol_WindowBg, kWindowBg},
        {ImGuiCol_TitleBg, kTitleBg},
        {ImGuiCol_TitleBgActive, kTitleBg},
        {ImGuiCol_Button, kButton},
        {ImGuiCol_ButtonHovered, kButtonHovered},
        {ImGuiCol_ButtonActive, kButtonActive},
        {ImGuiCol_FrameBg, kFrame},
        {ImGuiCol_FrameBgHovered, kFrameActive},
        {ImGuiCol_FrameBgActive, kFrameActive},
        {ImGuiCol_Border, kBorder},
    };
    for (const auto& [slot, colour] : palette) ImGui::PushStyleColor(slot, colour);
    engine::Rect out = rect;
    _drag = glm::vec2(0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::PopStyleVar();
    // Buttons framed, so they stand out from the panel they lie on.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    if (open) {
        ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
        _windowsDrawn.push_back({p.x, p.y, s.x, s.y});
        _inWindow = true;
        PushColor(state, kBox);
        contents(id);
        PopColor();
        _inWindow = false;
        out.x += _drag.x / _scale;
        out.y += _drag.y / _scale;
    }
    ImGui::PopStyleVar();
    ImGui::End();
    ImGui::PopStyleColor(int(std::size(palette)));
    return out;
}

// An invisible button over the handle: the elements drawn before it keep their presses, and a
// press anywhere else on the handle moves the window by as much as the pointer moves.
void ImGuiGuiBackend::DragWindow(engine::Rect handle) {
    if (!_inWindow) return;
    ImVec2 size = ImGui::GetWindowSize();
    float x = std::max(handle.x, 0.0f) * _scale, y = std::max(handle.y, 0.0f) * _scale;
    float w = std::min(handle.width * _scale, size.x - x), h = std::min(handle.height * _scale, size.y - y);
    if (w <= 0 || h <= 0) return;
    ImVec2 cursor = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(x, y));
    ImGui::PushID(Occurrence("drag"));
    ImGui::InvisibleButton("##drag", ImVec2(w, h));
    ImGui::PopID();
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
        ImVec2 d = ImGui::GetIO().MouseDelta;
        _drag += glm::vec2(d.x, d.y);
    }
    ImGui::SetCursorPos(cursor);
}

void ImGuiGuiBackend::Box(engine::Rect rect, const std::string& text, const engine::GuiState&) {
    ImDrawList* list = _inWindow ? ImGui::GetWindowDrawList() : ImGui::GetForegroundDrawList();
    ImVec2 base = _inWindow ? ImGui::GetWindowPos() : ImVec2(_originX, _originY);
    ImVec2 a(base.x + rect.x * _scale, base.y + rect.y * _scale), b(a.x + rect.width * _scale, a.y + rect.height * _scale);
    list->AddRectFilled(a, b, ImGui::GetColorU32(kBoxVeil), 4);
    list->AddRect(a, b, ImGui::GetColorU32(ImVec4(kBorder.x, kBorder.y, kBorder.z, 0.5f)), 4);
    if (!text.empty()) list->AddText(ImVec2(a.x + 4, a.y + 4), IM_COL32(255, 255, 255, 255), text.c_str());
}

void ImGuiGuiBackend::BeginArea(engine::Rect rect) {
    Place(rect);
    ImVec2 corner = ImGui::GetCursorScreenPos();
    engine::Rect area{corner.x, corner.y, rect.width * _scale, rect.height * _scale};
    _areas.push_back(area);
    // What does not fit in an area is cut at its edges.
    ImGui::PushClipRect(corner, ImVec2(area.x + area.width, area.y + area.height), true);
    ImGui::BeginGroup();
}

void ImGuiGuiBackend::EndArea() {
    ImGui::EndGroup();
    if (_areas.empty() || _areas.back().width < 0) return;
    ImGui::PopClipRect();
    _areas.pop_back();
}

ImVec2 ImGuiGuiBackend::RestOfArea(float minimum) const {
    if (_areas.empty() || _areas.back().width < 0) return ImVec2(-1, -1);
    const engine::Rect& area = _areas.back();
    ImVec2 at = ImGui::GetCursorScreenPos();
    return ImVec2(std::max(area.x + area.width - at.x, minimum), std::max(area.y + area.height - at.y, minimum));
}

void ImGuiGuiBackend::Label(std::optional<engine::Rect> rect, const std::string& text, const engine::GuiState& state) {
    Place(rect);
    PushColor(state, kBox);
    ImGui::TextUnformatted(text.c_str());
    Remember(text);
    PopColor();
}

bool ImGuiGuiBackend::Button(std::optional<engine::Rect> rect, const std::string& text, const engine::GuiState& state) {
    Place(rect);
    // Readable however the button looks under the finger.
    PushColor(state, kButtonActive);
    ImGui::PushID(Occurrence("button " + text));
    ImVec2 size = rect ? ImVec2(rect->width * _scale, rect->height * _scale) : ImVec2(0, 0);
    bool pressed = ImGui::Button(text.c_str(), size) && state.enabled;
    Remember(text);
    ImGui::PopID();
    PopColor();
    return pressed;
}

std::string ImGuiGuiBackend::TextEdit(std::optional<engine::Rect> rect, const std::string& text, bool multiline,
                                      const engine::GuiState& state) {
    Place(rect);
    std::string value = text;
    int frames = 0;
    if (!state.textAreaBackground)
        for (ImGuiCol slot : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive, ImGuiCol_Border}) {
            ImGui::PushStyleColor(slot, kNone);
            ++frames;
        }
    PushColor(state, state.textAreaBackground ? kFrameActive : kBox);
    ImGui::PushID(Occurrence("text"));
    if (multiline) {
        // Without a rect a text area is as tall as its text, as the log view's entries are.
        float height = ImGui::CalcTextSize(text.c_str()).y + ImGui::GetStyle().FramePadding.y * 2 + 2;
        ImVec2 size = rect ? ImVec2(rect->width * _scale, rect->height * _scale) : ImVec2(RestOfArea(1).x, height);
        ImGui::InputTextMultiline("##text", &value, size, state.enabled ? 0 : ImGuiInputTextFlags_ReadOnly);
    } else {
        ImGui::SetNextItemWidth(rect ? rect->width * _scale : RestOfArea(1).x);
        ImGui::InputText("##text", &value, state.enabled ? 0 : ImGuiInputTextFlags_ReadOnly);
    }
    Remember(text);
    ImGui::PopID();
    PopColor();
    ImGui::PopStyleColor(frames);
    return state.enabled ? value : text;
}

glm::vec2 ImGuiGuiBackend::BeginScrollView(std::optional<engine::Rect> rect, glm::vec2 offset, const engine::GuiState&) {
    Place(rect);
    // Without a rect a scroll view fills the rest of its area.
    ImVec2 size = rect ? ImVec2(rect->width * _scale, rect->height * _scale) : RestOfArea(1);
    if (!rect && _areas.empty()) size = ImVec2(0, 0);
    int id = Occurrence("scroll");
    ImGui::PushID(id);
    ImGui::BeginChild("##scroll", size, true);
    // The view scrolls itself (wheel, scroll bar) and hands its offset back; an offset the
    // caller changed since (back to the top, say, or on to the end) is where it goes next.
    glm::vec2 now(ImGui::GetScrollX() / _scale, ImGui::GetScrollY() / _scale);
    auto given = _scrollGiven.find(id);
    if (given == _scrollGiven.end() ? offset != glm::vec2(0) : offset != given->second) {
        ImGui::SetScrollX(offset.x * _scale);
        ImGui::SetScrollY(offset.y * _scale);
        now = offset;
    }
    _scrollGiven[id] = now;
    _areas.push_back({0, 0, -1, -1});  // inside, elements fill the view's own width
    return now;
}

void ImGuiGuiBackend::EndScrollView() {
    if (!_areas.empty() && _areas.back().width < 0) _areas.pop_back();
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

}  // namespace render
