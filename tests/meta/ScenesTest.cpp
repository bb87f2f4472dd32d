/*
 * Loads four scenes, each in its own fixture, and steps each by 1.
 */
#include "MetaFixture.h"
#include <gtest/gtest.h>

TEST(MetaScenes, EveryBuiltSceneLoadsAndRuns) {
    for (const char* scene : {"Match", "Bonus", "Dance scene", "Player shop"}) {
        SCOPED_TRACE(scene);
        MetaFixture s;
        ASSERT_TRUE(s.Load(scene));
        s.Step(1);
    }
}
