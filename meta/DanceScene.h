#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "meta/TournamentTitle.h"
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationController;
class AudioSource;
class CanvasGroup;
class Image;
class Material;
class RawImage;
class Renderer;
class RenderTexture;
class Text;
}  // namespace engine
class ModifyOutfit;

// The results scene after every match: the winner dances, the score and a time bar show, and
// after a win the tournament bracket is revealed and the marker moves the player on. It also
// keeps the tournament's progress in the store.
class DanceScene : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::shared_ptr<engine::Material> winMat, loseMat;
    float duration = 1;
    std::vector<engine::Ref<ModifyOutfit>> characters;  // 0 the player, 1..7 the bracket's opponents
    std::vector<std::shared_ptr<engine::RenderTexture>> characterTextures;
    std::vector<engine::Ref<engine::RawImage>> images;  // the six slots revealed
    engine::Color winFog, loseFog;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::AnimationController> titleAnim;
    std::string nextScene;
    engine::Ref<engine::AnimationController> player, opponent;
    engine::Ref<engine::Text> score;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::AudioSource> winAudio, loseAudio;
    engine::Ref<engine::AnimationController> mainPanel;
    engine::Ref<engine::Entity> tournamentInfo;
    engine::Ref<engine::Text> tournamentTitle;
    std::vector<TournamentTitle> tournamentNames;
    engine::Ref<engine::Text> tournamentSmallLabel;
    engine::Ref<engine::Transform> playerIndicator;
    std::vector<engine::Ref<engine::Transform>> targets;  // column 1, column 2, the final
    float indicatorSpeed = 0;
    float revealDelay = 0;
    engine::Ref<engine::AnimationController> transition;
    engine::Ref<engine::CanvasGroup> tournamentGroup, cupGroup;
    engine::Ref<engine::Entity> bonusButton;
    // The "Tap to continue" hint: shown only once a tap leaves, after the reveal.
    engine::Ref<engine::Entity> tapLabel;

    glm::vec3 indicatorTarget{0};
    bool moveIndicator = false;
    bool won = true;  // no result handed over: as after a win
    bool wonTournament = false;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadBonus();
    engine::Routine Continue();
    engine::Routine Reveal(int j);
    engine::Routine Leave(bool bonus);

    // Draws the seven other players of a new tournament; m is the opponent just beaten.
    static void MakeBracket(int m);

private:
    std::shared_ptr<engine::RenderTexture> TextureOfKey(const char* key) const;
    void SetSlot(size_t slot, std::shared_ptr<engine::RenderTexture> texture);

    bool _continued = false;
    bool _leaving = false;
};
