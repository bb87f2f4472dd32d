/*
 * Checks what the start panel, the level menu and the character shop show the player, next to what
 * they store. Each test writes the starting prefs through a MetaFixture, loads the scene, runs a
 * frame or two so that the screen can settle, and then clicks buttons by path and reads labels and
 * visibility back. The saved value and the shown one are checked apart, since the display may lag
 * behind. The shop tests share the Shop helper, which does the loading for them.
 */
#include "MetaFixture.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/AffordMark.h"
#include "meta/GameKeys.h"
#include "meta/PlayerShop.h"
#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {
const std::string panel = "Canvas/Start Panel";
const std::pair<std::string, int> seen{GameKeys::ShowInstructions, 999};

// Get throws when the path has no Text, so a mistyped path is reported and not read as an empty
// label.
std::string Text(const MetaFixture& f, const std::string& path) { return f.Get<engine::Text>(path).text; }
bool Shown(const MetaFixture& f, const std::string& path) { return f.Find(path)->activeInHierarchy(); }
}  // namespace

TEST(StartScreen, ShowsTheBalanceAndAClaimedRewardVisiblyAddsToIt) {
    // The reward is 20, so 35 must become 55: in the store as soon as the button is clicked, on
    // the screen only after the count has run up.
    MetaFixture f({seen, {GameKeys::Diamonds, 35}});
    ASSERT_TRUE(f.Load("Match"));
    f.Frames(2);
    const std::string balance = panel + "/Diamond Balance";
    EXPECT_TRUE(Shown(f, balance + "/Icon"));
    EXPECT_EQ(Text(f, balance + "/Count"), "35");
    EXPECT_FALSE(Shown(f, balance + "/Gain"));

    f.Get<engine::Button>(panel + "/Daily Reward").Click();  // a fresh install may claim at once
    ASSERT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 55);
    f.Frames(2);
    EXPECT_TRUE(Shown(f, balance + "/Gain")) << "the reward arrives unseen";
    EXPECT_EQ(Text(f, balance + "/Gain"), "+20");
    // Two frames after the claim the number must lie strictly between the old and the new balance,
    // which shows that it is on its way.
    const int counting = std::stoi(Text(f, balance + "/Count"));
    EXPECT_GT(counting, 35);
    EXPECT_LT(counting, 55) << "the count jumps instead of running up";
    f.Step(2);
    EXPECT_EQ(Text(f, balance + "/Count"), "55");
    EXPECT_FALSE(Shown(f, balance + "/Gain"));
}

TEST(StartScreen, TheShopsMarkShowsOnlyWhenACharacterCanBeBought) {
    // This first fixture serves only to read the real price from the shop, so the amounts below
    // follow it when it changes.
    MetaFixture shop;
    ASSERT_TRUE(shop.Load("Player shop"));
    const int price = engine::FindObjectOfType<PlayerShop>()->costs;
    const std::string dot = panel + "/Shop Button/Character Icon/Dot";
    // The pair around the price matters most: one diamond short must hide the dot and the exact
    // price must show it.
    for (int diamonds : {0, 20, price - 1, price, price + 40}) {
        SCOPED_TRACE(diamonds);
        MetaFixture f({seen, {GameKeys::Diamonds, diamonds}});
        ASSERT_TRUE(f.Load("Match"));
        f.Frames(2);
        EXPECT_EQ(f.Get<AffordMark>(panel + "/Shop Button/Character Icon").costs, price) << "the mark and the shop disagree";
        EXPECT_EQ(Shown(f, dot), diamonds >= price);
    }
}

TEST(LevelMenu, MarksTheChosenLevelAndMovesTheMarkToALevelJustUnlocked) {
    // Level 2 is the stored choice, and the 500 diamonds are there to pay for the unlock further
    // down.
    MetaFixture f({seen, {GameKeys::TournamentLevels, 2}, {GameKeys::Diamonds, 500}});
    ASSERT_TRUE(f.Load("Match"));
    f.Frames(2);
    f.Get<engine::Button>(panel + "/Tournament Button").Click();
    f.Frames(2);
    // Collects every marked level out of the eight, so comparing with a single index catches an
    // extra mark as well as a missing one.
    auto marked = [&] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i)
            if (Shown(f, panel + "/Level Menu/Level " + std::to_string(i) + "/Chosen")) out.push_back(i);
        return out;
    };
    auto colour = [&](int i) { return f.Get<engine::Image>(panel + "/Level Menu/Level " + std::to_string(i)).color; };
    EXPECT_EQ(marked(), std::vector<int>{2});
    // Level 0 is never chosen in this test, so its colour stands for an unchosen level: level 2
    // must differ from it now and match it again once the mark has moved to 5.
    EXPECT_NE(colour(2), colour(0));
    f.Get<engine::Button>(panel + "/Level Menu/Level 5/Unlock").Click();
    f.Frames(1);
    EXPECT_EQ(marked(), std::vector<int>{5});
    EXPECT_EQ(colour(2), colour(0));
}

