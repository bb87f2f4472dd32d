#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// A vertical group of the immediate-mode interface for the lifetime of the object.
class VerticalScope {
public:
    VerticalScope() { engine::Gui::BeginVertical(); }
    ~VerticalScope() { engine::Gui::EndVertical(); }
    VerticalScope(const VerticalScope&) = delete;
    VerticalScope& operator=(const VerticalScope&) = delete;
};

}  // namespace Quill::GMConsole
