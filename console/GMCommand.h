#pragma once
#include "console/CommandProvider.h"
#include <functional>
#include <string>

namespace Quill::GMConsole {

// The built-in commands: help, the quality level, and driving the ad manager by hand.
class GMCommand : public CommandProvider {
public:
    GMCommand();
    const std::vector<MethodInfo>& Methods() const override;

    static std::string Help();
    static std::string Help(const std::string& command);
    static std::string Quality(int32_t value);
    static std::string CheckQuality();

    // Each throws when the scene has no ad manager (or, for InitAds, no service bootstrap with
    // its build settings); the registry's caller turns that into an error reply.
    std::string InitAds();
    std::string AdsFull();
    std::string AdsReward();
    std::string AdsBanner();

private:
    // Made once and handed to the ad manager on every request.
    std::function<void()> _onWatchedReward, _onFailedReward, _onBannerShown, _onBannerFailed;
};

}  // namespace Quill::GMConsole
