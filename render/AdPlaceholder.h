#pragma once
#include "engine/input/InputCover.h"
#include "render/CanvasDrawer.h"
#include <glm/glm.hpp>

struct ImDrawList;

namespace render {

// On a desktop no ad network draws anything, so the window stands in for it: while the
// mediation SDK (or the house-ads plugin) has an ad on screen, a full-screen card over
// everything says which kind of ad it is, with a close button. The pointer belongs to the card
// then: a press that ends on the close button closes the ad through its SDK, which runs the
// game's closed and rewarded callbacks as its script says; one that ends elsewhere on the card
// is a click on the ad; the game and the interface underneath see neither. It is the first
// cover of the window's pointer.
class AdPlaceholder : public engine::InputCover {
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

    // Every press that begins while an ad is up, wherever it begins, is the card's.
    bool Claim(glm::vec2 at) override;
    void Release(glm::vec2 at) override;

    void Draw(ImDrawList& list, const Viewport& viewport) const;

private:
    Part _pressedOn = Part::Backdrop;
};

}  // namespace render
