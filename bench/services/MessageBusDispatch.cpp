/*
 * Times delivery through the message bus in two modes: a message sent at once to many subscribers,
 * and messages queued in a batch and then drained by Update. Both subscribe counting sinks to the
 * bus while a harness is alive, and report handler calls as items.
 */
#include "engine/testing/Harness.h"
#include "services/utils/MessageBus.h"
#include <benchmark/benchmark.h>

using namespace Kestrova::Utils;

namespace {
struct Sink {
    long count = 0;
    void On(const Message&) { ++count; }
};
}  // namespace

// Immediate delivery of one message to a list of handlers.
static void BM_ImmediateDispatch(benchmark::State& state) {
    engine::testing::Harness h;
    MessageBus& bus = MessageBus::Instance();
    std::vector<Sink> sinks(size_t(state.range(0)));
    // Handlers keep the sink's address, so the vector gets its full size before the first
    // subscription and must not grow afterwards.
    for (auto& s : sinks) bus.Subscribe(XPChanged, MessageHandler::Of(&s, &Sink::On));
    Message m(XPChanged, 5);
    for (auto _ : state) bus.SendMessage(m, true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImmediateDispatch)->Arg(1)->Arg(20);

// Queued messages delivered by the per-frame step, one handler each.
static void BM_DeferredDelivery(benchmark::State& state) {
    engine::testing::Harness h;
    MessageBus& bus = MessageBus::Instance();
    h.Frame();
    Sink sink;
    bus.Subscribe(ProgressLoading, MessageHandler::Of(&sink, &Sink::On));
    const int batch = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) MessageBus::Annouce(Message(ProgressLoading, i));
        bus.Update();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_DeferredDelivery)->Arg(25)->Arg(1000);

BENCHMARK_MAIN();
