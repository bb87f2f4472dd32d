#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// A horizontal group of the immediate-mode interface for the lifetime of the object.
class HorizontalScope {
public:
    HorizontalScope() { engine::Gui::BeginHorizontal(); }
    ~HorizontalScope() { engine::Gui::EndHorizontal(); }
    HorizontalScope(const HorizontalScope&) = delete;
    HorizontalScope& operator=(const HorizontalScope&) = delete;
};

}  // namespace Quill::GMConsole
