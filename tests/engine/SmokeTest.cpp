/*
 * Steps a fresh harness by three frames and expects the static frame counter to read exactly
 * three.
 */
#include "engine/testing/Harness.h"
#include <gtest/gtest.h>
TEST(Smoke, Frames) {
    engine::testing::Harness h;
    h.Frames(3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
}
