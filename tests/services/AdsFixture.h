#pragma once
#include "ServiceFixture.h"
#include "engine/core/Time.h"
#include "services/ads/AdHelper.h"
#include "services/ads/AdsIronSource.h"
#include "services/analytics/UserPropertiesTracker.h"
#include <string>
#include <vector>

// The services entity with the ad manager and the counters, the mediation stand-in fresh, and
// counts of every callback the ad manager is handed.
struct AdsFixture : ServiceFixture {
    engine::Entity& services = h.runtime.CreateEntity("Services");
    Kestrova::Utils::UserPropertiesTracker& tracker = services.AddComponent<Kestrova::Utils::UserPropertiesTracker>();
    Kestrova::Utils::AdHelper& ads = services.AddComponent<Kestrova::Utils::AdHelper>();
    int watched = 0, failed = 0;

    // `script`: the mediation stand-in's settings, as JSON text.
    explicit AdsFixture(const std::string& script = "{}") {
        sdk::SdkSettings::Set({{"adMediation", nlohmann::json::parse(script)}});
    }

    Kestrova::Utils::AdHelper::Callback OnWatched() {
        return [this] { ++watched; };
    }
    Kestrova::Utils::AdHelper::Callback OnFailed() {
        return [this] { ++failed; };
    }
    void Start() {
        ads.Initialize("app-key-0123", &tracker);
        h.Frame();
    }
    Kestrova::Utils::AdsIronSource& network() {
        return *static_cast<Kestrova::Utils::AdsIronSource*>(ads.GetAdsProvider("IronSource"));
    }
    // The analytics events and counter bumps in the order they happened: "Name" for an event,
    // "+key" for a counter.
    std::vector<std::string> Timeline() const {
        std::vector<std::string> out;
        const std::string event = "==========EVENT NAME: ", counter = "UserPropertiesTracker [";
        for (const auto& line : h.log()) {
            if (line.text.rfind(event, 0) == 0)
                out.push_back(line.text.substr(event.size(), line.text.size() - event.size() - 9));
            else if (line.text.rfind(counter, 0) == 0)
                out.push_back("+" + line.text.substr(counter.size(), line.text.find(']') - counter.size()));
        }
        return out;
    }
    void ClearTimeline() { h.ClearLog(); }
    // The parameters of the last engine-analytics event of that name.
    nlohmann::json Parameters(const std::string& name) const {
        nlohmann::json found;
        for (auto& e : sdk::EngineAnalytics::record().Calls("customEvent"))
            if (e["name"] == name) found = e["parameters"];
        return found;
    }
    int Calls(const std::string& call) const { return int(sdk::AdMediationSdk::record().Calls(call).size()); }
};
