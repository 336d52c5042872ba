/*
 * Checks the components that carry the current ambiance over to scene objects: materials, image
 * and particle colours, hidden renderers and spawned templates. As a rule a test attaches an
 * applier, runs a frame so that it starts, and changes the ambiance through TryAmbiance. Material
 * appliers put the controller's shared materials on a renderer, so later recolouring shows without
 * applying again. The reactive ones listen to the controller's change event and update their
 * target on each change. The spawner keeps its child until the ambiance names another template.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ambiance/ambiance_hide.h"
#include "ambiance/ambiance_prefab_spawner.h"
#include "ambiance/ambiance_special_color.h"
#include "ambiance/ambiance_special_color_array.h"
#include "ambiance/ambiance_ui_image_color.h"
#include "ambiance/ambiant_particle_color.h"
#include "engine/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/ambiance/ambiance_fixture.h"

namespace AmbianceTest {
namespace {

using Engine::LogLevel;
using Engine::Material;

// The controller is made before a test body runs, so appliers added later can find it. The two
// slot materials stand for what a renderer held beforehand: finding their addresses again means
// that an applier wrote nothing there.
class AmbianceAppliersTest : public AmbianceFixture {
 protected:
  AmbianceAppliersTest() : controller(MakeController()) {}

  // An object whose renderer holds two placeholder slots.
  Engine::MeshRenderer& Renderer(const std::string& name = "piece") {
    auto& renderer = scene.CreateGameObject(name).AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterials({&slot0, &slot1});
    return renderer;
  }
  // Puts the applier on the object that already holds the given component. That is how it reaches
  // the renderer, image or particles it drives, as the tests hand it no reference.
  template <class T>
  T& Applier(Engine::Component& on) {
    return on.GameObject().AddComponent<T>();
  }

  AmbianceController& controller;
  Material slot0;
  Material slot1;
};

// ---- material appliers ---------------------------------------------------------------------

TEST_F(AmbianceAppliersTest, SpecialColorSharesTheControllersMaterialOnceBeforeTheFirstFrame) {
  Engine::MeshRenderer& renderer = Renderer();
  auto& color = Applier<Ambiance::AmbianceSpecialColor>(renderer);
  color.id = "level";
  color.matIdx = 1;
  // Adding the applier writes nothing yet, which leaves time to set id and matIdx before the first
  // frame applies them.
  EXPECT_EQ(renderer.SharedMaterialAt(1), &slot1);
  scene.Frame(0.016f);
  EXPECT_EQ(renderer.SharedMaterialAt(0), &slot0);
  // Compared by address: the renderer must hold the controller's own material, as a copy would
  // miss the recolouring below.
  EXPECT_EQ(renderer.SharedMaterialAt(1), controller.GetSpecialMat("level", false));
  controller.TryAmbiance(&A(2), false);  // recoloured in place: nothing to redo
  EXPECT_EQ(renderer.SharedMaterialAt(1)->Color(), Rgb(1, 0, 0.5f));
  EXPECT_EQ(color.ApplyCount(), 1);
}

struct FlipCase {
  const char* name;
  bool controllerFlip;
  bool allowFlip;
  const char* expectedId;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in a second Test base.
class SpecialColorFlipTest : public AmbianceAppliersTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpecialColorFlipTest, TakesTheFlippedVariantOnlyWhenBothAgree) {
  const FlipCase& c = GetParam();
  controller.SetFlip(c.controllerFlip);
  Engine::MeshRenderer& renderer = Renderer();
  auto& color = Applier<Ambiance::AmbianceSpecialColor>(renderer);
  color.id = "level";
  color.allowFlip = c.allowFlip;
  // Applied directly, without a frame, so the flip state and allowFlip must both be set by now.
  color.Apply();
  EXPECT_EQ(renderer.SharedMaterialAt(0), controller.GetSpecialMat(c.expectedId, false));
}

INSTANTIATE_TEST_SUITE_P(Ambiance, SpecialColorFlipTest,
                         ::testing::Values(FlipCase{"FlipAllowed", true, true, "level_f"},
                                           FlipCase{"FlipNotAllowed", true, false, "level"},
                                           FlipCase{"ControllerNotFlipped", false, true, "level"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AmbianceAppliersTest, SpecialColorSwitchesByIdAndReportsUnknownIds) {
  Engine::MeshRenderer& renderer = Renderer();
  auto& color = Applier<Ambiance::AmbianceSpecialColor>(renderer);
  // With this off the first frame leaves the slots alone, and an id takes effect only through
  // Apply.
  color.autoApply = false;
  scene.Frame(0.016f);
  EXPECT_EQ(renderer.SharedMaterialAt(0), &slot0);
  color.id = "walls";
  color.Apply();
  EXPECT_EQ(renderer.SharedMaterialAt(0), controller.GetSpecialMat("walls", false));

  // Starts after the successful Apply, so the errors found come from the two failing calls below.
  Engine::LogCapture capture;
  color.id = "crowd_won";
  color.Apply();
  EXPECT_TRUE(
      capture.Has(LogLevel::Error, "AmbianceSpecialColor failed to find special material id crowd_won"));
  EXPECT_EQ(renderer.SharedMaterialAt(0), controller.GetSpecialMat("walls", false));
  // The applied id follows the last one asked for, even if it was not found, while the renderer
  // keeps the material of the last id that was.
  EXPECT_EQ(color.AppliedId(), "crowd_won");

  color.id = "level";
  // One past the last slot. The material list must come out unchanged, neither extended nor partly
  // written.
  color.matIdx = 2;
  color.Apply();
  EXPECT_TRUE(capture.Has(LogLevel::Error,
                          "AmbianceSpecialColor failed to set material at index 2, renderer max index is 1"));
  EXPECT_EQ(renderer.SharedMaterials(),
            (std::vector<Material*>{controller.GetSpecialMat("walls", false), &slot1}));
}

TEST_F(AmbianceAppliersTest, SpecialColorArrayWritesAllOrNothingForUnknownIds) {
  Engine::MeshRenderer& renderer = Renderer();
  auto& array = Applier<Ambiance::AmbianceSpecialColorArray>(renderer);
  // One unknown id voids the whole list: slot 0 keeps its material although walls is known and
  // comes first.
  array.ids = {{0, "walls"}, {1, "bomb"}};
  Engine::LogCapture capture;
  scene.Frame(0.016f);
  EXPECT_TRUE(
      capture.Has(LogLevel::Error, "AmbianceSpecialColorArray failed to find special material id bomb"));
  EXPECT_EQ(renderer.SharedMaterials(), (std::vector<Material*>{&slot0, &slot1}));

  // A bad index costs only its own entry, unlike an unknown id: index 5 is reported, and the entry
  // after it still writes slot 0.
  array.ids = {{1, "walls"}, {5, "level"}, {0, "level"}};
  array.Apply();
  EXPECT_TRUE(
      capture.Has(LogLevel::Error,
                  "AmbianceSpecialColorArray failed to set material at index 5, renderer max index is 1"));
  EXPECT_EQ(renderer.SharedMaterials(), (std::vector<Material*>{controller.GetSpecialMat("level", false),
                                                                controller.GetSpecialMat("walls", false)}));
}

// Uses a bare scene instead of the fixture, so that no controller exists. That counts as a normal
// state, not as an error: nothing is logged, while an unknown id with a controller present is.
TEST(AmbianceWithoutController, MaterialAppliersQuietlyLeaveTheRendererAlone) {
  Engine::LogCapture capture;
  Engine::Scene scene;
  Material a;
  Engine::GameObject& go = scene.CreateGameObject("piece");
  auto& renderer = go.AddComponent<Engine::MeshRenderer>();
  renderer.SetSharedMaterials({&a});
  go.AddComponent<Ambiance::AmbianceSpecialColor>().id = "crowd";
  go.AddComponent<Ambiance::AmbianceSpecialColorArray>().ids = {{0, "crowd"}};
  scene.Frame(0.016f);
  EXPECT_EQ(renderer.SharedMaterial(), &a);
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
}

// ---- reactive appliers ---------------------------------------------------------------------

TEST_F(AmbianceAppliersTest, ReactiveAppliersFollowEveryChangeInRegistrationOrder) {
  A(1).hiddenElementsIds = {"tree"};
  // Sets a known start, which the appliers pick up on their first frame: the tree shown and both
  // colours with a blue part of 0.
  controller.TryAmbiance(&A(0), false);
  std::vector<std::string> seen;
  Engine::MeshRenderer& tree = Renderer("tree");
  auto& image = scene.CreateGameObject("ui").AddComponent<Engine::Image>();
  auto& particles = scene.CreateGameObject("fx").AddComponent<Engine::ParticleSystem>();
  // Notes who was called and how the three targets looked at that moment. New stands for the
  // colours of A(1), which have a blue part of 0.25, so the strings reveal where in the order of
  // listeners the call came.
  auto record = [&](const std::string& who) {
    seen.push_back(who + (tree.Enabled() ? " tree shown" : " tree hidden") +
                   (image.color == Rgb(0, 1, 0.25f) ? " image new" : " image old") +
                   (particles.main.startColor == Rgb(1, 0, 0.25f) ? " fx new" : " fx old"));
  };
  // Registered before the appliers have had their first frame, so it is called ahead of them and
  // must still see the old state.
  controller.OnAmbianceChange.Add([&] { record("before"); });
  Applier<Ambiance::AmbianceHide>(tree).id = "tree";
  Applier<Ambiance::AmbianceUIImageColor>(image).id = "walls";
  Applier<Ambiance::AmbiantParticleColor>(particles).id = "level";
  scene.Frame(0.016f);
  EXPECT_EQ(image.color, Rgb(0, 1, 0));
  EXPECT_EQ(particles.main.startColor, Rgb(1, 0, 0));
  // Registered once the appliers are listening, so it is called behind them and must see all three
  // changes done.
  controller.OnAmbianceChange.Add([&] { record("after"); });

  controller.TryAmbiance(&A(1), false);
  EXPECT_EQ(seen, (std::vector<std::string>{"before tree shown image old fx old",
                                            "after tree hidden image new fx new"}));
  // Hiding is undone as soon as the new ambiance no longer lists the id.
  controller.TryAmbiance(&A(0), false);
  EXPECT_TRUE(tree.Enabled());
}

TEST_F(AmbianceAppliersTest, HideWithoutAutoApplyStillReactsToLaterChanges) {
  A(0).hiddenElementsIds = {"rock"};
  controller.TryAmbiance(&A(0), false);
  Engine::MeshRenderer& rock = Renderer("rock");
  auto& hide = Applier<Ambiance::AmbianceHide>(rock);
  hide.id = "rock";
  hide.autoApply = false;
  scene.Frame(0.016f);
  EXPECT_TRUE(rock.Enabled());
  // The ambiance is the same as before, yet setting it again still notifies the listeners, and
  // that is what hides the rock here.
  controller.TryAmbiance(&A(0), false);
  EXPECT_FALSE(rock.Enabled());
}

TEST_F(AmbianceAppliersTest, ADestroyedApplierIsNeverCalledAgain) {
  A(1).hiddenElementsIds = {"rock"};
  controller.TryAmbiance(&A(0), false);
  Engine::MeshRenderer& rock = Renderer("rock");
  auto& hide = Applier<Ambiance::AmbianceHide>(rock);
  hide.id = "rock";
  scene.Frame(0.016f);
  hide.RequestDestroy();
  // The destruction is only requested above; this frame lets it happen before the next change is
  // announced.
  scene.Frame(0.016f);
  // A(1) hides the rock, so a listener left behind would show itself by disabling the renderer.
  controller.TryAmbiance(&A(1), false);
  EXPECT_TRUE(rock.Enabled());
}

TEST_F(AmbianceAppliersTest, UnderFireHideFollowsTheVariantWhileColoursKeepTheBase) {
  AmbianceDef fire;
  fire.hiddenElementsIds = {"rock"};
  // White differs from the base colours of A(2), so a colour wrongly taken from the variant would
  // be noticed.
  fire.specialColors = {Colour("walls", Rgb(1, 1, 1)), Colour("level", Rgb(1, 1, 1))};
  A(2).fireAmbiance = &fire;
  Engine::MeshRenderer& rock = Renderer("rock");
  Applier<Ambiance::AmbianceHide>(rock).id = "rock";
  auto& image = scene.CreateGameObject("ui").AddComponent<Engine::Image>();
  Applier<Ambiance::AmbianceUIImageColor>(image).id = "walls";
  auto& particles = scene.CreateGameObject("fx").AddComponent<Engine::ParticleSystem>();
  Applier<Ambiance::AmbiantParticleColor>(particles).id = "level";
  scene.Frame(0.016f);
  controller.TryAmbiance(&A(2), true);
  EXPECT_FALSE(rock.Enabled());
  EXPECT_EQ(image.color, Rgb(0, 1, 0.5f));
  EXPECT_EQ(particles.main.startColor, Rgb(1, 0, 0.5f));
}

// ---- prefab spawner ------------------------------------------------------------------------

class AmbiancePrefabSpawnerTest : public AmbianceAppliersTest {
 protected:
  AmbiancePrefabSpawnerTest() {
    palm = &templates.CreateGameObject("Palm").Transform();
    cactus = &templates.CreateGameObject("Cactus").Transform();
    // The template scene was constructed after the main one, so the main one is made current again
    // before spawning starts.
    scene.MakeCurrent();
    // A(0) and A(1) name the same template with different offsets, and A(2) names another. This
    // lets a test tell a change of entry from a change of template.
    A(0).specialPrefabs = {{"decor", palm, {0, 0, 0}, {2, 4, 6}}};
    A(1).specialPrefabs = {{"decor", palm, {9, 9, 9}, {9, 9, 9}}};
    A(2).specialPrefabs = {{"decor", cactus, {-1, 0, 0}, {1, 0, 0}}};
  }

  Ambiance::AmbiancePrefabSpawner& MakeSpawner() {
    Engine::GameObject& go = scene.CreateGameObject("Spawner");
    // The id must be set before the spawner becomes active, because the tests expect its child
    // right after this helper returns, without a frame in between.
    go.SetActive(false);
    auto& spawner = go.AddComponent<Ambiance::AmbiancePrefabSpawner>();
    spawner.prefabId = "decor";
    go.SetActive(true);
    return spawner;
  }
  // Null stands for no child as well as for several, so a leftover from an earlier spawn fails a
  // test too.
  static Engine::Transform* Only(Engine::Component& spawner) {
    const auto& children = spawner.Transform().Children();
    return children.size() == 1 ? children[0] : nullptr;
  }

  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  Engine::Transform* palm = nullptr;
  Engine::Transform* cactus = nullptr;
};

TEST_F(AmbiancePrefabSpawnerTest, SpawnsTheAmbiancesTemplateOnTheOffsetSegment) {
  controller.TryAmbiance(&A(0), false);
  auto& spawner = MakeSpawner();
  Engine::Transform* first = Only(spawner);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Palm(Clone)");
  // With offsets from (0, 0, 0) to (2, 4, 6), a draw of 0.5 gives (1, 2, 3), so y is twice x and z
  // three times x.
  const Engine::Vector3 p = first->LocalPosition();
  // One draw serves all three axes: the point lies on the segment, not merely in the box.
  EXPECT_FLOAT_EQ(p.y, 2 * p.x);
  EXPECT_FLOAT_EQ(p.z, 3 * p.x);

  // The offsets of A(1) are all 9, so a new placement would be visible in the position.
  controller.TryAmbiance(&A(1), false);  // same template: neither respawned nor moved
  EXPECT_EQ(Only(spawner), first);
  EXPECT_EQ(first->LocalPosition(), p);

  AmbianceDef bare;
  controller.TryAmbiance(&bare, false);  // no entry: what was spawned stays
  EXPECT_EQ(Only(spawner), first);

  controller.TryAmbiance(&A(2), false);
  // Gives the old child a frame to go away; while both are present, Only would return null.
  scene.Frame(0.016f);
  Engine::Transform* second = Only(spawner);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name(), "Cactus(Clone)");
  // Both ends of the cactus segment have y = 0, so the new child was placed by the offsets of
  // A(2).
  EXPECT_EQ(second->LocalPosition().y, 0);
}

TEST_F(AmbiancePrefabSpawnerTest, UnderFireTheVariantsTemplateIsUsed) {
  AmbianceDef fire;
  fire.specialPrefabs = {{"decor", cactus, {0, 0, 0}, {0, 0, 0}}};
  A(0).fireAmbiance = &fire;
  // The variant is active before the spawner exists, so the very first spawn has to choose the
  // cactus over the palm of the base.
  controller.TryAmbiance(&A(0), true);
  auto& spawner = MakeSpawner();
  ASSERT_NE(Only(spawner), nullptr);
  EXPECT_EQ(Only(spawner)->Name(), "Cactus(Clone)");
}

TEST_F(AmbiancePrefabSpawnerTest, WithoutAControllerNothingIsSpawned) {
  controller.GameObject().RequestDestroy();
  // Completes the removal of the controller, so that the spawner starts in a scene without one.
  scene.Frame(0.016f);
  auto& spawner = MakeSpawner();
  spawner.prefab = palm;
  EXPECT_TRUE(spawner.Transform().Children().empty());
}

}  // namespace
}  // namespace AmbianceTest
