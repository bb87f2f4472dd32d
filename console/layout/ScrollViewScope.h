#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// A scroll view for the lifetime of the object; the offset after this frame's scrolling is
// written back to the caller's vector at once.
class ScrollViewScope {
public:
    explicit ScrollViewScope(glm::vec2& offset) { offset = engine::Gui::BeginScrollView(offset); }
    ScrollViewScope(engine::Rect rect, glm::vec2& offset) { offset = engine::Gui::BeginScrollView(rect, offset); }
    ~ScrollViewScope() { engine::Gui::EndScrollView(); }
    ScrollViewScope(const ScrollViewScope&) = delete;
    ScrollViewScope& operator=(const ScrollViewScope&) = delete;
};

}  // namespace Quill::GMConsole
