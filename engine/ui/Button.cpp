/*
 * Turns a press into calls: first the actions from the data, found by method name on the target's
 * behaviours, then the listeners added in code. Click asks IsClickable before running anything,
 * and UnboundNames checks the same names beforehand without calling them.
 */
#include "engine/ui/Button.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ButtonAction::Fields(FieldVisitor& f) {
    f("target", target);
    f("component", component);
    f("method", method);
}

void Button::Fields(FieldVisitor& f) {
    f.Type("Button");
    f("interactable", interactable);
    f("onClick", onClick);
}

std::vector<std::string> Button::UnboundNames() {
    std::vector<std::string> unbound;
    // An action without a live target is passed over here; only a method name that no matching
    // behaviour binds is reported. An empty component matches behaviours of every type.
    for (const ButtonAction& a : onClick) {
        Entity* target = a.target.Get();
        if (!target) continue;
        bool bound = false;
        for (Behaviour* b : target->GetComponents<Behaviour>())
            if ((a.component.empty() || b->TypeName() == a.component) && b->HasMethod(a.method)) bound = true;
        if (!bound) unbound.push_back("no behaviour of '" + target->name + "' binds the method '" + a.method + "'");
    }
    return unbound;
}

int Button::AddListener(std::function<void()> listener) {
    // Ids count up and are not handed out again, so an old id cannot remove a newer listener.
    int id = _nextListener++;
    _listeners[id] = std::move(listener);
    return id;
}

void Button::RemoveListener(int id) { _listeners.erase(id); }

bool Button::IsClickable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the button's own entity and goes up to the root. A disabled group does
    // not block.
    for (const Entity* e = &entity(); e; e = e->transform().parent() ? &e->transform().parent()->entity() : nullptr)
        for (CanvasGroup* g : e->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool Button::Click() {
    if (!IsClickable()) return false;
    // An action may destroy this button or load a scene; work on copies.
    std::vector<ButtonAction> actions = onClick;
    for (const ButtonAction& a : actions) {
        Entity* target = a.target.Get();
        if (!target) {
            Log::Warning("Button '" + entity().name + "': the target of '" + a.method + "' is gone");
            continue;
        }
        bool called = false;
        for (Behaviour* b : target->GetComponents<Behaviour>()) {
            if (!a.component.empty() && b->TypeName() != a.component) continue;
            // A false result moves the search on to the next behaviour; the first that accepts the
            // call ends it, so an action runs at most once per click.
            if (b->CallMethod(a.method)) {
                called = true;
                break;
            }
        }
        if (!called)
            Log::Warning("Button '" + entity().name + "': no behaviour of '" + target->name + "' has the method '" + a.method +
                         "'");
    }
    auto listeners = _listeners;
    // The map is sorted by id, which gives the order of adding.
    for (auto& [id, listener] : listeners) listener();
    return true;
}

}  // namespace engine
