#include "engine/testing/Harness.h"
#include "services/utils/CrossPromotionSingleton.h"
#include "services/utils/DoOnMainThread.h"
#include "services/utils/Singleton.h"
#include "services/utils/SingletonCpro.h"
#include <gtest/gtest.h>

using namespace Kestrova;

namespace {
class Probe : public Utils::SingletonMono<Probe> {};
class CproProbe : public CrossPromotion::SingletonCpro<CproProbe> {};
struct Counter {
    static inline int made = 0;
    Counter() { ++made; }
};

int EntitiesNamed(engine::Runtime& rt, const std::string& name) {
    int n = 0;
    for (auto* s : rt.Scenes())
        for (auto& e : s->entities())
            if (!e->IsDestroyed() && e->name == name) ++n;
    return n;
}
}  // namespace

TEST(SingletonMono, CreatesOneEntityNamedAfterTheType) {
    engine::testing::Harness h;
    Probe& a = Probe::Instance();
    Probe& b = Probe::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(EntitiesNamed(h.runtime, "[@Probe]"), 1);
    EXPECT_TRUE(Probe::IsInstanceValid());
    Utils::DoOnMainThread::Instance().Initial();
    EXPECT_EQ(EntitiesNamed(h.runtime, "[@DoOnMainThread]"), 1);
}

TEST(SingletonMono, FindsTheSceneOneAndReplacesADestroyedOne) {
    engine::testing::Harness h;
    auto& e = h.runtime.CreateEntity("Placed");
    Probe& placed = e.AddComponent<Probe>();
    EXPECT_EQ(&Probe::Instance(), &placed);
    h.runtime.Destroy(e);
    // The instance stops being valid at the Destroy call itself, before a frame has run.
    EXPECT_FALSE(Probe::IsInstanceValid());
    h.Frame();
    Probe& fresh = Probe::Instance();
    // Names are compared rather than addresses, because a new component could be given the old
    // one's address.
    EXPECT_NE(fresh.entity().name, "Placed");
    EXPECT_EQ(fresh.entity().name, "[@Probe]");
}

TEST(SingletonMono, LowerCaseInstanceGivesNothingWhileNotPlaying) {
    engine::testing::Harness h;
    // The playing flag is static, not part of the harness, so the test has to turn it back on
    // itself. The refused call must also leave no entity behind.
    engine::Application::SetPlaying(false);
    EXPECT_EQ(Probe::instance(), nullptr);
    EXPECT_EQ(EntitiesNamed(h.runtime, "[@Probe]"), 0);
    engine::Application::SetPlaying(true);
    EXPECT_NE(Probe::instance(), nullptr);
    EXPECT_EQ(EntitiesNamed(h.runtime, "[@Probe]"), 1);
}

TEST(SingletonMono, ResetRenamesTheEntityToTheTypeName) {
    engine::testing::Harness h;
    auto& e = h.runtime.CreateEntity("Anything");
    e.AddComponent<CproProbe>().Reset();
    // Reset uses the bare type name, without the "[@...]" that a created instance's entity gets.
    EXPECT_EQ(e.name, "CproProbe");
    EXPECT_EQ(&CproProbe::instance(), &CproProbe::Instance());
}

TEST(Singleton, MadeOnceAndSeparatePerNamespace) {
    engine::testing::Harness h;  // a run of its own: no instance yet
    Counter::made = 0;
    Counter& a = Utils::Singleton<Counter>::Instance();
    EXPECT_EQ(&a, &Utils::Singleton<Counter>::instance());
    EXPECT_EQ(Counter::made, 1);
    Counter& c = CrossPromotion::Singleton<Counter>::Instance();
    EXPECT_NE(&a, &c);
    EXPECT_EQ(Counter::made, 2);
}
