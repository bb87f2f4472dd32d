#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/GuiBackend.h"
#include <string>

namespace Kestrova::Utils {

// A small draggable window with the frames per second, averaged over `frequency` seconds and
// coloured green (30 and more), red (between) or yellow (10 and less).
class HUDFPS : public engine::Behaviour {
public:
    bool render = false;
    engine::Rect startRect{80, 40, 75, 50};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 1;

    float accum = 0;
    int frames = 0;
    engine::Color color = engine::Color::White();
    std::string sFPS;

    static constexpr int windowId = 0x46505321;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    engine::Routine FPS();
};

}  // namespace Kestrova::Utils
