#pragma once
#include "engine/core/Behaviour.h"
#include <string_view>

// Leaves the game for the maker's profile page or the game's store page (addresses from the
// settings record).
class InstagramButton : public engine::Behaviour {
public:
    bool CallMethod(std::string_view method) override;
    void Instagram();
    void RateUs();
};
