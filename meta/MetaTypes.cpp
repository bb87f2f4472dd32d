#include "meta/MetaTypes.h"
#include "engine/core/TypeRegistry.h"
#include "meta/BackgroundMusic.h"
#include "meta/Cup.h"
#include "meta/DailyReward.h"
#include "meta/DanceScene.h"
#include "meta/InstagramButton.h"
#include "meta/LevelButton.h"
#include "meta/LevelSelectMenu.h"
#include "meta/MatchInfo.h"
#include "meta/MobileNotificationIOS.h"
#include "meta/ModifyOutfit.h"
#include "meta/PlayerShop.h"
#include "meta/TimeManager.h"
#include "meta/TourNamentAtive.h"
#include "meta/UImanager.h"

void RegisterMetaTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Add<MatchInfo>("MatchInfo");
    r.Add<ModifyOutfit>("ModifyOutfit");
    r.Add<PlayerShop>("PlayerShop");
    r.Add<DanceScene>("DanceScene");
    r.Add<Cup>("Cup");
    r.Add<LevelButton>("LevelButton");
    r.Add<LevelSelectMenu>("LevelSelectMenu");
    r.Add<UImanager>("UImanager");
    r.Add<TourNamentAtive>("TourNamentAtive");
    r.Add<BackgroundMusic>("BackgroundMusic");
    r.Add<InstagramButton>("InstagramButton");
    r.Add<TimeManager>("TimeManager");
    r.Add<DailyReward>("DailyReward");
    r.Add<MobileNotificationIOS>("MobileNotificationIOS");
}
