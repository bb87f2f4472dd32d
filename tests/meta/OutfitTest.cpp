/*
 * Checks how a character model is dressed from an outfit record and that the shipped records can
 * be told apart. Most tests take a bare model from Model, assign an Outfit to it, call SetOutfit
 * and then look at materials, active objects or positions; assigning alone is not relied on to
 * change the look. The others load records by name, damage one on purpose, or load the Match scene
 * to see which record each side wears. A MetaFixture has to exist before a model is made or a
 * record loaded, since it registers the types.
 */
#include "MetaFixture.h"
#include "engine/core/Load.h"
#include "engine/presentation/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/GameKeys.h"
#include "meta/ModifyOutfit.h"
#include "tests/engine/TestScenes.h"
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// A bare Character model whose look the test sets.
ModifyOutfit& Model(MetaFixture& f) {
    // The quaternion is given w first, so this is the identity rotation.
    engine::Entity* e = engine::Instantiate(engine::TemplateRef{"Character"}, {0, 0, 0}, glm::quat(1, 0, 0, 0)).OrLog();
    if (!e) throw std::runtime_error("no Character template");
    return *e->GetComponent<ModifyOutfit>();
}

// Gives the name of the material in a slot, or an empty string when the slot is out of range or
// holds nothing. Without the suffix, find returns npos and substr keeps the whole name, so a
// shared material and a model's copy of it compare equal.
std::string SlotName(engine::Renderer& r, size_t slot) {
    auto& m = r.sharedMaterials();
    std::string name = slot < m.size() && m[slot] ? m[slot]->name : std::string();
    // A model's own copy is named after the material it copies.
    return name.substr(0, name.find(" (Instance)"));
}

}  // namespace

TEST(Outfit, DressesTheBodySlotsHairHatGlassesAndSkirt) {
    MetaFixture f;
    ModifyOutfit& model = Model(f);
    auto loaded = engine::Load<Outfit>("Outfit_4");
    ASSERT_TRUE(loaded) << loaded.error();
    model.outfit = *loaded;
    // The loaded record is copied and then edited, so the expected names below come from the same
    // values the model is dressed with, while hat, hair, glasses and skirt are set to known
    // choices.
    Outfit o = *model.outfit;
    o.hatType = 1;
    o.hairType = 2;
    o.glasses = true;
    o.female = true;
    model.outfit = o;
    model.SetOutfit(false);
    EXPECT_EQ(SlotName(*model.character, 0), o.pants->name);
    EXPECT_EQ(SlotName(*model.character, 1), o.shirt->name);
    EXPECT_EQ(SlotName(*model.character, 2), o.skin->name);
    EXPECT_EQ(SlotName(*model.character, 3), o.shoes->name);
    EXPECT_EQ(SlotName(*model.racket, 0), o.racket->name);
    EXPECT_EQ(SlotName(*model.hatRenderers[1], 0), o.hatMat->name);
    // Exactly one of the three hats and one of the three hair styles may be active, and the two
    // indexes differ so that a mix-up between them would show.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.hats[size_t(i)]->activeSelf(), i == 1);
        EXPECT_EQ(model.hair[size_t(i)]->activeSelf(), i == 2);
    }
    EXPECT_TRUE(model.glasses->activeSelf());
    EXPECT_TRUE(model.skirt->activeSelf());
    // At run time the model wears copies: recolouring it recolours no one else.
    EXPECT_NE(model.character->sharedMaterials()[1].get(), o.shirt.get());
    EXPECT_EQ(model.character->sharedMaterials()[1]->color, o.shirt->color);
}

TEST(Outfit, AnIndexThatIsNoHatOrHairShowsNone) {
    MetaFixture f;
    ModifyOutfit& model = Model(f);
    // One below the range, the first index past the three entries, and one far outside.
    for (int index : {-1, 3, 99}) {
        SCOPED_TRACE(index);
        // Index 0 first puts a hat and hair on, so the checks below prove that the bad index took
        // them off and not merely that nothing was ever shown.
        Outfit o;
        o.hatType = 0;
        o.hairType = 0;
        model.outfit = o;
        model.SetOutfit(false);
        o.hatType = index;
        o.hairType = index;
        model.outfit = o;
        model.SetOutfit(false);
        for (auto& hat : model.hats) EXPECT_FALSE(hat->activeSelf());
        for (auto& hair : model.hair) EXPECT_FALSE(hair->activeSelf());
    }
}

