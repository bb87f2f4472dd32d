#pragma once
#include "engine/ui/Graphic.h"
#include <string>

namespace engine {

// A text label. With `shadow` set the renderer draws the text once more behind it, offset by
// `shadowOffset` pixels, in `shadowColor`.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    glm::vec2 shadowOffset{1, -1};

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
