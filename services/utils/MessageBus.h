#pragma once
#include "services/utils/Message.h"
#include "services/utils/MessageBusType.h"
#include "services/utils/MessageHandler.h"
#include "services/utils/SingletonMono.h"
#include <deque>
#include <unordered_map>
#include <vector>

namespace Kestrova::Utils {

// Publish/subscribe by message id. A message is delivered at once, or queued and delivered in
// the per-frame step within a real-time budget, so that a burst spreads over several frames.
// Main thread only.
class MessageBus : public SingletonMono<MessageBus> {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("MessageBus"); }
    std::unordered_map<MessageBusType, std::vector<MessageHandler>> listeners;
    std::deque<Message> normalMSGs;
    float lastBreakTime = 0;
    float MAX_FRAME_TIME = 1.0f / 60.0f;
    bool isInit = false;

    MessageBus();

    // Empties the pending queue and opens delivery; also done when the behaviour starts, so
    // messages queued before then are dropped.
    void Initialize();
    void Subscribe(MessageBusType type, MessageHandler handler);
    void Unsubscribe(MessageBusType type, const MessageHandler& handler);
    void SendMessage(Message message, bool immidiately);

    static void Annouce(Message message);
    static void AnnouceHighPriorityMessage(const Message& message);

    void Start() override;
    void Update() override;

private:
    void Dispatch(const Message& message);
};

}  // namespace Kestrova::Utils
