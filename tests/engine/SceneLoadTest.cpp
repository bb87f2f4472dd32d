/*
 * Loads small JSON scenes and templates written to a temporary asset folder and checks the
 * entities, fields and references that come out. SetUp registers the component types and writes
 * the shared files; each test then makes its own harness, loads a scene by name and looks entities
 * up by name. Some tests write another file and load it to reach failures or disabled components.
 * The harness's Load gives its result as an error string, empty on success, while LoadScene on the
 * runtime takes effect in the following frame.
 */
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "TestScenes.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Covers the field kinds the loader has to read: numbers, text, a colour, a vector, a list,
// references to an engine component and to one of its own type, and a template name.
class Spinner : public Behaviour {
public:
    float speed = 1;
    int laps = 0;
    std::string label;
    Color tint = Color::White();
    glm::vec3 axis{0, 1, 0};
    std::vector<int> steps;
    Ref<Transform> target;
    Ref<Spinner> partner;
    TemplateRef spawn;
    // The strings here are the keys in the JSON, and Type gives the name the data uses in "type";
    // a rename here must be matched in the scenes below.
    void Fields(FieldVisitor& f) override {
        f.Type("Spinner");
        f("speed", speed);
        f("laps", laps);
        f("label", label);
        f("tint", tint);
        f("axis", axis);
        f("steps", steps);
        f("target", target);
        f("partner", partner);
        f("spawn", spawn);
    }
};

class Keeper : public Behaviour {
public:
    void Fields(FieldVisitor& f) override { f.Type("Keeper"); }
    // Moves the entity to the persistent scene, which is why it outlives the scene that created
    // it.
    void Awake() override { engine::DontDestroyOnLoad(entity()); }
};

struct SceneFixture : ::testing::Test {
    TestAssets assets;
    void SetUp() override {
        // Types must be registered before a scene names them, or the load fails with an unknown
        // component type.
        TypeRegistry::Instance().Add<Spinner>();
        TypeRegistry::Instance().Add<Keeper>();
        // The order gives the build index: First is 0 and Second is 1.
        assets.Write("build.json", R"({"scenes": ["First", "Second"]})");
        // The target is a path from the template's own root, so a placed copy finds its own Head.
        assets.Template("Pin", R"({"name": "Pin", "tag": "Ball", "components": [{"type": "Spinner", "speed": 7,
            "target": "Head"}], "children": [{"name": "Head", "position": [0, 1, 0]}]})");
        // A names B as its partner although B comes later in the list, so references can only be
        // resolved once the entities exist.
        assets.Scene("First", R"({"entities": [
            {"name": "Court", "children": [{"name": "Net", "position": [0, 0.5, 0]}]},
            {"name": "A", "position": [1, 2, 3], "rotation": [0, 180, 0], "components": [{"type": "Spinner",
                "speed": 2.5, "laps": 3, "label": "a", "tint": "#FF000080", "axis": {"x": 1, "y": 0, "z": 0},
                "steps": [1, 2, 3], "target": "Court/Net", "partner": "B", "spawn": "Pin"}]},
            {"name": "B", "components": [{"type": "Spinner"}]},
            {"template": "Pin", "name": "PlacedPin", "position": [5, 0, 0],
                "components": [{"type": "Spinner", "speed": 9}]},
            {"name": "Keep", "components": [{"type": "Keeper"}]}]})");
        assets.Scene("Second", R"({"entities": [{"name": "Only"}]})");
    }
};

}  // namespace

TEST_F(SceneFixture, FieldsAndReferencesComeFromTheData) {
    // Local rather than in the fixture, so it is made after the files are written and destroyed
    // before their folder is removed.
    engine::testing::Harness h;
    ASSERT_EQ(h.Load("First").error(), "");
    Entity* a = h.runtime.FindEntity("A");
    ASSERT_TRUE(a);
    auto* s = a->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->laps, 3);
    EXPECT_EQ(s->label, "a");
    // The last two hex digits are alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->axis, glm::vec3(1, 0, 0));
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(s->target);
    EXPECT_EQ(s->target->entity().Path(), "Court/Net");
    EXPECT_EQ(s->partner.Get(), h.runtime.FindEntity("B")->GetComponent<Spinner>());
    EXPECT_EQ(s->spawn.name, "Pin");
    EXPECT_NEAR(a->transform().eulerAngles().y, 180, 1e-3);
    EXPECT_EQ(h.runtime.activeScene()->buildIndex(), 0);

    // A placed template keeps its own references and takes the scene's overrides.
    Entity* pin = h.runtime.FindEntity("PlacedPin");
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->tag, "Ball");
    auto* ps = pin->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(ps->speed, 9);
    ASSERT_TRUE(ps->target);
    EXPECT_EQ(ps->target->entity().Path(), "PlacedPin/Head");
    // The override with the same type is merged into the template's Spinner: speed goes from 7 to
    // 9, target stays, and no second component is added.
    EXPECT_EQ(pin->GetComponents<Spinner>().size(), 1u);
}

