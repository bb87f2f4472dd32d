#pragma once
#include "engine/ui/GuiBackend.h"
#include <vector>

namespace render {

// The immediate-mode interface drawn with Dear ImGui, inside the frame the render system
// opens. Rects are in reference-screen pixels from the top-left, scaled to the window.
class ImGuiGuiBackend : public engine::GuiBackend {
public:
    void SetScale(float scale, float originX, float originY) {
        _scale = scale;
        _originX = originX;
        _originY = originY;
    }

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

private:
    void Place(const std::optional<engine::Rect>& rect);  // positions the next element
    void Next();                                             // keeps a horizontal group on one line
    void PushColor(const engine::GuiState& state);
    void PopColor();

    float _scale = 1, _originX = 0, _originY = 0;
    std::vector<bool> _horizontal;  // open groups
    std::vector<bool> _firstInGroup;
    int _widgets = 0;               // for unique ImGui ids
    bool _inWindow = false;
    bool _dragAll = false;
};

} // namespace render