namespace {
// Opens the shop and runs two frames before a test looks at it. `shop` stays null when the load
// fails, so tests assert it before using it.
struct Shop {
    MetaFixture f;
    PlayerShop* shop = nullptr;
    explicit Shop(MetaFixture::Prefs prefs) : f(std::move(prefs)) {
        if (f.Load("Player shop")) shop = engine::FindObjectOfType<PlayerShop>();
        f.Frames(2);
    }
    void Unlock() {
        f.Get<engine::Button>("Canvas/Unlock Button").Click();
        f.Frames(1);
    }
};
}  // namespace

TEST(ShopScreen, TheWayBackLeavesWithoutChoosing) {
    Shop s({{GameKeys::Player, 2}});
    ASSERT_TRUE(s.shop);
    // Browsing on to another character first makes the last check count: the stored 2 would be
    // overwritten if either browsing or going back saved the character on show.
    s.shop->ChangeCharacter(true);
    s.f.Get<engine::Button>("Canvas/Back Button").Click();
    EXPECT_EQ(s.f.loadRequests, std::vector<std::string>{"Match"});
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Player), 2) << "leaving chose a character";
}

TEST(ShopScreen, ALockedCharacterShowsItsLockAndPrice) {
    // Starting at character 0 and moving on by one at the end of each round keeps `i` equal to the
    // character on show. Number 6 has been unlocked, so it must show no lock even though its index
    // alone would not make it free.
    Shop s({{GameKeys::Player, 0}, {GameKeys::Unlocked(6), 1}});
    ASSERT_TRUE(s.shop);
    for (int i = 0; i < s.shop->mannequinCount; ++i) {
        SCOPED_TRACE(i);
        const bool locked = i >= GameKeys::FreeItems && i != 6;
        EXPECT_EQ(Shown(s.f, "Canvas/Price Tag/Lock"), locked);
        if (locked) {
            EXPECT_EQ(Text(s.f, "Canvas/Price Tag/Price"), std::to_string(s.shop->costs));
        }
        s.shop->ChangeCharacter(true);
        s.f.Frames(1);
    }
}

TEST(ShopScreen, AnUnlockIsAnsweredWithWhatIsMissingOrACelebration) {
    struct Case {
        int diamonds;
        bool bought;
        const char* says;
    };
    // The messages follow from the price of 60: with 0 diamonds 60 are missing, with 45 there are
    // 15 missing, and exactly 60 is enough to buy.
    const Case cases[] = {
        {0, false, "Not enough diamonds: 60 more"}, {45, false, "Not enough diamonds: 15 more"}, {60, true, "Fay is yours!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        // The shop opens on the stored character, so 5 is the one the button unlocks and the one
        // whose key is checked.
        Shop s({{GameKeys::Player, 5}, {GameKeys::Diamonds, c.diamonds}});
        ASSERT_TRUE(s.shop);
        // The expected texts have this price worked into them, so a change of price should stop
        // the test here and not at the wording.
        ASSERT_EQ(s.shop->costs, 60);
        auto& confetti = s.f.Get<engine::ParticleSystem>("Camera Holder/Confetti");
        s.Unlock();
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Unlocked(5)), c.bought ? 1 : 0);
        EXPECT_EQ(Shown(s.f, "Canvas/Cheer Panel"), c.bought);
        EXPECT_EQ(Shown(s.f, "Canvas/Short Panel"), !c.bought);
        EXPECT_EQ(Text(s.f, c.bought ? "Canvas/Cheer Panel/Label" : "Canvas/Short Panel/Label"), c.says);
        EXPECT_EQ(confetti.playCount(), c.bought ? 1 : 0);
        EXPECT_EQ(Shown(s.f, "Canvas/Price Tag"), !c.bought);
        // Either answer must have gone by itself after three seconds, without another tap.
        s.f.Step(3);
        EXPECT_FALSE(Shown(s.f, "Canvas/Cheer Panel"));
        EXPECT_FALSE(Shown(s.f, "Canvas/Short Panel")) << "the answer never goes";
    }
}
