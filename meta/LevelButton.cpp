#include "meta/LevelButton.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include <string>

using engine::PlayerPrefs;

void LevelButton::Fields(engine::FieldVisitor& f) {
    f.Type("LevelButton");
    f("diamonds", diamonds);
    f("unlockButton", unlockButton);
    f("costs", costs);
    f("current", current);
    f.Method("Unlock", [this] { Unlock(); });
    f.Method("Select", [this] { Select(); });
    f.Method("UpdateCamera", [this] { UpdateCamera(); });
    f.Method("UpdateDiamondsLabel", [this] { UpdateDiamondsLabel(); });
}

void LevelButton::Start() {
    UpdateCamera();
    UpdateDiamondsLabel();
}

void LevelButton::Unlock() {
    int balance = SavedNumbers::Balance();
    if (balance < costs) return;
    PlayerPrefs::SetInt(GameKeys::Diamonds, balance - costs);
    PlayerPrefs::SetInt(GameKeys::Unlocked(current), 1);
    PlayerPrefs::SetInt(GameKeys::TournamentLevels, current);
    if (unlockButton) unlockButton->SetActive(false);
    // Every level button shows the one balance, so all of them learn of the purchase.
    for (LevelButton* b : engine::FindObjectsOfType<LevelButton>(true)) {
        b->UpdateCamera();
        b->UpdateDiamondsLabel();
    }
}

void LevelButton::Select() {
    // The whole tile is the select button and the unlock button covers only part of it: a
    // locked level is entered through its unlock button alone, never for free.
    if (!unlocked()) return;
    PlayerPrefs::SetInt(GameKeys::TournamentLevels, current);
    engine::LoadScene(0).OrLog();
}

bool LevelButton::unlocked() const {
    return PlayerPrefs::GetInt(GameKeys::Unlocked(current)) == 1 || current < GameKeys::FreeItems;
}

void LevelButton::UpdateCamera() {
    if (unlockButton) unlockButton->SetActive(!unlocked());
}

void LevelButton::UpdateDiamondsLabel() {
    if (diamonds) diamonds->text = std::to_string(SavedNumbers::Balance());
}
