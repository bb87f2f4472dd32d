#include "services/utils/MessageBus.h"
#include "engine/core/Log.h"
#include <chrono>
#include <exception>

namespace Kestrova::Utils {
namespace {

// Seconds of real time since the process started, read now (not the frame's clock), since the
// budget is measured while the frame's deliveries run.
float RealTimeNow() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

MessageBus::MessageBus() { listeners.reserve(50); }

void MessageBus::Initialize() {
    normalMSGs = {};
    isInit = true;
}

void MessageBus::Subscribe(MessageBusType type, MessageHandler handler) {
    auto& list = listeners[type];
    if (list.capacity() == 0) list.reserve(20);
    list.push_back(std::move(handler));
}

void MessageBus::Unsubscribe(MessageBusType type, const MessageHandler& handler) {
    auto it = listeners.find(type);
    if (it == listeners.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h)
        if (*h == handler) {
            list.erase(h);
            return;
        }
}

void MessageBus::SendMessage(Message message, bool immidiately) {
    if (immidiately) Dispatch(message);
    else normalMSGs.push_back(std::move(message));
}

void MessageBus::Annouce(Message message) { Instance().SendMessage(std::move(message), false); }

void MessageBus::AnnouceHighPriorityMessage(const Message& message) { Instance().Dispatch(message); }

void MessageBus::Dispatch(const Message& message) {
    auto it = listeners.find(message.messageType);
    if (it == listeners.end()) return;
    // By index over the live list: handlers may subscribe or unsubscribe while it is walked.
    // The list itself stays put, since map nodes do not move when the map grows.
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        MessageHandler handler = list[i];  // a copy: the handler may remove itself
        if (handler) handler(message);
    }
}

void MessageBus::Start() { Initialize(); }

void MessageBus::Update() {
    if (!isInit || normalMSGs.empty()) return;
    lastBreakTime = RealTimeNow();
    try {
        while (!normalMSGs.empty()) {
            if (RealTimeNow() - lastBreakTime >= MAX_FRAME_TIME) break;
            Message message = std::move(normalMSGs.front());
            normalMSGs.pop_front();
            Dispatch(message);
        }
    } catch (const std::exception& e) {
        // A failing handler ends this frame's delivery; the rest waits for the next frame.
        engine::Log::Exception(e.what());
    } catch (...) {
        engine::Log::Exception("MessageBus: a handler failed");
    }
}

}  // namespace Kestrova::Utils
