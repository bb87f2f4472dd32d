/*
 * Runs the start panel's menus in loaded scenes, along with what the chosen level changes in a
 * match, the music that outlives scene loads, and the links to outside pages. The menu tests seed
 * PlayerPrefs through MetaFixture, load "Match" and click buttons by their path. Results are read
 * back from the preferences, from which entities are active, and from the scene loads the fixture
 * has noted. Frames must run after a load, and again after the level menu opens, before its
 * buttons are used.
 */
#include "MetaFixture.h"
#include "engine/net/OpenUrl.h"
#include "engine/platform/Application.h"
#include "engine/presentation/Material.h"
#include "engine/ui/Button.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Opponent.h"
#include "meta/BackgroundMusic.h"
#include "meta/GameKeys.h"
#include "meta/InstagramButton.h"
#include "meta/LevelButton.h"
#include "meta/LevelTable.h"
#include "meta/MetaSettings.h"
#include "meta/namesOfDestroyedObjects.h"
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <type_traits>

using engine::PlayerPrefs;

static_assert(std::is_empty_v<namesOfDestroyedObjects> && !std::is_polymorphic_v<namesOfDestroyedObjects>,
              "a plain class with nothing in it");

namespace {
const std::string panel = "Canvas/Start Panel";
// Takes a path below the start panel, which must exist in the scene. An entity under an inactive
// parent counts as not shown.
bool Shown(MetaFixture& f, const std::string& path) { return f.Find(panel + "/" + path)->activeInHierarchy(); }
}  // namespace

TEST(Menus, InstructionsOpenByThemselvesOnlyOnTheFirstStart) {
    {
        MetaFixture f;
        ASSERT_TRUE(f.Load("Match"));
        // The checks on both sides pin the opening between 0.4 s and 0.6 s after the load. The key
        // turns from 0 to 999 only as the instructions appear, not at the load.
        f.Step(0.4f);
        EXPECT_TRUE(Shown(f, "Help Button"));
        EXPECT_FALSE(Shown(f, "Instructions"));
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::ShowInstructions), 0);
        f.Step(0.2f);
        EXPECT_TRUE(Shown(f, "Instructions"));
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::ShowInstructions), 999);
        // The level menu shares the key and starts with them: it waits for its button.
        f.Step(2);
        EXPECT_FALSE(Shown(f, "Level Menu"));
    }
    {
        // With 999 already stored neither panel opens by itself, even after two seconds, but the
        // buttons still open both.
        MetaFixture f({{GameKeys::ShowInstructions, 999}});
        ASSERT_TRUE(f.Load("Match"));
        f.Step(2);
        EXPECT_FALSE(Shown(f, "Instructions"));
        EXPECT_FALSE(Shown(f, "Level Menu"));
        f.Get<engine::Button>(panel + "/Help Button").Click();
        EXPECT_TRUE(Shown(f, "Instructions"));
        f.Get<engine::Button>(panel + "/Instructions/Close Button").Click();
        EXPECT_FALSE(Shown(f, "Instructions"));
        f.Get<engine::Button>(panel + "/Tournament Button").Click();
        EXPECT_TRUE(Shown(f, "Level Menu"));
    }
}

TEST(Menus, LevelButtonsShowTheStoreFromTheStartAndAfterAnUnlock) {
    // The balance is chosen to cover level 5 at 100 but not level 7 at 400, and level 6 starts out
    // already unlocked.
    MetaFixture f({{GameKeys::Diamonds, 120}, {GameKeys::Unlocked(6), 1}, {GameKeys::ShowInstructions, 999}});
    ASSERT_TRUE(f.Load("Match"));
    f.Frames(1);
    f.Get<engine::Button>(panel + "/Tournament Button").Click();  // the buttons start as the menu opens
    f.Frames(1);
    auto unlockShown = [&](int level) {
        return f.Find(panel + "/Level Menu/Level " + std::to_string(level) + "/Unlock")->activeSelf();
    };
    const std::string balance = panel + "/Level Menu/Diamonds";
    // Levels 0 to 3 need no unlocking and level 6 has its key set, which leaves the lock on 4, 5
    // and 7.
    for (int level = 0; level < 8; ++level) EXPECT_EQ(unlockShown(level), level >= 4 && level != 6) << level;
    EXPECT_EQ(f.Get<engine::Text>(balance).text, "120");
    // Costs rise with the level; level 5 costs 100.
    auto& five = f.Get<LevelButton>(panel + "/Level Menu/Level 5");
    EXPECT_EQ(five.costs, 100);
    int last = -1;
    for (int level = 4; level < 8; ++level) {
        int cost = f.Get<LevelButton>(panel + "/Level Menu/Level " + std::to_string(level)).costs;
        EXPECT_GT(cost, last);
        last = cost;
    }
    // A locked level cannot be chosen, whatever calls its select.
    for (int level : {4, 5, 7}) f.Get<LevelButton>(panel + "/Level Menu/Level " + std::to_string(level)).Select();
    // The refused selects must leave neither a stored level nor a request for a scene.
    EXPECT_FALSE(PlayerPrefs::HasKey(GameKeys::TournamentLevels));
    EXPECT_TRUE(f.loadRequests.empty());
    f.Get<LevelButton>(panel + "/Level Menu/Level 7").Unlock();  // 400: too few diamonds
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 120);
    EXPECT_TRUE(unlockShown(7));
    // Unlocking takes 120 - 100 = 20, sets the level's key and also stores it as the chosen level,
    // all before Select is called. The lock and the shown balance follow without another frame.
    five.Unlock();
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 20);
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Unlocked(5)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::TournamentLevels), 5);
    EXPECT_FALSE(unlockShown(5));
    EXPECT_EQ(f.Get<engine::Text>(balance).text, "20");
    five.Select();
    EXPECT_EQ(f.loadRequests, std::vector<std::string>{"Match"});
}

