#pragma once
#include "engine/core/Color.h"
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {

// A rectangle of the immediate-mode interface: pixels from the top-left corner of the screen
// (or of the enclosing window or area), y down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// The interface settings in force when an element is drawn.
struct GuiState {
    Color color = Color::White();
    bool enabled = true;
    bool textAreaBackground = true;
};

// Draws the immediate-mode interface and answers its input: the window's drawing in render/,
// a recorder in tests. An element without a rect is laid out by the current group.
class GuiBackend {
public:
    virtual ~GuiBackend() = default;
    virtual void BeginFrame() {}
    virtual void EndFrame() {}

    // Draws the window, calls `contents(id)` inside it and returns its rect after any drag.
    virtual Rect Window(int id, Rect rect, const std::string& title, const std::function<void(int)>& contents,
                        const GuiState& state) = 0;
    // Inside a window: dragging within `handle` (window coordinates) moves the window.
    virtual void DragWindow(Rect handle) = 0;
    virtual void Box(Rect rect, const std::string& text, const GuiState& state) = 0;
    virtual void BeginArea(Rect rect) = 0;
    virtual void EndArea() = 0;
    virtual void Label(std::optional<Rect> rect, const std::string& text, const GuiState& state) = 0;
    // True when the button was pressed in this frame.
    virtual bool Button(std::optional<Rect> rect, const std::string& text, const GuiState& state) = 0;
    // Returns the text after this frame's editing.
    virtual std::string TextEdit(std::optional<Rect> rect, const std::string& text, bool multiline, const GuiState& state) = 0;
    // Returns the scroll offset after this frame's scrolling.
    virtual glm::vec2 BeginScrollView(std::optional<Rect> rect, glm::vec2 offset, const GuiState& state) = 0;
    virtual void EndScrollView() = 0;
    virtual void BeginGroup(bool horizontal) = 0;
    virtual void EndGroup() = 0;
    virtual void FlexibleSpace() = 0;
    virtual void Space(float pixels) = 0;
};

}  // namespace engine
