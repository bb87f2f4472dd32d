/*
 * Picks an outfit record by number and puts it on the model's renderers and child entities. Awake
 * takes the number from the store and Initialize from its caller; both fill the outfit field and
 * end in SetOutfit, which reads only that field. Code that assigns the field itself, as the shop
 * does, therefore has to call SetOutfit afterwards.
 */
#include "meta/ModifyOutfit.h"
#include "engine/core/Load.h"
#include "engine/core/Log.h"
#include "engine/presentation/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/GameKeys.h"
#include <string>

namespace {
using MaterialPtr = std::shared_ptr<engine::Material>;

// A slot the record leaves empty keeps the model's material. At run time the slot gets a copy
// of its own, so recolouring this model recolours no other.
void SetSlot(engine::Renderer& r, size_t slot, const MaterialPtr& m, bool editor) {
    if (!m) return;
    std::vector<MaterialPtr> list = r.sharedMaterials();
    // A shorter list grows to reach the slot, with null entries between: slot 3 on a list of one
    // leaves 1 and 2 null until they are set.
    if (list.size() <= slot) list.resize(slot + 1);
    list[slot] = editor ? m : engine::Material::Instance(*m);
    r.SetSharedMaterials(std::move(list));
}
}  // namespace

void ModifyOutfit::Fields(engine::FieldVisitor& f) {
    f.Type("ModifyOutfit");
    f("outfit", outfit);
    f("character", character);
    f("racket", racket);
    f("hatRenderers", hatRenderers);
    f("glasses", glasses);
    f("hats", hats);
    f("hair", hair);
    f("skirt", skirt);
    f("player", player);
    f("dontUpdateOnAwake", dontUpdateOnAwake);
}

void ModifyOutfit::Awake() {
    if (dontUpdateOnAwake) return;
    const std::string name = player ? "Player_" + std::to_string(engine::PlayerPrefs::GetInt(GameKeys::Player))
                                    : "Outfit_" + std::to_string(engine::PlayerPrefs::GetInt(GameKeys::Match));
    // A number past the last record leaves the model in its scene look; a record that cannot be
    // read does too, and the designer hears why.
    auto loaded = engine::Load<Outfit>(name);
    if (!loaded && !loaded.missing()) engine::Log::Warning(loaded.error());
    // A failed load clears the field, even one filled by scene data, and SetOutfit then returns at
    // once. Initialize differs: it keeps the former outfit when its load fails.
    outfit = loaded ? std::optional<Outfit>(std::move(*loaded)) : std::nullopt;
    SetOutfit(false);
}

void ModifyOutfit::Initialize(int index) {
    auto loaded = engine::Load<Outfit>("Outfit_" + std::to_string(index));
    if (!loaded) {
        if (!loaded.missing()) engine::Log::Warning(loaded.error());
        return;
    }
    outfit = std::move(*loaded);
    SetOutfit(false);
}

void ModifyOutfit::SetOutfit(bool editor) {
    if (!outfit) return;
    const Outfit& o = *outfit;
    if (character) {
        SetSlot(*character, 0, o.pants, editor);
        SetSlot(*character, 1, o.shirt, editor);
        SetSlot(*character, 2, o.skin, editor);
        SetSlot(*character, 3, o.shoes, editor);
    }
    if (racket) SetSlot(*racket, 0, o.racket, editor);
    for (size_t i = 0; i < hair.size(); ++i) {
        if (!hair[i]) continue;
        if (auto* r = hair[i]->GetComponent<engine::Renderer>()) SetSlot(*r, 0, o.hair, editor);
        // A hairType of -1 equals no index, so all the hair is hidden.
        hair[i]->SetActive(int(i) == o.hairType);
    }
    if (skirt) skirt->SetActive(o.female);

    // The sizes differ on the first call and match afterwards, so the positions are read once. A
    // null renderer still gets an entry, which keeps both lists on the same index.
    if (_hatHome.size() != hatRenderers.size()) {
        _hatHome.clear();
        for (auto& r : hatRenderers) _hatHome.push_back(r ? r->transform().localPosition() : glm::vec3(0));
    }
    for (size_t i = 0; i < hatRenderers.size(); ++i) {
        // The entity to switch is the one in hats at this index, or the renderer's own when that
        // list is shorter or has a gap.
        engine::Entity* hat = i < hats.size() && hats[i] ? &*hats[i] : (hatRenderers[i] ? &hatRenderers[i]->entity() : nullptr);
        if (int(i) != o.hatType) {
            if (hat) hat->SetActive(false);
            continue;
        }
        if (hatRenderers[i]) {
            SetSlot(*hatRenderers[i], 0, o.hatMat, editor);
            engine::Transform& t = hatRenderers[i]->transform();
            glm::vec3 home = _hatHome[i];
            // A local position is measured in the parent's space, so the offset along the hat's z
            // axis is first turned by the hat's own rotation.
            if (o.female && !editor) home += t.localRotation() * glm::vec3(0, 0, femaleHatShift);
            t.SetLocalPosition(home);
        }
        if (hat) hat->SetActive(true);
    }
    if (glasses) glasses->SetActive(o.glasses);
}
