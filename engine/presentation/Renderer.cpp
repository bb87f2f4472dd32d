/*
 * Holds a renderer's material slots and copies shared materials only when its own are asked for.
 * _own runs parallel to _slots, so every change to the slots must keep both the same length.
 */
#include "engine/presentation/Renderer.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void Renderer::Fields(FieldVisitor& f) {
    f.Type("Renderer");
    f("mesh", mesh);
    f("materials", _slots);
    // Materials just read are the shared ones, so no slot counts as a copy.
    if (f.Reading()) _own.assign(_slots.size(), false);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _slots = std::move(materials);
    _own.assign(_slots.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_slots.empty()) {
        _slots.push_back(std::move(material));
        _own.push_back(false);
    } else {
        _slots[0] = std::move(material);
        _own[0] = false;
    }
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // Empty slots stay null and unowned, so a material put there later is still copied.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (!_own[i] && _slots[i]) {
            _slots[i] = Material::Instance(*_slots[i]);
            _own[i] = true;
        }
    return _slots;
}

std::shared_ptr<Material> Renderer::material() {
    if (_slots.empty()) return nullptr;
    // Copies slot 0 alone; the other slots stay shared until materials() is called.
    if (!_own[0] && _slots[0]) {
        _slots[0] = Material::Instance(*_slots[0]);
        _own[0] = true;
    }
    return _slots[0];
}

}  // namespace engine
