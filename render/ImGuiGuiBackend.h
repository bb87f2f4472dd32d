#pragma once
#include "engine/input/InputCover.h"
#include "engine/ui/GuiBackend.h"
#include <imgui.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace render {

// The immediate-mode interface drawn with Dear ImGui, inside the frame the render system
// opens. Rects are in reference-screen pixels from the top-left, scaled to the window. A window
// stands where its caller puts it (and moves only by its drag handle); its elements keep their
// identity from frame to frame by their kind, text and order, so a press that spans frames
// finds its button again. Texts are drawn on opaque dark panels and brightened where their tint
// would not stand out from them. Its windows are a cover of the window's pointer: a press that
// begins on one is ImGui's, and the game beneath never sees it.
class ImGuiGuiBackend : public engine::GuiBackend, public engine::InputCover {
public:
    void SetScale(float scale, float originX, float originY) {
        _scale = scale;
        _originX = originX;
        _originY = originY;
    }

    // Whether a point of the window (its pixels, y down) lies on a window the last frame drew:
    // a press there belongs to that window, not to the game beneath.
    bool Covers(float x, float y) const;
    bool Claim(glm::vec2 at) override;
    void Release(glm::vec2) override { _pressed = false; }
    // Whether a press of its windows is under way, for the pointer ImGui is handed.
    bool pressed() const { return _pressed; }
    // Where the last frame drew the button, label or text area with this text (the first one),
    // in the window's pixels; none when it drew none.
    std::optional<engine::Rect> WhereIs(const std::string& text) const;

    void BeginFrame() override;
    void EndFrame() override;
    engine::Rect Window(int id, engine::Rect rect, const std::string& title, const std::function<void(int)>& contents,
                        const engine::GuiState& state) override;
    void DragWindow(engine::Rect handle) override;
    void Box(engine::Rect rect, const std::string& text, const engine::GuiState& state) override;
    void BeginArea(engine::Rect rect) override;
    void EndArea() override;
    void Label(std::optional<engine::Rect> rect, const std::string& text, const engine::GuiState& state) override;
    bool Button(std::optional<engine::Rect> rect, const std::string& text, const engine::GuiState& state) override;
    std::string TextEdit(std::optional<engine::Rect> rect, const std::string& text, bool multiline,
                         const engine::GuiState& state) override;
    glm::vec2 BeginScrollView(std::optional<engine::Rect> rect, glm::vec2 offset, const engine::GuiState& state) override;
    void EndScrollView() override;
    void BeginGroup(bool horizontal) override;
    void EndGroup() override;
    void FlexibleSpace() override;
    void Space(float pixels) override;

    // A tint as text on `background`, brightened toward white until it stands out from it by
    // at least 4.5 to 1 in relative luminance.
    static ImVec4 Readable(engine::Color tint, ImVec4 background);
    static float ContrastRatio(ImVec4 a, ImVec4 b);

private:
    void Place(const std::optional<engine::Rect>& rect);  // positions the next element
    void Next();                                          // keeps a horizontal group on one line
    void PushColor(const engine::GuiState& state, ImVec4 background);
    void PopColor();
    int Occurrence(const std::string& key);  // how many elements with this key came before in the frame
    void Remember(const std::string& text);  // the last item's place, for WhereIs
    // The room left in the innermost area from the cursor on, at least `minimum` each way;
    // (-1, -1), the rest of the window or scroll view, outside any area or inside a scroll view.
    ImVec2 RestOfArea(float minimum) const;

    float _scale = 1, _originX = 0, _originY = 0;
    std::vector<bool> _horizontal;  // open groups
    std::vector<bool> _firstInGroup;
    std::vector<engine::Rect> _areas;  // open areas, in the window's pixels; a negative width for a scroll view
    std::map<std::string, int> _occurrences;
    std::map<int, glm::vec2> _scrollGiven;  // each scroll view's offset as last returned
    bool _inWindow = false;
    bool _pressed = false;
    glm::vec2 _drag{0};  // this frame's drag of the window being drawn, in window pixels
    std::vector<engine::Rect> _windowsDrawn, _windowsShown;
    std::vector<std::pair<std::string, engine::Rect>> _itemsDrawn, _itemsShown;
};

}  // namespace render
