/*
 * Tells the player for a while whether the shop's current character is theirs or how many diamonds
 * are lacking. Answer shows one panel, hides the other and starts the timer that Update runs down.
 * It buys nothing itself and only reads the shop's state, so on a purchase it has to run after
 * PlayerShop::Unlock.
 */
#include "meta/ShopAnswer.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/PlayerShop.h"
#include <string>
#include "meta/SavedNumbers.h"

void ShopAnswer::Fields(engine::FieldVisitor& f) {
    f.Type("ShopAnswer");
    f("shop", shop);
    f("shortLabel", shortLabel);
    f("cheerLabel", cheerLabel);
    f("confetti", confetti);
    f("showFor", showFor);
    f.Method("Answer", [this] { Answer(); });
}

// A label is told on the panel it stands on: the label's parent when it has one.
void ShopAnswer::Show(const engine::Ref<engine::Text>& label, bool shown) {
    if (!label) return;
    engine::Transform* panel = label->transform().parent();
    (panel ? panel->entity() : label->entity()).SetActive(shown);
}

void ShopAnswer::Start() {
    Show(shortLabel, false);
    Show(cheerLabel, false);
}

void ShopAnswer::Answer() {
    if (!shop) return;
    const bool bought = shop->unlocked(shop->current);
    if (bought) {
        const size_t i = size_t(shop->current);
        if (cheerLabel) cheerLabel->text = (i < shop->names.size() ? shop->names[i] : std::string("New player")) + " is yours!";
        if (confetti) confetti->Play();
    } else if (shortLabel) {
        // Costs of 50 against a balance of 30 read as "20 more".
        int missing = shop->costs - SavedNumbers::Balance();
        shortLabel->text = "Not enough diamonds: " + std::to_string(missing) + " more";
    }
    Show(cheerLabel, bought);
    Show(shortLabel, !bought);
    _left = showFor;
}

void ShopAnswer::Update() {
    // Zero or less means no message is up, so the panels are hidden once, in the frame the time
    // runs out.
    if (_left <= 0) return;
    _left -= engine::Time::deltaTime();
    if (_left > 0) return;
    Show(shortLabel, false);
    Show(cheerLabel, false);
}
