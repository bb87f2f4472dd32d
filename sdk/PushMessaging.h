#pragma once
#include "engine/core/Context.h"
#include "sdk/SdkRecord.h"
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// The vendor's push messaging: token registration at start, topic subscription, and message
// and token notifications on a worker thread. Messages come from tests (Inject) or from the
// stand-in settings ("push": {"messages": [{"from", "title", "body", "link", "data"}]}),
// delivered once when the first message handler is added. The token is never recorded.
class PushMessaging {
public:
    struct Notification {
        std::string title, body;
    };
    struct Message {
        std::optional<Notification> notification;
        std::string link;
        std::vector<std::pair<std::string, std::string>> data;
    };
    using MessageHandler = std::function<void(const std::string& sender, const Message& message)>;
    using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;

    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    // Return an id for the matching Remove. A removal waits for a notification in progress, so
    // a removed handler is never called afterwards.
    static int AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(int id);
    static int AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(int id);
    static void SubscribeAsync(const std::string& topic);
    static void Inject(const std::string& sender, Message message);

    static SdkRecord& record();

private:
    static void DeliverMessage(const std::string& sender, const Message& message);
    // This stand-in's state in the current context.
    struct State {
        SdkRecord record{"push", "push"};
        std::recursive_mutex _mutex;
        std::map<int, MessageHandler> _messageHandlers;
        std::map<int, TokenHandler> _tokenHandlers;
        int _nextId = 1;
        bool _registerToken = false;
        bool _settingsMessagesSent = false;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace sdk
