/*
 * Builds a row of dressed models, one per outfit record, and moves a camera holder along it as the
 * player browses. The index current is the shared state: arrows and swipes change it through
 * ChangeCharacter, Refresh derives the camera target, name and buttons from it, and Update moves
 * the holder towards that target. Start builds the row before its first Refresh, which needs
 * mannequinCount to decide on the right arrow. Unlock and Select write the choice to the store.
 */
#include "meta/PlayerShop.h"
#include "engine/core/Load.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include "meta/ModifyOutfit.h"
#include <cmath>

using engine::PlayerPrefs;

namespace {
void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}
}  // namespace

void PlayerShop::Fields(engine::FieldVisitor& f) {
    f.Type("PlayerShop");
    f("names", names);
    f("nameLabel", nameLabel);
    f("mannequin", mannequin);
    f("dist", dist);
    f("maxDragTime", maxDragTime);
    f("dragDistance", dragDistance);
    f("cameraHolder", cameraHolder);
    f("transitionSpeed", transitionSpeed);
    f("diamonds", diamonds);
    f("rightButton", rightButton);
    f("leftButton", leftButton);
    f("unlockButton", unlockButton);
    f("selectButton", selectButton);
    f("costs", costs);
    f.Method("Left", [this] { ChangeCharacter(false); });
    f.Method("Right", [this] { ChangeCharacter(true); });
    f.Method("Unlock", [this] { Unlock(); });
    f.Method("Select", [this] { Select(); });
}


void PlayerShop::Start() {
    for (int n = 0;; ++n) {
        // The line ends at the first number without a record; one that cannot be read ends it
        // too, and the designer hears why.
        auto outfit = engine::Load<Outfit>("Player_" + std::to_string(n));
        if (!outfit) {
            if (!outfit.missing()) engine::Log::Warning(outfit.error());
            break;
        }
        engine::Entity& stand = engine::Runtime::Current().CreateEntity("Mannequin " + std::to_string(n));
        // Stands are dist apart, the same formula the camera target uses: with dist 3, character 2
        // stands at x = 6.
        stand.transform().SetPosition({float(n) * dist, 0, 0});
        engine::Entity* model =
            mannequin
                ? engine::Instantiate(mannequin, stand.transform().position(), glm::quat(1, 0, 0, 0), &stand.transform()).OrLog()
                : nullptr;
        if (model) {
            model->name = "Character";
            if (auto* look = model->GetComponent<ModifyOutfit>()) {
                look->outfit = std::move(*outfit);
                look->SetOutfit(false);
            }
        }
        // Counts records rather than models, so a stand left without a model still has its place
        // in the row.
        ++mannequinCount;
    }
    current = PlayerPrefs::GetInt(GameKeys::Player);
    Refresh();
    // The holder is put in place at once, so the shop opens on the saved character instead of
    // travelling to it.
    if (cameraHolder) {
        glm::vec3 p = cameraHolder->position();
        cameraHolder->SetPosition({float(current) * dist, p.y, p.z});
    }
    UpdateDiamondsLabel();
}

bool PlayerShop::unlocked(int index) const {
    // With FreeItems at 4, indexes 0 to 3 are open whatever the store holds.
    return index < GameKeys::FreeItems || PlayerPrefs::GetInt(GameKeys::Unlocked(index)) == 1;
}

void PlayerShop::Refresh() {
    glm::vec3 holder = cameraHolder ? cameraHolder->position() : glm::vec3(0);
    // Only x follows the character; height and depth stay as the holder has them.
    camTarget = {float(current) * dist, holder.y, holder.z};
    if (current >= 0 && size_t(current) < names.size() && nameLabel) nameLabel->text = names[size_t(current)];
    Show(unlockButton, !unlocked(current));
    Show(selectButton, unlocked(current));
    Show(leftButton, current > 0);
    Show(rightButton, current < mannequinCount - 1);
}

void PlayerShop::UpdateDiamondsLabel() {
    if (diamonds) diamonds->text = std::to_string(SavedNumbers::Balance());
}

void PlayerShop::Update() {
    if (cameraHolder)
        cameraHolder->SetPosition(
            engine::Mathf::MoveTowards(cameraHolder->position(), camTarget, transitionSpeed * engine::Time::deltaTime()));
    const float x = engine::Input::mousePosition().x;
    // A press begins a swipe only while a touch is reported. Returning here leaves the distance
    // test to later frames.
    if (engine::Input::touchCount() > 0 && engine::Input::GetMouseButtonDown(0)) {
        startPos = x;
        startTime = float(engine::Time::time());
        canSwitch = true;
        return;
    }
    if (engine::Input::GetMouseButton(0) && canSwitch) {
        // Clearing canSwitch ends the swipe, either because it took too long or because it has
        // made its one change; the next press arms it again.
        if (float(engine::Time::time()) - startTime > maxDragTime) {
            canSwitch = false;
        } else if (std::fabs(startPos - x) > dragDistance) {
            ChangeCharacter(x < startPos);
            canSwitch = false;
        }
    }
}

// The flag names the direction of the swipe, not of the step: a finger moving left brings in the
// next higher index, which is why the Right arrow passes true. At either end of the row the call
// changes nothing.
void PlayerShop::ChangeCharacter(bool left) {
    if (current == 0 && !left) return;
    if (current >= mannequinCount - 1 && left) return;
    current += left ? 1 : -1;
    Refresh();
}

// Buying also saves the character as the one to play, but stays in the shop; Refresh then swaps
// the unlock button for the select button. With too few diamonds nothing is written.
void PlayerShop::Unlock() {
    int balance = SavedNumbers::Balance();
    if (balance < costs) return;
    PlayerPrefs::SetInt(GameKeys::Diamonds, balance - costs);
    PlayerPrefs::SetInt(GameKeys::Unlocked(current), 1);
    PlayerPrefs::SetInt(GameKeys::Player, current);
    Refresh();
    UpdateDiamondsLabel();
}

void PlayerShop::Select() {
    if (!unlocked(current)) return;
    PlayerPrefs::SetInt(GameKeys::Player, current);
    engine::LoadScene(0).OrLog();
}
