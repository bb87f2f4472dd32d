#include "engine/core/DeclarationVisitor.h"
#include "engine/core/Component.h"

namespace engine {

std::string DeclarationVisitor::TypeNameOf(Component& component) {
    DeclarationVisitor v;
    component.Fields(v);
    return v.typeName();
}

void DeclarationVisitor::Method(const char* name, std::function<void()> call) {
    // The last binding counts: a derived class's declaration comes after its base's.
    if (!_method.empty() && _method == name) _found = std::move(call);
}

}  // namespace engine
