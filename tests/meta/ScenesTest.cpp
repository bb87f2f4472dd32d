#include "MetaFixture.h"
#include "engine/presentation/Renderer.h"
#include "meta/ModifyOutfit.h"
#include <gtest/gtest.h>

TEST(MetaScenes, EveryBuiltSceneLoadsAndRuns) {
    for (const char* scene : {"Match", "Bonus", "Dance scene", "Player shop"}) {
        SCOPED_TRACE(scene);
        MetaFixture s(scene);
        ASSERT_EQ(s.loadError, "");
        s.Step(1);
    }
}
