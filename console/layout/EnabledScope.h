#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// Sets the interface's enabled state for the lifetime of the object, then restores the old one.
class EnabledScope {
public:
    explicit EnabledScope(bool enabled) : _old(engine::Gui::enabled) { engine::Gui::enabled = enabled; }
    ~EnabledScope() { engine::Gui::enabled = _old; }
    EnabledScope(const EnabledScope&) = delete;
    EnabledScope& operator=(const EnabledScope&) = delete;

private:
    bool _old;
};

}  // namespace Quill::GMConsole
