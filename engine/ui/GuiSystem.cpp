/*
 * Runs one drawing pass: the backend is set before the behaviours' OnGui and cleared after
 * EndFrame, so later Gui calls find none.
 */
#include "engine/ui/GuiSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Gui.h"

namespace engine {

void GuiSystem::Draw() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return;
    Gui::color = Color::White();
    Gui::enabled = true;
    Gui::textAreaBackground = true;
    Gui::SetBackend(&_backend);
    _backend.BeginFrame();
    rt->ForEachActiveBehaviour([](Behaviour& b) { b.OnGui(); });
    _backend.EndFrame();
    Gui::SetBackend(nullptr);
}

}  // namespace engine
