/*
 * Keeps the handlers in two maps in the context's state and reaches them through
 * record().AnswerOnWorker, so messages and the token arrive by the same delayed route. One
 * recursive mutex guards the state and stays held while handlers run: another thread's removal
 * waits, while a handler may add or remove handlers on its own thread. Registration has to be
 * enabled before AddTokenReceived, because the flag is read at the moment a token handler is
 * added.
 */
#include "sdk/PushMessaging.h"
#include <random>

namespace sdk {
namespace {

const std::string& DeviceToken() {
    // One device, one token for the whole process, as a phone keeps its own.
    static const std::string token = [] {
        std::random_device rd;
        std::string t;
        const char* hex = "0123456789abcdef";
        for (int i = 0; i < 64; ++i) t += hex[rd() % 16];
        return t;
    }();
    return token;
}

PushMessaging::Message FromJson(const nlohmann::json& j) {
    PushMessaging::Message m;
    // Either text alone makes a notification, with the other left empty. With neither, the
    // optional stays unset, so a data-only message can be told apart.
    if (j.contains("title") || j.contains("body"))
        m.notification = PushMessaging::Notification{SdkSettings::Value(j, "title", std::string()),
                                                     SdkSettings::Value(j, "body", std::string())};
    m.link = SdkSettings::Value(j, "link", std::string());
    // Strings are passed on without quotes and other values as their JSON text, so {"n": 5} gives
    // the pair "n", "5".
    if (auto d = j.find("data"); d != j.end() && d->is_object())
        for (auto& [k, v] : d->items()) m.data.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
    return m;
}

}  // namespace

SdkRecord& PushMessaging::record() { return S().record; }

void PushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    {
        std::lock_guard guard(S()._mutex);
        S()._registerToken = enabled;
    }
    record().Add({{"call", "setTokenRegistrationOnInitEnabled"}, {"enabled", enabled}});
}

int PushMessaging::AddMessageReceived(MessageHandler handler) {
    int id;
    bool sendSettings;
    {
        std::lock_guard guard(S()._mutex);
        id = S()._nextId++;
        S()._messageHandlers[id] = std::move(handler);
        // Tested and set under one lock, so two handlers added at the same time cannot both send
        // the scripted messages.
        sendSettings = !S()._settingsMessagesSent;
        S()._settingsMessagesSent = true;
    }
    if (sendSettings) {
        auto messages = record().Scripted("messages", nlohmann::json::array());
        if (messages.is_array())
            for (auto& j : messages)
                if (j.is_object()) Inject(SdkSettings::Value(j, "from", std::string()), FromJson(j));
    }
    return id;
}

void PushMessaging::RemoveMessageReceived(int id) {
    std::lock_guard guard(S()._mutex);
    S()._messageHandlers.erase(id);
}

int PushMessaging::AddTokenReceived(TokenHandler handler) {
    int id;
    bool announce;
    {
        std::lock_guard guard(S()._mutex);
        id = S()._nextId++;
        S()._tokenHandlers[id] = std::move(handler);
        announce = S()._registerToken;
    }
    if (announce) {
        // The job holds the id, not the handler, and looks it up when it runs, so a removal in
        // between cancels the announcement.
        record().AnswerOnWorker([id] {
            std::lock_guard guard(S()._mutex);
            auto it = S()._tokenHandlers.find(id);
            if (it == S()._tokenHandlers.end()) return;
            record().Add({{"call", "tokenReceived"}, {"tokenGiven", true}});
            // A copy, as the handler may erase its own map entry while it is running.
            TokenHandler h = it->second;
            h("", DeviceToken());
        });
    }
    return id;
}

void PushMessaging::RemoveTokenReceived(int id) {
    std::lock_guard guard(S()._mutex);
    S()._tokenHandlers.erase(id);
}

void PushMessaging::SubscribeAsync(const std::string& topic) {
    record().AnswerOnWorker([topic] { record().Add({{"call", "subscribe"}, {"topic", topic}}); });
}

void PushMessaging::Inject(const std::string& sender, Message message) {
    record().AnswerOnWorker([sender, message = std::move(message)] { DeliverMessage(sender, message); });
}

void PushMessaging::DeliverMessage(const std::string& sender, const Message& message) {
    std::lock_guard guard(S()._mutex);
    record().Add({{"call", "messageReceived"}, {"from", sender}, {"handlers", S()._messageHandlers.size()}});
    // A copy: a handler may remove itself.
    auto handlers = S()._messageHandlers;
    // Skips a handler that an earlier one removed during this loop. One added during the loop is
    // not in the copy and waits for the next message.
    for (auto& [id, h] : handlers)
        if (S()._messageHandlers.count(id)) h(sender, message);
}

}  // namespace sdk
