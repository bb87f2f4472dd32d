#pragma once
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One click action set in the data: call `method` by name on a behaviour of `target` (the
// behaviour of type `component` when that is given, else the first of the entity's behaviours
// that knows the method).
struct ButtonAction {
    Ref<Entity> target;
    std::string component;
    std::string method;

    void Fields(FieldVisitor& f);
};

// A clickable element: the actions from the data, then the listeners added in code, in order.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonAction> onClick;

    void Fields(FieldVisitor& f) override;
    std::vector<std::string> UnboundNames() override;

    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { _listeners.clear(); }

    // Interactable, active, enabled and not blocked by a CanvasGroup above it.
    bool IsClickable() const;
    // A press: runs the actions when clickable; false when the click was refused.
    bool Click();

private:
    std::map<int, std::function<void()>> _listeners;
    int _nextListener = 1;
};

}  // namespace engine