TEST(Outfit, AFemaleHatSitsForwardOnceHoweverOftenItIsApplied) {
    MetaFixture f;
    ModifyOutfit& model = Model(f);
    // Read before the first SetOutfit, so it is the unshifted place that all later distances are
    // measured from.
    const glm::vec3 home = model.hatRenderers[0]->transform().position();
    Outfit o;
    o.hatType = 0;
    o.female = true;
    model.outfit = o;
    model.SetOutfit(false);
    const glm::vec3 once = model.hatRenderers[0]->transform().position();
    EXPECT_NEAR(glm::length(once - home), ModifyOutfit::femaleHatShift, 1e-5f);
    // A shift added on every call would leave the hat three shifts beyond `once` by the end of
    // this loop.
    for (int i = 0; i < 3; ++i) model.SetOutfit(false);
    EXPECT_NEAR(glm::length(model.hatRenderers[0]->transform().position() - once), 0, 1e-5f);
    // A male outfit afterwards puts the hat back; the scene editor's preview never shifts it.
    o.female = false;
    model.outfit = o;
    model.SetOutfit(false);
    EXPECT_NEAR(glm::length(model.hatRenderers[0]->transform().position() - home), 0, 1e-5f);
    o.female = true;
    model.outfit = o;
    // True asks for the editor's preview; the outfit is female again, so only this flag can
    // account for the hat staying at home.
    model.SetOutfit(true);
    EXPECT_NEAR(glm::length(model.hatRenderers[0]->transform().position() - home), 0, 1e-5f);
}

TEST(Outfit, EveryRecordLoadsAndEachLooksDifferent) {
    MetaFixture f;
    std::set<std::vector<std::string>> looks;
    // Reduces a record to what a player can see. A hat or hair index outside 0 to 2 becomes -1 and
    // its material is left out, so two records with hat types 3 and 99 and different hat materials
    // still count as the same look.
    auto look = [](const Outfit& o) {
        auto name = [](const std::shared_ptr<engine::Material>& m) { return m ? m->name : std::string("-"); };
        bool hat = o.hatType >= 0 && o.hatType < 3, hair = o.hairType >= 0 && o.hairType < 3;
        return std::vector<std::string>{std::to_string(hat ? o.hatType : -1),
                                        hat ? name(o.hatMat) : "",
                                        std::to_string(hair ? o.hairType : -1),
                                        hair ? name(o.hair) : "",
                                        std::to_string(o.glasses),
                                        std::to_string(o.female),
                                        name(o.skin),
                                        name(o.shirt),
                                        name(o.pants),
                                        name(o.shoes),
                                        name(o.racket)};
    };
    // Both families go into the one set, so the 8 player records and 30 opponent records must
    // differ across families as well as within them.
    for (auto [prefix, count] : {std::pair{"Player_", 8}, std::pair{"Outfit_", 30}}) {
        for (int n = 0; n < count; ++n) {
            std::string name = prefix + std::to_string(n);
            SCOPED_TRACE(name);
            auto o = engine::Load<Outfit>(name);
            ASSERT_TRUE(o) << o.error();
            for (auto* m : {&o->skin, &o->shirt, &o->pants, &o->shoes, &o->racket, &o->hair, &o->hatMat})
                EXPECT_TRUE(*m) << "a material is missing";
            // The second member of insert's result is false when an equal look is already in the
            // set.
            EXPECT_TRUE(looks.insert(look(*o)).second) << "looks like another record";
        }
    }
    EXPECT_TRUE(engine::Load<Outfit>("Player_8").missing()) << "the shop's line ends at the last record";
}

TEST(Outfit, ADamagedRecordKeepsTheLookAndSaysWhyWhileAMissingOneIsSilent) {
    MetaFixture f;
    ModifyOutfit& model = Model(f);
    ASSERT_TRUE(model.outfit);
    const std::string shirt = model.outfit->shirt->name;
    TestAssets assets;
    // The hat type is valid by itself and only the skin is bad. The check below that the hat type
    // is not 1 therefore shows that a record which fails halfway is not applied in part.
    assets.Write("resources/Outfit_7.json", R"({"hatType": 1, "skin": "NoSuchMaterial"})");
    model.Initialize(7);
    EXPECT_EQ(model.outfit->shirt->name, shirt);
    EXPECT_NE(model.outfit->hatType, 1);
    EXPECT_TRUE(f.harness.LogContains("resource 'Outfit_7': ")) << "a designer hears which record";
    EXPECT_TRUE(f.harness.LogContains("field 'skin': material 'NoSuchMaterial': ")) << "and why";
    model.Initialize(8);  // past the last record
    EXPECT_EQ(f.harness.LogCount("Outfit_8"), 0);
}

TEST(Outfit, MatchModelsWearTheChosenCharacterAndTheNextOpponent) {
    // The stored player number 3 selects Player_3 and the match number 12 selects Outfit_12. Slot
    // 1 is the shirt, which is enough to tell whose record was put on.
    MetaFixture f({{GameKeys::Player, 3}, {GameKeys::Match, 12}});
    ASSERT_TRUE(f.Load("Match"));
    auto& player = f.Get<ModifyOutfit>("Player/Character");
    auto& opponent = f.Get<ModifyOutfit>("Opponent/Character");
    ASSERT_TRUE(player.outfit && opponent.outfit);
    EXPECT_EQ(SlotName(*player.character, 1), engine::Load<Outfit>("Player_3")->shirt->name);
    EXPECT_EQ(SlotName(*opponent.character, 1), engine::Load<Outfit>("Outfit_12")->shirt->name);
    // An opponent past the last record keeps its scene look.
    MetaFixture g({{GameKeys::Match, 500}});
    ASSERT_TRUE(g.Load("Match"));
    EXPECT_FALSE(g.Get<ModifyOutfit>("Opponent/Character").outfit);
}
