#include "engine/testing/Harness.h"
#include "services/utils/MessageBus.h"
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace Kestrova::Utils;

namespace {

// Handlers that note who ran, with what payload.
struct Listener {
    std::vector<int>* seen = nullptr;
    int id = 0;
    MessageBus* bus = nullptr;
    Listener* toAdd = nullptr;
    void Note(const Message& m) { seen->push_back(id); }
    void NoteAndLeave(const Message& m) {
        seen->push_back(id);
        // Builds a fresh handler to remove the old one: handlers match by object and method, not
        // by identity.
        bus->Unsubscribe(m.messageType, MessageHandler::Of(this, &Listener::NoteAndLeave));
    }
    void NoteAndInvite(const Message& m) {
        seen->push_back(id);
        if (toAdd) bus->Subscribe(m.messageType, MessageHandler::Of(toAdd, &Listener::Note));
        // Cleared so that a second message does not subscribe the same listener again.
        toAdd = nullptr;
    }
    // The cast throws if the payload is not exactly an int, so senders must pass one.
    void Payload(const Message& m) { seen->push_back(std::any_cast<int>(m.data)); }
    void Busy(const Message& m) {
        // Spins rather than sleeps, so that each handler costs 1 ms of real time as exactly as
        // the machine allows.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < until) {}
        seen->push_back(std::any_cast<int>(m.data));
    }
};

struct BusFixture {
    engine::testing::Harness h;
    MessageBus& bus = MessageBus::Instance();
    std::vector<int> seen;
    BusFixture() { h.Frame(); }  // the bus starts
};

}  // namespace

TEST(MessageBus, SameHandlerTwiceRunsTwiceAndOneUnsubscribeRemovesOne) {
    BusFixture f;
    Listener a{&f.seen, 1};
    auto handler = MessageHandler::Of(&a, &Listener::Note);
    f.bus.Subscribe(XPChanged, handler);
    f.bus.Subscribe(XPChanged, handler);
    // The true argument runs the handlers before the call returns, so no frame is needed before
    // the check.
    f.bus.SendMessage(Message(XPChanged), true);
    EXPECT_EQ(f.seen, (std::vector<int>{1, 1}));
    f.bus.Unsubscribe(XPChanged, handler);
    f.bus.Unsubscribe(DiamondChanged, handler);  // an id without a list: nothing
    f.seen.clear();
    MessageBus::AnnouceHighPriorityMessage(Message(XPChanged));
    EXPECT_EQ(f.seen, (std::vector<int>{1}));
    Listener other{&f.seen, 2};
    // The method is the same but the object differs, so nothing matches and the remaining
    // subscription stays.
    f.bus.Unsubscribe(XPChanged, MessageHandler::Of(&other, &Listener::Note));  // not subscribed
    f.seen.clear();
    f.bus.SendMessage(Message(XPChanged), true);
    EXPECT_EQ(f.seen, (std::vector<int>{1}));
    f.bus.SendMessage(Message(SongBought), true);  // nobody listens: dropped
}

TEST(MessageBus, HandlerLeavingDuringDispatchSkipsTheNextOneOnce) {
    BusFixture f;
    Listener a{&f.seen, 1, &f.bus}, b{&f.seen, 2}, c{&f.seen, 3};
    f.bus.Subscribe(UserLevelChanged, MessageHandler::Of(&a, &Listener::NoteAndLeave));
    f.bus.Subscribe(UserLevelChanged, MessageHandler::Of(&b, &Listener::Note));
    f.bus.Subscribe(UserLevelChanged, MessageHandler::Of(&c, &Listener::Note));
    f.bus.SendMessage(Message(UserLevelChanged), true);
    // When a leaves, b moves from place 1 to place 0 while the walk goes on to place 1, which is
    // now c. So b misses this one message and gets the next.
    EXPECT_EQ(f.seen, (std::vector<int>{1, 3}));
    f.seen.clear();
    f.bus.SendMessage(Message(UserLevelChanged), true);
    EXPECT_EQ(f.seen, (std::vector<int>{2, 3}));
}

TEST(MessageBus, HandlerAddedDuringDispatchRunsInTheSameDispatch) {
    BusFixture f;
    Listener late{&f.seen, 2};
    Listener a{&f.seen, 1, &f.bus, &late};
    f.bus.Subscribe(LanguageChanged, MessageHandler::Of(&a, &Listener::NoteAndInvite));
    f.bus.SendMessage(Message(LanguageChanged), true);
    // The walk sees the list grow: the newcomer is appended behind a and reached before the
    // dispatch ends.
    EXPECT_EQ(f.seen, (std::vector<int>{1, 2}));
}

TEST(MessageBus, DeferredBurstIsSpreadOverFramesInOrder) {
    BusFixture f;
    Listener a{&f.seen};
    f.bus.Subscribe(ProgressLoading, MessageHandler::Of(&a, &Listener::Busy));
    for (int i = 0; i < 30; ++i) MessageBus::Annouce(Message(ProgressLoading, i));
    // Announcing just queues the message, and handlers run on a later frame.
    EXPECT_TRUE(f.seen.empty());
    f.h.Frame();
    size_t first = f.seen.size();
    EXPECT_GE(first, 1u);   // at least one per frame, whatever the budget
    EXPECT_LT(first, 30u);  // 30 ms of work does not fit one 16.7 ms frame
    // However slow the machine, every message arrives, in order, within a bounded number of frames.
    for (int frame = 0; frame < 200 && f.seen.size() < 30; ++frame) f.h.Frame();
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(i);
    EXPECT_EQ(f.seen, expected);
}

TEST(MessageBus, MessagesQueuedBeforeStartAreNeverDelivered) {
    engine::testing::Harness h;
    MessageBus& bus = MessageBus::Instance();
    std::vector<int> seen;
    Listener a{&seen};
    // A subscription made before the start is kept, unlike a message queued then: it is this
    // handler that receives the 8.
    bus.Subscribe(RefreshIAPData, MessageHandler::Of(&a, &Listener::Payload));
    bus.SendMessage(Message(RefreshIAPData, 7), false);
    EXPECT_FALSE(bus.isInit);
    // Gives the early message three frames in which it could wrongly turn up.
    h.Frames(3);
    bus.SendMessage(Message(RefreshIAPData, 8), false);
    h.Frame();
    EXPECT_EQ(seen, (std::vector<int>{8}));
}
