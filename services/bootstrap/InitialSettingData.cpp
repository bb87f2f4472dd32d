/*
 * Pairs the names used in the settings document with the members that hold them. The names must
 * match the document letter for letter, including spellings such as subcription_product_ids,
 * because a name that is not found leaves its member at the default.
 */
#include "services/bootstrap/InitialSettingData.h"

namespace Kestrova::Utils {

void InitialSettingData::Fields(engine::FieldVisitor& f) {
    f("ironsrc_android_key", ironsrc_android_key);
    f("ironsrc_ios_key", ironsrc_ios_key);
    f("is_banner_active", is_banner_active);
    f("is_intertitial_reward_active", is_intertitial_reward_active);
    f("appsflyer_dev_key", appsflyer_dev_key);
    f("appsflyer_ios_itune_app_id", appsflyer_ios_itune_app_id);
    f("enable_appsflyer", enable_appsflyer);
    f("enable_log_analytics", enable_log_analytics);
    f("ios_team_developer_id", ios_team_developer_id);
    f("consumable_product_ids", consumable_product_ids);
    f("nonconsumable_product_ids", nonconsumable_product_ids);
    f("subcription_product_ids", subcription_product_ids);
}

}  // namespace Kestrova::Utils
