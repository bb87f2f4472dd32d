#pragma once
#include "engine/core/Component.h"
#include "engine/presentation/Material.h"
#include <memory>
#include <vector>

namespace engine {

// Draws its entity's mesh (`mesh`: a name the renderer knows, "cube", "sphere", a model file)
// with one material per slot. The shared materials are the ones the data names and other
// renderers may use too; materials() gives this renderer its own copies on first use, so
// changing them affects nothing else.
class Renderer : public Component {
public:
    std::string mesh;

    void Fields(FieldVisitor& f) override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _slots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return _slots.empty() ? nullptr : _slots[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copies; a slot is copied the first time, later calls give the same copy.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    // The slots take these materials as they are; they become copies again on the next materials().
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

private:
    std::vector<std::shared_ptr<Material>> _slots;
    std::vector<bool> _own;  // the slot holds this renderer's copy
};

}  // namespace engine
