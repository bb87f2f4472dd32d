/*
 * Passes the group's two settings to the field visitor by name.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& f) {
    f.Type("CanvasGroup");
    f("alpha", alpha);
    f("interactable", interactable);
}

}  // namespace engine
