#pragma once
#include "engine/ui/Gui.h"

namespace Quill::GMConsole {

// What is drawn during the object's lifetime sits between two flexible spaces of a horizontal
// group, so it is centred.
class CenteredScope {
public:
    CenteredScope() {
        engine::Gui::BeginHorizontal();
        engine::Gui::FlexibleSpace();
    }
    ~CenteredScope() {
        engine::Gui::FlexibleSpace();
        engine::Gui::EndHorizontal();
    }
    CenteredScope(const CenteredScope&) = delete;
    CenteredScope& operator=(const CenteredScope&) = delete;
};

}  // namespace Quill::GMConsole
