#pragma once
#include "engine/input/Input.h"
#include "render/CanvasDrawer.h"
#include <glm/glm.hpp>

struct ImDrawList;

namespace render {

// On a desktop no ad network draws anything, so the window stands in for it: while the
// mediation SDK (or the house-ads plugin) has an ad on screen, a full-screen card over
// everything says which kind of ad it is, with a close button. The pointer belongs to the card
// then: a press that ends on the close button closes the ad through its SDK, which runs the
// game's closed and rewarded callbacks as its script says; one that ends elsewhere on the card
// is a click on the ad; the game and the interface underneath see neither.
class AdPlaceholder {
public:
    enum class Kind { None, Interstitial, RewardedVideo, HouseInterstitial, HouseRewardedVideo };
    enum class Part { Backdrop, Card, Close };
    struct Rect {
        glm::vec2 centre{0}, size{0};
        bool Contains(glm::vec2 p) const { return glm::all(glm::lessThanEqual(glm::abs(p - centre), size * 0.5f)); }
    };

    // The ad on screen now; the mediation SDK's first, as only one ad shows at a time.
    static Kind Shown();
    // What a caption names the kind by.
    static const char* Title(Kind kind);
    // The layout in the reference screen (y up).
    static Rect card() { return {{270, 480}, {460, 640}}; }
    static Rect closeButton() { return {{456, 766}, {64, 64}}; }
    static Part PartAt(glm::vec2 screen);

    // The pointer as the game gets it: unchanged while no ad is up (and no press that began on
    // the card is still held), otherwise released, the press going to the card.
    engine::PointerState Filter(const engine::PointerState& pointer);
    // Whether presses belong to the card now, so the window keeps them from its ImGui windows.
    bool takesPresses() const { return _captured || Shown() != Kind::None; }

    void Draw(ImDrawList& list, const Viewport& viewport) const;

private:
    bool _wasHeld = false;
    bool _captured = false;  // the current press started while an ad was up
    Part _pressedOn = Part::Backdrop;
};

}  // namespace render
