/*
 * Fills the engine's type registry with this folder's behaviours, so it has to run before a scene
 * that names them is loaded. A new behaviour needs its header included here and an Add line in the
 * function below. Records such as Outfit, LevelTable and MetaSettings are not listed: they are no
 * behaviours and are fetched by record name through engine::Load.
 */
#include "meta/MetaTypes.h"
#include "engine/core/TypeRegistry.h"
#include "meta/AffordMark.h"
#include "meta/BackButton.h"
#include "meta/BackgroundMusic.h"
#include "meta/ChosenLevel.h"
#include "meta/Cup.h"
#include "meta/DailyReward.h"
#include "meta/DanceScene.h"
#include "meta/DiamondBalance.h"
#include "meta/InstagramButton.h"
#include "meta/LevelButton.h"
#include "meta/LevelSelectMenu.h"
#include "meta/MatchInfo.h"
#include "meta/MobileNotificationIOS.h"
#include "meta/ModifyOutfit.h"
#include "meta/PlayerShop.h"
#include "meta/ShopAnswer.h"
#include "meta/ShopPriceTag.h"
#include "meta/TimeManager.h"
#include "meta/TourNamentAtive.h"
#include "meta/UImanager.h"

void RegisterMetaTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Add<MatchInfo>();
    r.Add<ModifyOutfit>();
    r.Add<PlayerShop>();
    r.Add<DanceScene>();
    r.Add<Cup>();
    r.Add<LevelButton>();
    r.Add<LevelSelectMenu>();
    r.Add<UImanager>();
    r.Add<TourNamentAtive>();
    r.Add<BackgroundMusic>();
    r.Add<InstagramButton>();
    r.Add<TimeManager>();
    r.Add<DailyReward>();
    r.Add<MobileNotificationIOS>();
    // Presentation of the screens: the balance, the chosen level, the shop's answers.
    r.Add<DiamondBalance>();
    r.Add<AffordMark>();
    r.Add<ChosenLevel>();
    r.Add<BackButton>();
    r.Add<ShopPriceTag>();
    r.Add<ShopAnswer>();
}
