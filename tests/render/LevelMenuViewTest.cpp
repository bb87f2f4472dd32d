#include "RenderFixture.h"
#include "SdlEvents.h"
#include "engine/storage/PlayerPrefs.h"
#include <SDL.h>

using engine::PlayerPrefs;

namespace {

// The level menu of the match scene under the window's own mouse, on a store that has seen
// the instructions.
struct LevelMenu {
    RenderFixture& f;
    const std::string menu = "Canvas/Start Panel/Level Menu";

    explicit LevelMenu(RenderFixture& fixture) : f(fixture) { f.harness.host.SetInput(&f.view.input()); }
    ~LevelMenu() { f.harness.host.SetInput(&f.harness.input); }

    bool Open() {
        auto loaded = f.harness.Load("Match");
        if (!loaded) return false;
        f.harness.Frames(2);
        Click(At("Canvas/Start Panel/Tournament Button"));
        return f.Find(menu) && f.Find(menu)->activeSelf();
    }
    glm::vec2 At(const std::string& path) { return glm::vec2(f.Find(path)->transform().position()); }
    // A click of the window's mouse at a point of the reference screen, and the frames it takes.
    void Click(glm::vec2 screen) {
        PushClick(f.ToPixel(screen));
        f.harness.Frames(3);
    }
    // The menu is still the one on screen: no press loaded the match in its place.
    bool StillShown() { return f.Find(menu) && f.Find(menu)->activeInHierarchy(); }
};

}  // namespace

TEST(LevelMenuView, ALockedLevelIsEnteredOnlyThroughItsUnlockButton) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    PlayerPrefs::SetInt("SHOW INSTRUCTIONS", 999);
    PlayerPrefs::SetInt("Diamonds", 120);
    LevelMenu m(f);
    ASSERT_TRUE(m.Open());
    const std::string tile = m.menu + "/Level 4";
    ASSERT_TRUE(f.Find(tile + "/Unlock")->activeInHierarchy()) << "level 5 is not locked on this store";

    // Every part of the locked tile outside its unlock button: the label, the corners.
    for (glm::vec2 offset : {glm::vec2(0, 40), glm::vec2(-90, 60), glm::vec2(90, -62), glm::vec2(-95, 0)}) {
        SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
        m.Click(m.At(tile) + offset);
        EXPECT_FALSE(PlayerPrefs::HasKey("TournamentLevels")) << "a locked level was chosen";
        EXPECT_TRUE(m.StillShown()) << "a locked level's match was loaded";
        EXPECT_EQ(PlayerPrefs::GetInt("Diamonds"), 120);
    }

    // Its unlock button pays and chooses it; the tile is then a way into the match.
    m.Click(m.At(tile + "/Unlock"));
    EXPECT_EQ(PlayerPrefs::GetInt("Diamonds"), 70);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked4"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevels"), 4);
    ASSERT_FALSE(f.Find(tile + "/Unlock")->activeInHierarchy());
    ASSERT_TRUE(m.StillShown());
    PlayerPrefs::DeleteKey("TournamentLevels");
    m.Click(m.At(tile) + glm::vec2(0, 40));
    EXPECT_EQ(PlayerPrefs::GetInt("TournamentLevels", -1), 4);
    EXPECT_FALSE(m.StillShown()) << "an unlocked level does not start";
}
