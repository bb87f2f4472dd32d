/*
 * Seats a random crowd row by row, varies the look and animation speed of each visitor, and later
 * triggers gestures for all of them. Awake works out how full the stands are from the saved match
 * number, and Start needs that value to draw the seats. Start also collects the body animators in
 * anims, the list that Cheer and Disbelief walk.
 */
#include "game/VisitorSpawner.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Material.h"
#include "engine/presentation/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Visitor.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"

using engine::Random;

namespace {
using Wardrobe = std::vector<std::shared_ptr<engine::Material>>;

// A uniformly drawn entry; an empty list gives nothing and draws nothing.
std::shared_ptr<engine::Material> Pick(const Wardrobe& list) {
    // The range excludes its upper bound, so the index stays inside the list.
    if (list.empty()) return nullptr;
    return list[size_t(Random::Range(0, int(list.size())))];
}

// Randomly 0, 0.5 or 1: the variant of a gesture.
float GestureVariant() { return float(Random::Range(0, 3)) * 0.5f; }
}  // namespace

void VisitorSpawner::Fields(engine::FieldVisitor& f) {
    f.Type("VisitorSpawner");
    f("visitor", visitor);
    f("rows", rows);
    f("numRow", numRow);
    f("space", space);
    f("randomPos", randomPos);
    f("rotation", rotation);
    f("kidSize", kidSize);
    f("kidOffset", kidOffset);
    f("pants", pants);
    f("shirts", shirts);
    f("skinTones", skinTones);
    f("shoes", shoes);
    f("hats", hats);
}

void VisitorSpawner::Awake() {
    // Match number 0 gives 2, 1 gives 4 and 2 gives 6, so a seat is taken with a chance of 1/2,
    // 3/4 and 5/6. The long long factor keeps the doubling from overflowing an int.
    visitorChance = SavedNumbers::Sum(2LL * engine::PlayerPrefs::GetInt(GameKeys::TournamentMatchNumber), 2);
}

void VisitorSpawner::Start() {
    const glm::quat orientation = engine::Mathf::Euler(rotation);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r]) continue;
        // Rows 0, 2, 4 get numRow seats and rows 1, 3, 5 one fewer.
        int seats = r % 2 == 0 ? numRow : numRow - 1;
        for (int j = 0; j < seats; ++j) {
            // One outcome in visitorChance leaves the seat empty.
            if (Random::Range(0, visitorChance) == 0) continue;
            bool kid = Random::Range(0, 2) == 0;
            glm::vec3 seat = rows[r]->position();
            if (kid) seat.y += kidOffset;
            // Seats run from the row's own position towards negative x, each shifted sideways by
            // up to randomPos either way.
            glm::vec3 position(seat.x - space * float(j) + Random::Range(-randomPos, randomPos), seat.y, seat.z);

            engine::Entity* made = engine::Instantiate(visitor, position, orientation, &transform()).OrLog();
            // Every seat uses the same template, so a failure here ends the filling instead of
            // being logged again for each seat.
            if (!made) return;
            Visitor* v = made->GetComponent<Visitor>();
            if (!v) continue;
            if (v->anim) {
                v->anim->SetInteger("Type", Random::Range(0, 5));
                v->anim->speed = Random::Range(0.75f, 1.2f);
                anims.push_back(v->anim);
            }
            if (v->eyes) v->eyes->speed = Random::Range(0.85f, 1.15f);
            if (v->rend) {
                Wardrobe slots = v->rend->sharedMaterials();
                // The four lists below are written to slots 0 to 3, so a renderer with fewer
                // materials is padded first. Slots beyond the fourth keep theirs, as does a slot
                // whose list is empty.
                if (slots.size() < 4) slots.resize(4);
                const Wardrobe* lists[] = {&pants, &shirts, &skinTones, &shoes};
                for (size_t s = 0; s < 4; ++s)
                    if (auto m = Pick(*lists[s])) slots[s] = m;
                v->rend->SetSharedMaterials(slots);
            }
            if (v->hat) {
                if (auto* hatRenderer = v->hat->GetComponent<engine::Renderer>())
                    if (auto m = Pick(hats)) hatRenderer->SetSharedMaterial(m);
                // One visitor in three wears the hat.
                v->hat->SetActive(Random::Range(0, 3) == 0);
            }
            // Multiplies the template's own scale, so a kid keeps its proportions.
            if (kid) made->transform().SetLocalScale(made->transform().localScale() * kidSize);
        }
    }
}

// The variant is set before the trigger, so it is in place when the gesture starts. Animators that
// no longer exist are skipped.
void VisitorSpawner::Cheer() {
    for (auto& a : anims) {
        if (!a) continue;
        a->SetFloat("CheeringType", GestureVariant());
        a->SetTrigger("Cheer");
    }
}

void VisitorSpawner::Disbelief() {
    for (auto& a : anims) {
        if (!a) continue;
        a->SetFloat("SadType", GestureVariant());
        a->SetTrigger("Sad");
    }
}
