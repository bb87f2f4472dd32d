#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// An area of the immediate-mode interface for the lifetime of the object.
class AreaScope {
public:
    explicit AreaScope(engine::Rect rect) { engine::Gui::BeginArea(rect); }
    ~AreaScope() { engine::Gui::EndArea(); }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;
};

}  // namespace Quill::GMConsole