TEST_F(SceneFixture, InstantiatedTemplatesTakeTheirPose) {
    engine::testing::Harness h;
    ASSERT_EQ(h.Load("First").error(), "");
    auto made = h.runtime.Instantiate(TemplateRef{"Pin"}, {0, 0, -4}, Mathf::Euler({0, 90, 0}));
    ASSERT_TRUE(made.ok()) << made.error();
    Entity* e = made.value();
    EXPECT_EQ(e->transform().position(), glm::vec3(0, 0, -4));
    // Head sits 1 above a root at height 0, and a turn about y leaves that height alone.
    EXPECT_NEAR(e->transform().Find("Head")->position().y, 1, 1e-5);
    EXPECT_NEAR(e->transform().eulerAngles().y, 90, 1e-3);

    // Without a rotation the template keeps the one its own data gives.
    assets.Template("Tilted", R"({"name": "Tilted", "rotation": [0, 0, 30]})");
    auto tilted = h.runtime.Instantiate(TemplateRef{"Tilted"}, {1, 0, 0});
    ASSERT_TRUE(tilted.ok()) << tilted.error();
    EXPECT_NEAR(tilted.value()->transform().eulerAngles().z, 30, 1e-3);

    auto missing = h.runtime.Instantiate(TemplateRef{"Missing"}, {0, 0, 0});
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("Missing"), std::string::npos) << missing.error();
}

TEST_F(SceneFixture, LoadsApplyNextFrameAndKeptEntitiesSurvive) {
    engine::testing::Harness h;
    int loads = 0;
    std::string lastName;
    h.runtime.AddSceneLoadedListener([&](Scene& s) {
        ++loads;
        lastName = s.name();
    });
    ASSERT_EQ(h.Load("First").error(), "");
    // A Ref tests false once its entity is destroyed, so it can still be tested after the load,
    // when a raw pointer would dangle.
    Ref<Entity> keep(h.runtime.FindEntity("Keep"));
    Ref<Entity> a(h.runtime.FindEntity("A"));
    ASSERT_TRUE(h.runtime.LoadScene(1));
    EXPECT_TRUE(a) << "the old scene stays until the next frame";
    h.Frame();
    EXPECT_FALSE(a);
    EXPECT_TRUE(keep);
    EXPECT_EQ(keep->scene(), &h.runtime.persistentScene());
    EXPECT_EQ(lastName, "Second");
    // One call for First and one for Second.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(h.runtime.FindEntity("Only"));

    EXPECT_FALSE(h.runtime.LoadScene("Nowhere"));
    // The build list ends at index 1.
    EXPECT_FALSE(h.runtime.LoadScene(7));
    ASSERT_TRUE(h.runtime.LoadScene("First"));
    h.Frame();
    EXPECT_EQ(h.runtime.FindObjectsOfType<Keeper>().size(), 2u)
        << "the kept entity is not a scene entity: the reload brings a second one";
}

TEST_F(SceneFixture, BadDataFailsWithFileEntityAndField) {
    struct Case {
        const char* what;
        const char* scene;
        // Fragments that must each appear in the message; the rest of its wording is free.
        std::vector<std::string> expected;
    } cases[] = {
        {"unknown type",
         R"({"entities": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         {"Bad.json", "entity 'X'", "unknown component type 'Nope'"}},
        {"wrong-typed field",
         R"({"entities": [{"name": "X", "components": [{"type": "Spinner", "speed": "fast"}]}]})",
         {"Bad.json", "entity 'X'", "field 'speed'"}},
        {"bad element",
         R"({"entities": [{"name": "X", "components": [{"type": "Spinner", "steps": [1, "two"]}]}]})",
         {"entity 'X'", "field 'steps[1]'"}},
        {"bad reference",
         R"({"entities": [{"name": "P", "children": [{"name": "X", "components": [{"type": "Spinner", "target": "Gone"}]}]}]})",
         {"Bad.json", "entity 'P/X'", "field 'target'", "Gone"}},
        {"reference to the wrong type",
         R"({"entities": [{"name": "Y"}, {"name": "X", "components": [{"type": "Spinner", "partner": "Y"}]}]})",
         {"entity 'X'", "field 'partner'"}},
        {"missing template",
         R"({"entities": [{"name": "X", "components": [{"type": "Spinner", "spawn": "Gone"}]}]})",
         {"entity 'X'", "field 'spawn'", "Gone"}},
        {"bad position", R"({"entities": [{"name": "X", "position": [1, 2]}]})", {"entity 'X'", "field 'position'"}},
        {"not JSON", R"({"entities": [)", {"Bad.json", "not valid JSON"}},
    };
    for (const Case& c : cases) {
        assets.Scene("Bad", c.scene);
        engine::testing::Harness h;
        // A good scene is loaded first so that there is something for the failed load to leave in
        // place.
        ASSERT_EQ(h.Load("First").error(), "");
        std::string error = h.Load("Bad").error();
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(h.runtime.FindEntity("A")) << c.what << ": a failed load leaves the scene as it was";
    }
}

TEST_F(SceneFixture, AComponentMayStartDisabled) {
    assets.Scene("Off", R"({"entities": [{"name": "X", "components": [{"type": "Spinner", "enabled": false}]},
        {"name": "Y", "components": [{"type": "Spinner", "enabled": "no"}]}]})");
    engine::testing::Harness h;
    // "no" is a string, not a boolean, so Y makes the load fail; the file is then rewritten
    // without Y.
    std::string error = h.Load("Off").error();
    EXPECT_NE(error.find("entity 'Y'"), std::string::npos) << error;
    assets.Scene("Off", R"({"entities": [{"name": "X", "components": [{"type": "Spinner", "enabled": false}]}]})");
    ASSERT_EQ(h.Load("Off").error(), "");
    auto* s = h.runtime.FindEntity("X")->GetComponent<Spinner>();
    EXPECT_FALSE(s->enabled());
    h.Frame();
    EXPECT_FALSE(s->started()) << "a disabled behaviour starts when it is first enabled";
    s->SetEnabled(true);
    h.Frame();
    EXPECT_TRUE(s->started());
}
