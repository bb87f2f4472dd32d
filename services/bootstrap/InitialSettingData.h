#pragma once
#include "engine/core/FieldVisitor.h"
#include <optional>
#include <string>
#include <vector>

namespace Kestrova::Utils {

// The build-settings document: the keys and switches of the outside services. A member missing
// from the document keeps the default here; the product-id lists stay absent.
class InitialSettingData {
public:
    std::string ironsrc_android_key;
    std::string ironsrc_ios_key;
    bool is_banner_active = true;
    bool is_intertitial_reward_active = true;
    std::string appsflyer_dev_key;
    std::string appsflyer_ios_itune_app_id;
    bool enable_appsflyer = true;
    bool enable_log_analytics = true;
    std::string ios_team_developer_id;
    std::optional<std::vector<std::string>> consumable_product_ids;
    std::optional<std::vector<std::string>> nonconsumable_product_ids;
    std::optional<std::vector<std::string>> subcription_product_ids;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace Kestrova::Utils
