/*
 * Checks that engine state belongs to a context: a harness or host brings its own, is current
 * while it lives, and leaves nothing behind for the next. The main test goes through a table of
 * changes, making each in one harness and looking for it in the one after. The others cover what
 * does pass on, namely types registered in the process context and the data folder, and the order
 * in which hosts and their states end.
 */
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/GameHost.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/presentation/AudioListener.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Gui.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct LocalType : Behaviour {
    void Fields(FieldVisitor& f) override { f.Type("ContextTestLocalType"); }
};
// Kept apart from LocalType because it goes into the process context, where it stays known to
// later hosts. LocalType's check needs a name that a new harness does not know.
struct StartUpType : Behaviour {
    void Fields(FieldVisitor& f) override { f.Type("ContextTestStartUpType"); }
};

struct Kind {
    const char* name;
    std::function<void()> set;    // changes the state in the running harness
    std::function<bool()> fresh;  // whether the running harness sees it as a new run would
};

// The harnesses in the table are made without a seed, so comparing with this value relies on seed
// 1 being their default.
float FirstDrawOfSeed1() {
    engine::testing::Harness h(1);
    return Random::value();
}

}  // namespace

// Whatever one run changes, the next run does not see, however the two are ordered.
TEST(Context, WhatOneHarnessChangesTheNextDoesNotSee) {
    const float firstDraw = FirstDrawOfSeed1();
    // Lives outside the harnesses because the log hook holds a reference to it, which must stay
    // valid if the hook were to outlive its run.
    int heard = 0;
    const std::vector<Kind> kinds = {
        {"the generator",
         [] {
             // Moves the generator on by ten draws, so one carried over would not start with the
             // first draw again.
             for (int i = 0; i < 10; ++i) Random::value();
         },
         [&] { return Random::value() == firstDraw; }},
        {"a preference", [] { PlayerPrefs::SetInt("context.test", 3); }, [] { return !PlayerPrefs::HasKey("context.test"); }},
        {"the time scale", [] { Time::SetTimeScale(0); }, [] { return Time::timeScale() == 1; }},
        {"the clocks", [] {}, [] { return Time::frameCount() == 0 && Time::time() == 0; }},
        {"the pointer",
         [] {
             Input::Feed({{3, 4}, true, 1});
         },
         [] { return !Input::GetMouseButton() && Input::touchCount() == 0; }},
        {"the interface colour", [] { Gui::color = Color::Red(); }, [] { return Gui::color == Color::White(); }},
        {"the interface's enabled state", [] { Gui::enabled = false; }, [] { return bool(Gui::enabled); }},
        {"the fog", [] { RenderSettings::fog = false; }, [] { return bool(RenderSettings::fog); }},
        {"the listener volume", [] { AudioListener::SetVolume(0.25f); }, [] { return AudioListener::volume() == 1; }},
        {"the quality level", [] { QualitySettings::SetQualityLevel(1); },
         [] { return QualitySettings::GetQualityLevel() == 5; }},
        {"the playing flag", [] { Application::SetPlaying(false); }, [] { return Application::isPlaying(); }},
        {"the screen size", [] { Screen::SetSize(10, 20); }, [] { return Screen::width() == Screen::referenceWidth; }},
        {"a text override", [] { Assets::OverrideText("ContextTest.json", "/nonexistent"); },
         [] { return !Assets::ReadText("ContextTest.json"); }},
        {"a scene type", [] { TypeRegistry::Instance().Add<LocalType>(); },
         [] { return !TypeRegistry::Instance().Has("ContextTestLocalType"); }},
        {"a log hook", [&] { Log::AddHook([&](const std::string&, const std::string&, LogType) { ++heard; }); },
         [&] {
             // Cleared first, so that only a hook still attached in this harness can make it count
             // again.
             heard = 0;
             Log::Info("context test");
             return heard == 0;
         }},
    };
    for (const Kind& kind : kinds) {
        {
            // The inner block ends this harness before the next is made, so the two follow each
            // other and are not nested.
            engine::testing::Harness first;
            Time::SetTimeScale(1);
            // These frames are what changes the clocks, whose row in the table has an empty
            // setter.
            first.Frames(2);
            kind.set();
        }
        engine::testing::Harness next;
        EXPECT_TRUE(kind.fresh()) << kind.name << " reached the next harness";
    }
}

TEST(Context, TypesRegisteredAtStartUpAreKnownInEveryNewHost) {
    {
        // Makes the process context current for this block only, so the type is added there and
        // not to a single host.
        Context::Scope process(Context::Process());
        TypeRegistry::Instance().Add<StartUpType>();
    }
    engine::testing::Harness h;
    EXPECT_TRUE(TypeRegistry::Instance().Has("ContextTestStartUpType"));
    GameHost nested({.physics = false, .http = false});
    EXPECT_TRUE(TypeRegistry::Instance().Has("ContextTestStartUpType"));
    // Being listed is not enough: the registry also has to be able to make one by name.
    EXPECT_NE(TypeRegistry::Instance().Create("ContextTestStartUpType"), nullptr);
}

TEST(Context, AHostIsCurrentForItsLifetimeInWhateverOrderHostsEnd) {
    Context& outside = Context::Current();
    // The options type is spelled out because make_unique cannot deduce it from a bare braced
    // list.
    auto a = std::make_unique<GameHost>(GameHost::Options{.physics = false, .http = false});
    EXPECT_EQ(&Context::Current(), &a->context());
    EXPECT_EQ(Runtime::TryCurrent(), &a->runtime());
    auto b = std::make_unique<GameHost>(GameHost::Options{.physics = false, .http = false});
    EXPECT_EQ(&Context::Current(), &b->context());
    EXPECT_EQ(Runtime::TryCurrent(), &b->runtime());
    a.reset();  // the outer one ends first, as when a host is replaced by a new one
    EXPECT_EQ(&Context::Current(), &b->context());
    // Host a was current when b was made but has gone since, so the end of b has to lead back to
    // the context from before both.
    b.reset();
    EXPECT_EQ(&Context::Current(), &outside);
}

TEST(Context, StatesGoInTheReverseOrderOfMaking) {
    // Static because the destructors of local classes cannot use the function's ordinary local
    // variables.
    static std::vector<std::string>* order = nullptr;
    std::vector<std::string> gone;
    order = &gone;
    struct Second {
        ~Second() { order->push_back("second"); }
    };
    struct First {
        ~First() { order->push_back("first"); }
    };
    {
        Context::Scope scope;
        Context::Current().Get<First>();
        Context::Current().Get<Second>();
        // Asking again finds the state already made. It neither makes a second one, which would
        // add an entry to the list, nor changes the order of removal.
        EXPECT_EQ(&Context::Current().Get<First>(), &scope.context().Get<First>());
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
    // The list is about to go out of scope, so the static pointer must not keep its address.
    order = nullptr;
}

TEST(Context, TheCommandLinesDataFolderReachesTheHostsMadeUnderIt) {
    engine::testing::Harness h;
    // Read while the harness is current; the host made under it has to report the same folder and
    // not one of its own.
    const std::string folder = Application::persistentDataPath();
    GameHost nested({.physics = false, .http = false});
    EXPECT_EQ(Application::persistentDataPath(), folder);
}
