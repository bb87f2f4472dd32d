/*
 * Loads both match scenes without an error and runs three seconds untouched, after which the game
 * must still be waiting for the player's serve.
 */
#include "MatchFixture.h"
#include <gtest/gtest.h>

TEST(MatchScenes, LoadAndRunForAFewSeconds) {
    for (const char* scene : {"Match", "Bonus"}) {
        SCOPED_TRACE(scene);
        MatchFixture match(scene);
        ASSERT_EQ(match.loadError, "");
        match.Step(3);
        EXPECT_TRUE(match.player().showBar);
        EXPECT_TRUE(match.Anim("Player/Range Circle").GetBool("Show"));
        EXPECT_TRUE(match.Anim("Canvas/Power Bar").GetBool("Active"));
        EXPECT_TRUE(match.Find("Canvas")->activeSelf());
    }
}
