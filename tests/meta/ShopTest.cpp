/*
 * Drives the "Player shop" scene through its PlayerShop component and checks the row of
 * mannequins, browsing, selecting and buying. Shop hands the starting prefs to the fixture, then
 * loads the scene and runs a frame, so a test looks at a shop that is already set up. Outcomes are
 * read back from PlayerPrefs, from the scene's objects and from the fixture's list of requested
 * scene loads.
 */
#include "MetaFixture.h"
#include "engine/core/Load.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/ModifyOutfit.h"
#include "meta/PlayerShop.h"
#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {
struct Shop {
    MetaFixture f;
    // Stays null when the scene fails to load.
    PlayerShop* shop = nullptr;
    explicit Shop(MetaFixture::Prefs prefs = {}) : f(std::move(prefs)) {
        if (f.Load("Player shop")) shop = engine::FindObjectOfType<PlayerShop>();
        f.Frames(1);
    }
    // The button has to exist under Canvas, as the result of Find is used unchecked.
    bool Shown(const char* button) const { return f.Find(std::string("Canvas/") + button)->activeSelf(); }
};
}  // namespace

TEST(Shop, LinesUpOneDressedModelPerPlayableCharacter) {
    Shop s({{GameKeys::Player, 2}});
    ASSERT_TRUE(s.shop);
    EXPECT_EQ(s.shop->mannequinCount, 8);
    EXPECT_EQ(s.shop->current, 2);
    // The view opens on the saved character: number 2 stands at 2 * dist, and the camera holder is
    // there after the first frame.
    EXPECT_FLOAT_EQ(s.shop->cameraHolder->position().x, 2 * s.shop->dist);
    for (int n = 0; n < 8; ++n) {
        auto& look = s.f.Get<ModifyOutfit>("Mannequin " + std::to_string(n) + "/Character");
        EXPECT_FLOAT_EQ(look.transform().position().x, float(n) * s.shop->dist);
        ASSERT_TRUE(look.outfit);
        EXPECT_EQ(look.outfit->shirt->name, engine::Load<Outfit>("Player_" + std::to_string(n))->shirt->name);
    }
    EXPECT_EQ(s.shop->nameLabel->text, s.shop->names[2]);
}

TEST(Shop, SwipesAndArrowsBrowseOneAtATimeWithinTheLine) {
    Shop s;
    // Just over the distance a swipe needs, in a third of the time it may take, so both conditions
    // hold with room to spare.
    const float far = s.shop->dragDistance + 20, quick = s.shop->maxDragTime / 3;
    EXPECT_FALSE(s.Shown("Left Button"));
    // The first character has no previous one, so this swipe checks the left end of the line.
    s.f.Drag({640, 300}, {640 + far, 300}, quick);  // toward the right: the previous one
    EXPECT_EQ(s.shop->current, 0);
    s.f.Drag({640, 300}, {640 - far, 300}, quick);  // toward the left: the next one
    EXPECT_EQ(s.shop->current, 1);
    s.f.Drag({640, 300}, {640 - 3 * far, 300}, quick);  // far, still one
    EXPECT_EQ(s.shop->current, 2);
    // Too slow: held past the drag time before moving far enough changes nothing.
    s.f.Drag({640, 300}, {640 - far, 300}, s.shop->maxDragTime * 2);
    EXPECT_EQ(s.shop->current, 2);
    EXPECT_TRUE(s.Shown("Left Button"));
    // Five steps lead from 2 to 7; the other five must be swallowed at the right end.
    for (int i = 0; i < 10; ++i) s.shop->ChangeCharacter(true);
    EXPECT_EQ(s.shop->current, 7);
    EXPECT_FALSE(s.Shown("Right Button"));
    s.f.Drag({640, 300}, {640 - far, 300}, quick);
    EXPECT_EQ(s.shop->current, 7);
    // The camera is checked after this step, which gives it time to arrive.
    s.f.Step(2);
    EXPECT_FLOAT_EQ(s.shop->cameraHolder->position().x, 7 * s.shop->dist);
}

TEST(Shop, OnlyUnlockedCharactersCanBeSelected) {
    // Characters 0 to 3 are free; 6 was bought earlier (by the shop or as level 6).
    Shop s({{GameKeys::Unlocked(6), 1}, {GameKeys::Player, 0}});
    // The shop moves on together with n; after the last round the extra step has nowhere to go.
    for (int n = 0; n < 8; ++n, s.shop->ChangeCharacter(true)) {
        SCOPED_TRACE(n);
        ASSERT_EQ(s.shop->current, n);
        const bool free = n < 4 || n == 6;
        EXPECT_EQ(s.Shown("Unlock Button"), !free);
        EXPECT_EQ(s.Shown("Select Button"), free);
        // A refused Select must leave this 0. For n = 0 both outcomes read 0, and there the
        // requested scene load tells them apart.
        PlayerPrefs::SetInt(GameKeys::Player, 0);
        s.shop->Select();
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Player), free ? n : 0);
        EXPECT_EQ(s.f.loadRequests, free ? std::vector<std::string>{"Match"} : std::vector<std::string>{});
        // Emptied so that the next round compares its own requests only.
        s.f.loadRequests.clear();
    }
}

TEST(Shop, UnlockingTakesTheCostAndSelectsTheCharacter) {
    struct Case {
        int balance;
        bool bought;
    };
    // One diamond short, the exact price, which leaves 0, and more than the price, which leaves
    // 15.
    for (Case c : {Case{59, false}, Case{60, true}, Case{75, true}}) {
        SCOPED_TRACE(c.balance);
        Shop s({{GameKeys::Diamonds, c.balance}, {GameKeys::Player, 1}});
        ASSERT_EQ(s.shop->costs, 60);
        // Four steps from the saved character 1 lead to 5, which is neither free nor bought.
        for (int i = 0; i < 4; ++i) s.shop->ChangeCharacter(true);
        ASSERT_EQ(s.shop->current, 5);
        s.shop->Unlock();
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), c.bought ? c.balance - 60 : c.balance);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Unlocked(5)), c.bought ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Player), c.bought ? 5 : 1);
        EXPECT_EQ(s.Shown("Unlock Button"), !c.bought);
        EXPECT_EQ(s.Shown("Select Button"), c.bought);
        // The label has to follow the stored balance whether or not the purchase went through.
        EXPECT_EQ(s.shop->diamonds->text, std::to_string(PlayerPrefs::GetInt(GameKeys::Diamonds)));
    }
}
