/*
 * Checks which log type Development::Log writes for each level, and that the switch silences all
 * of them.
 */
#include "engine/testing/Harness.h"
#include "services/utils/Development.h"
#include <gtest/gtest.h>

// Level 1 is not written even when logging is on, and its `as` value is never compared. Level 9
// comes out as an error, like 0 and 4.
TEST(Development, WritesByLevelAndNothingWhenSwitchedOff) {
    struct Case {
        int type;
        bool written;
        engine::LogType as;
    } cases[] = {{0, true, engine::LogType::Error}, {1, false, engine::LogType::Log},  {2, true, engine::LogType::Warning},
                 {3, true, engine::LogType::Log},   {4, true, engine::LogType::Error}, {9, true, engine::LogType::Error}};
    engine::testing::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (bool on : {true, false}) {
            h.ClearLog();
            Development::SetActiveLog(on);
            Development::Log("dev line", c.type);
            bool expected = on && c.written;
            ASSERT_EQ(h.log().size(), expected ? 1u : 0u);
            if (expected) {
                EXPECT_EQ(h.log()[0].type, c.as);
            }
        }
    }
    // The switch is static and outlives the harness, so it is turned back on for tests that run
    // later in the same process.
    Development::SetActiveLog(true);
}
