#pragma once
#include "engine/core/ContextValue.h"
#include "engine/ui/GuiBackend.h"
#include <functional>
#include <string>

namespace engine {

// The immediate-mode interface for windows drawn every frame (the developer console). Call it
// from Behaviour::OnGui; outside a drawing pass (no backend) every call does nothing and
// returns the value it was given. `color` and `enabled` apply to the elements drawn after they
// are set; a disabled button is never pressed and a disabled text keeps its value.
class Gui {
    // The drawing state of the current context.
    struct Values {
        Color color = Color::White();
        bool enabled = true;
        bool textAreaBackground = true;
        GuiBackend* backend = nullptr;
    };

public:
    static inline ContextValue<Values, Color, &Values::color> color;
    static inline ContextValue<Values, bool, &Values::enabled> enabled;
    // Whether text areas draw their background (the log view turns it off).
    static inline ContextValue<Values, bool, &Values::textAreaBackground> textAreaBackground;

    static Rect Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title);
    // The whole window, or `handle` of it, drags the window. Only inside Window contents.
    static void DragWindow();
    static void DragWindow(Rect handle);

    static void Box(Rect rect, const std::string& text = {});
    static void BeginArea(Rect rect);
    static void EndArea();
    static void Label(Rect rect, const std::string& text);
    static void Label(const std::string& text);
    static bool Button(Rect rect, const std::string& text);
    static bool Button(const std::string& text);
    static std::string TextArea(const std::string& text);
    static std::string TextArea(Rect rect, const std::string& text);
    static std::string TextField(const std::string& text);
    static std::string TextField(Rect rect, const std::string& text);
    static glm::vec2 BeginScrollView(glm::vec2 offset);
    static glm::vec2 BeginScrollView(Rect rect, glm::vec2 offset);
    static void EndScrollView();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void BeginVertical();
    static void EndVertical();
    static void FlexibleSpace();
    static void Space(float pixels);

    // The backend of the drawing pass under way; GuiSystem sets it around OnGui.
    static GuiBackend* backend() { return Context::Current().Get<Values>().backend; }
    static void SetBackend(GuiBackend* backend) { Context::Current().Get<Values>().backend = backend; }

private:
    static GuiState State() {
        const Values& v = Context::Current().Get<Values>();
        return {v.color, v.enabled, v.textAreaBackground};
    }
};

}  // namespace engine
