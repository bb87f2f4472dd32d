#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// Sets the interface colour for the lifetime of the object, then restores the old one.
class ColorScope {
public:
    explicit ColorScope(engine::Color color) : _old(engine::Gui::color) { engine::Gui::color = color; }
    ~ColorScope() { engine::Gui::color = _old; }
    ColorScope(const ColorScope&) = delete;
    ColorScope& operator=(const ColorScope&) = delete;

private:
    engine::Color _old;
};

}  // namespace Quill::GMConsole
