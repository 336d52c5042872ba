// The shipped ambiance catalogue: complete, consistent with the special materials and the
// templates that read it, and applicable without a single error.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ambiance/ambiance_controller.h"
#include "ambiance/ambiance_hide.h"
#include "ambiance/ambiance_prefab_spawner.h"
#include "ambiance/ambiances_def.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "launcher/register_all.h"
#include "support/shipped_assets.h"
#include "support/temp_dir.h"

namespace {

using Ambiance::AmbianceDef;

// The catalogue is a static pointer filled once per suite, so the tests below share one loaded
// object and only read it. AllLooks flattens it for them: with two ambiances of which the second
// has a fire variant, it yields three pointers, the variant right after its base. Null entries are
// skipped there, while the first test asserts that none exists.
class ShippedAmbiances : public TestSupport::ShippedAssetsTest {
 protected:
  // The base set-up has to come first, because the load goes through db.
  static void SetUpTestSuite() {
    ShippedAssetsTest::SetUpTestSuite();
    catalogue = db->Load<Ambiance::AmbiancesDef>("ambiance/Ambiances");
  }
  // Every ambiance with its fire variant, when it has one.
  static std::vector<const AmbianceDef*> AllLooks() {
    std::vector<const AmbianceDef*> looks;
    for (const auto& a : catalogue->GetAmbiancesList()) {
      if (!a) continue;
      looks.push_back(a.Get());
      if (a->fireAmbiance) looks.push_back(a->fireAmbiance.Get());
    }
    return looks;
  }
  static Ambiance::AmbiancesDef* catalogue;
};

Ambiance::AmbiancesDef* ShippedAmbiances::catalogue = nullptr;

TEST_F(ShippedAmbiances, EveryAmbianceColoursEveryGameSpecialMaterial) {
  ASSERT_NE(catalogue, nullptr);
  ASSERT_GE(catalogue->GetAmbiancesList().size(), 6u);
  std::set<std::string> defined;
  for (const auto& d : catalogue->specialsMatRef) {
    EXPECT_TRUE(d.materialRef) << d.id;
    defined.insert(d.id);
  }
  const std::vector<std::string> needed = {"level",        "walls",     "crowd", "crowd_touched",
                                           "crowd_killed", "crowd_won", "bomb"};
  int fireVariants = 0;
  for (const auto& a : catalogue->GetAmbiancesList()) {
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->skyPano) << a->Name();
    if (a->fireAmbiance) ++fireVariants;
    for (const std::string& id : needed) EXPECT_NE(a->GetSpecialColor(id), nullptr) << a->Name() << " " << id;
  }
  EXPECT_GE(fireVariants, 2);
  // The loop above asks that needed ids have a colour. This one goes the other way: a colour whose
  // id the catalogue doesn't define would have no material to go on. Fire variants are held only
  // to this second rule.
  for (const AmbianceDef* look : AllLooks())
    for (const auto& sc : look->specialColors)
      EXPECT_TRUE(defined.count(sc.id)) << look->Name() << " " << sc.id;
}

TEST_F(ShippedAmbiances, HiddenIdsAndDecorationsMatchTheirTemplates) {
  std::set<std::string> hideIds;
  std::set<std::string> spawnerIds;
  // Ids are plain strings on both sides, so a typo would silently hide or spawn nothing. Gathering
  // the ids that the templates really carry lets each id in a look be checked against them.
  for (Engine::GameObject* root : db->Templates()) {
    std::vector<Ambiance::AmbianceHide*> hides;
    root->GetComponentsInChildren(hides, true);
    for (auto* h : hides) hideIds.insert(h->id);
    std::vector<Ambiance::AmbiancePrefabSpawner*> spawners;
    root->GetComponentsInChildren(spawners, true);
    for (auto* s : spawners) spawnerIds.insert(s->prefabId);
  }
  for (const AmbianceDef* look : AllLooks()) {
    for (const std::string& id : look->hiddenElementsIds) EXPECT_TRUE(hideIds.count(id)) << id;
    for (const auto& sp : look->specialPrefabs) {
      EXPECT_TRUE(sp.prefab) << look->Name();
      EXPECT_TRUE(spawnerIds.count(sp.id)) << sp.id;
    }
  }
}

TEST_F(ShippedAmbiances, EveryLookAppliesWithoutAnError) {
  ASSERT_NE(catalogue, nullptr);
  TestSupport::TempDir dir;
  const std::string previous = Engine::Platform::PersistentDataPath();
  Engine::Platform::SetPersistentDataPath(dir.Path());
  {
    // The capture is declared before the scene, so it also records errors logged while the
    // controller is created. The block ends both before the previous data path is put back.
    Engine::LogCapture capture;
    Engine::Scene scene;
    Engine::GameObject& go = scene.CreateGameObject("Ambiance");
    // The object stays inactive until both references are set, since the controller builds its
    // material copies when it is created.
    go.SetActive(false);
    auto& controller = go.AddComponent<Ambiance::AmbianceController>();
    controller.ambiancesDef = catalogue;
    controller.skyMatRef = db->Load<Engine::Material>("ambiance/materials/Sky");
    go.SetActive(true);
    ASSERT_NE(controller.SkyMat(), nullptr);
    for (const auto& a : catalogue->GetAmbiancesList()) {
      // One controller goes through all the looks in turn, so an error that depends on what was
      // applied before can show as well.
      for (bool fire : {false, true}) {
        controller.TryAmbiance(a.Get(), fire);
        Engine::Texture* sky = controller.SkyMat()->GetTexture("_MainTex");
        ASSERT_NE(sky, nullptr) << a->Name();
        EXPECT_FALSE(sky->Pixels().empty());
      }
    }
    EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Error), 0)
        << ::testing::PrintToString(capture.Texts(Engine::LogLevel::Error));
  }
  Engine::Platform::SetPersistentDataPath(previous);
}

}  // namespace
