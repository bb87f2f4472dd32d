/*
 * Switches a help button and an instructions panel between the start and game screens, with a
 * stored flag deciding whether the instructions open by themselves. Start hides both before
 * ShowStartUI brings the button back and may schedule the opening.
 */
#include "meta/StartPanel.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}
}  // namespace

void StartPanel::Start() {
    Show(_instructions, false);
    Show(_help, false);
    ShowStartUI();
}

void StartPanel::Methods(engine::FieldVisitor& f) {
    f.Method("ShowStartUI", [this] { ShowStartUI(); });
    f.Method("ShowGameUI", [this] { ShowGameUI(); });
    f.Method("ShowInstructions", [this] { ShowInstructions(); });
    f.Method("CloseInstructions", [this] { CloseInstructions(); });
    f.Method("ShowInstructionsOnFirstStart", [this] { ShowInstructionsOnFirstStart(); });
}

void StartPanel::ShowStartUI() {
    Show(_help, true);
    if (engine::PlayerPrefs::GetInt(INSTRUCTIONS, 0) == 0) Invoke("ShowInstructionsOnFirstStart", instructionsDelay);
}

void StartPanel::ShowGameUI() {
    CloseInstructions();
    Show(_help, false);
}

void StartPanel::ShowInstructions() {
    Show(_instructions, true);
    // Any nonzero value marks the instructions as seen, so opening them by hand also stops a later
    // automatic opening.
    engine::PlayerPrefs::SetInt(INSTRUCTIONS, 999);
}

void StartPanel::ShowInstructionsOnFirstStart() {
    if (engine::PlayerPrefs::GetInt(INSTRUCTIONS, 0) == 0) ShowInstructions();
}

void StartPanel::CloseInstructions() { Show(_instructions, false); }
