#pragma once
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The retained interface as the screen shows it: one order and one meaning of "visible" for
// the view that draws it and for the pointer that presses it.
class Canvas {
public:
    // The alpha a graphic must exceed to show: at or below it, it would leave at most one faint
    // step of 255 on the screen, and it is neither drawn nor takes a press.
    static constexpr float kLeastAlpha = 0.003f;

    // The graphics in canvas order: creation order, each drawn over the ones before it, so the
    // last one holding a point is the topmost there.
    static Runtime::View<Graphic> Graphics() { return ObjectsOfType<Graphic>(); }
    // Whether `g` shows: active, enabled, and drawn with an alpha (its colour's times
    // `groupAlpha`, its canvas groups', Graphic::GroupAlpha) above kLeastAlpha.
    static bool Visible(const Graphic& g, float groupAlpha);
    static bool Visible(const Graphic& g) { return Visible(g, g.GroupAlpha()); }
};

}  // namespace engine