TEST(Menus, HigherLevelsPlayOnTheirOwnCourtAgainstAHarderOpponent) {
    // Carried over from one level to the next: speed has to rise at every level, while force may
    // stay the same but never drop.
    float speed = 0, force = 0;
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE(level);
        auto row = LevelTable::ForLevel(level);
        ASSERT_TRUE(row);
        MetaFixture f({{GameKeys::TournamentLevels, level}});
        ASSERT_TRUE(f.Load("Match"));
        f.Frames(1);
        auto& director = *engine::FindObjectOfType<GameManager>();
        auto& opponent = *engine::FindObjectOfType<Opponent>();
        EXPECT_FLOAT_EQ(opponent.speed, row->opponentSpeed);
        EXPECT_FLOAT_EQ(opponent.force, row->opponentForce);
        EXPECT_GT(opponent.speed, speed);
        EXPECT_GE(opponent.force, force);
        speed = opponent.speed;
        force = opponent.force;
        // Level 0 keeps the director's random venue.
        if (row->colorScheme >= 0) {
            EXPECT_EQ(director.court->color, director.colorSchemes.at(size_t(row->colorScheme)).court);
        }
    }
    // The table ends at level 7, and a number beyond it gives an empty result.
    EXPECT_FALSE(LevelTable::ForLevel(8));
}

TEST(Menus, OneMusicPlaysOnAcrossSceneLoads) {
    MetaFixture f({}, 1, true);
    ASSERT_TRUE(f.Load("Match"));
    f.Frames(1);
    // Kept for comparison after each load: the very same object has to live on, not an equal one.
    BackgroundMusic* music = BackgroundMusic::instance;
    ASSERT_TRUE(music);
    // The list comes back to "Match", where the music was first found, so a second copy brought in
    // by loading that scene again would show in the count.
    for (const char* scene : {"Dance scene", "Match", "Player shop", "Match"}) {
        SCOPED_TRACE(scene);
        auto asked = engine::LoadScene(scene);
        ASSERT_TRUE(asked) << asked.error();
        f.Frames(2);
        EXPECT_EQ(BackgroundMusic::instance, music);
        EXPECT_EQ(engine::FindObjectsOfType<BackgroundMusic>().size(), 1u);
    }
}

TEST(Menus, OutsidePagesOpenThroughThePlatform) {
    MetaFixture f;
    // An opener that notes the address it was given.
    auto dir = std::filesystem::path(engine::Application::persistentDataPath());
    std::filesystem::create_directories(dir);
    const auto opener = dir / "opener.sh", seen = dir / "opened.txt";
    // The script appends its first argument as a line of its own, so both calls leave their
    // address in one file. It needs the execute permission set below to be started by its path.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << seen.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    engine::SetUrlOpener(opener.string());
    InstagramButton button;
    button.Instagram();
    button.RateUs();
    const MetaSettings settings = MetaSettings::Read();
    std::string text;
    // The opener runs as a separate process, so the file is polled for about five seconds at most
    // (500 * 10 ms). The two addresses may arrive in either order.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(seen);
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (text == settings.instagramUrl + "\n" + settings.rateUsUrl + "\n" ||
            text == settings.rateUsUrl + "\n" + settings.instagramUrl + "\n")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The opener is set for the whole process, so it is put back for the tests that follow.
    engine::SetUrlOpener("xdg-open");
    EXPECT_NE(text.find(settings.instagramUrl + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(settings.rateUsUrl + "\n"), std::string::npos) << text;
    EXPECT_NE(settings.instagramUrl.find("instagram.com"), std::string::npos);
    EXPECT_NE(settings.rateUsUrl.find("play.google.com"), std::string::npos);
}

TEST(Menus, ABalanceSetBelowZeroIsNoneAndTheLargestOneStillPays) {
    struct Case {
        int stored;
        const char* shown;
        int afterUnlock;  // level 5 costs 100
    };
    // A negative balance is shown as 0 and buys nothing, yet the stored number stays as it was: -5
    // remains -5. For INT_MIN the refusal has to come before any subtraction, since taking 100
    // from it would overflow. INT_MAX is shown in full and pays like any other balance.
    for (Case c : {Case{-5, "0", -5}, Case{INT_MIN, "0", INT_MIN}, Case{INT_MAX, "2147483647", INT_MAX - 100}}) {
        SCOPED_TRACE(c.stored);
        MetaFixture f({{GameKeys::Diamonds, c.stored}, {GameKeys::ShowInstructions, 999}});
        ASSERT_TRUE(f.Load("Match"));
        f.Frames(1);
        f.Get<engine::Button>(panel + "/Tournament Button").Click();
        f.Frames(1);
        EXPECT_EQ(f.Get<engine::Text>(panel + "/Level Menu/Diamonds").text, c.shown);
        f.Get<LevelButton>(panel + "/Level Menu/Level 5").Unlock();
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), c.afterUnlock);
        // INT_MAX is the only positive balance here and covers the cost, so the sign alone tells
        // whether the level was unlocked.
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Unlocked(5)), c.stored > 0 ? 1 : 0);
    }
}
