/*
 * Hides all cups, then shows the one at the saved tournament number modulo the list size.
 */
#include "meta/Cup.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/GameKeys.h"

void Cup::Awake() {
    for (auto& c : cups)
        if (c) c->SetActive(false);
    if (cups.empty()) return;
    int n = int(cups.size());
    // The second remainder lifts negatives: -1 with 3 cups gives 2.
    int shown = ((engine::PlayerPrefs::GetInt(GameKeys::Tournament) % n) + n) % n;
    if (cups[size_t(shown)]) cups[size_t(shown)]->SetActive(true);
}
