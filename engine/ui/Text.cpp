/*
 * Lists a text's fields for a visitor, after those of its Graphic base.
 */
#include "engine/ui/Text.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f.Type("Text");
    f("text", text);
    f("fontSize", fontSize);
    f("shadow", shadow);
    f("shadowColor", shadowColor);
    f("shadowOffset", shadowOffset);
}

}  // namespace engine
