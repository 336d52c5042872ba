#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actors/ai_spawner.h"
#include "actors/crowd_tint.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/packed_renderers.h"
#include "engine/render/render_registry.h"
#include "gameflow/section.h"
#include "integration/game_fixture.h"

namespace {

using TestSupport::GameFixture;

class CrowdLook : public GameFixture {};

// Characters are small beside the ball: at most a third of its diameter across.
TEST_F(CrowdLook, ACharacterIsAtMostAThirdOfTheBallAcross) {
  Engine::ScriptedTouches touches;
  StartAlone(touches, "sections/easy_grid").StartLevel(0);
  ASSERT_FALSE(AIManager::Instance()->allAis.empty());
  AI* ai = AIManager::Instance()->allAis.front();
  auto* filter = ai->GameObject().GetComponentInChildren<Engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  const Engine::Mesh* mesh = filter->SharedMesh();
  ASSERT_NE(mesh, nullptr);
  const float width = (mesh->BoundsMax().x - mesh->BoundsMin().x) * filter->Transform().LossyScale().x;
  const float ball = ThePlayer().Transform().LossyScale().x;  // a sphere of diameter 1, scaled
  EXPECT_LE(width, ball / 3 + 1e-4f);
}

// A character taken again from the pool wears one of the crowd's looks, not the colour it was
// crushed in, and a crowd shows more than one look.
TEST_F(CrowdLook, ReusedCharactersComeBackInTheCrowdsLooks) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/easy_grid");
  s.StartLevel(0);
  for (AI* ai : AIManager::Instance()->allAis) ai->Kill();
  Frames(1);
  s.StartLevel(0);
  Frames(1);
  const std::set<std::string> looks = {"crowd", "crowd_b", "crowd_c"};
  std::set<std::string> seen;
  for (AI* ai : AIManager::Instance()->allAis) {
    const std::string& id = ai->specialColor->AppliedId();
    EXPECT_TRUE(looks.count(id)) << id;
    seen.insert(id);
  }
  EXPECT_GE(seen.size(), 2u);
}

// Between levels the whole crowd goes back to the pools and a new one comes out: the new crowd
// is drawn packed, each character once, and what went back is neither shown nor drawn, by the
// packed lists or by the general one.
TEST_F(CrowdLook, TheNextLevelDrawsItsOwnCrowdOnceAndNothingOfTheLast) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/easy_grid");
  s.StartLevel(0);
  std::vector<AI*>& crowd = AIManager::Instance()->allAis;
  for (std::size_t i = 0; i < crowd.size(); i += 2) crowd[i]->Kill();
  Frames(30);
  // A smaller crowd next, so some characters stay in the pools.
  auto* section = Db().Load<Section>("sections/easy_grid");
  ASSERT_NE(section, nullptr);
  auto* spawner = section->GameObject().GetComponentInChildren<AISpawner>(true);
  const int32_t shippedCount = spawner->count;
  spawner->count = 50;
  s.StartLevel(0);
  spawner->count = shippedCount;  // the suite's other tests play the section as shipped
  Frames(1);

  ASSERT_EQ(crowd.size(), 50u);
  const std::set<AI*> current(crowd.begin(), crowd.end());
  std::vector<AI*> everyCharacter;
  s.Scene().FindObjectsOfType(everyCharacter, true);
  ASSERT_GT(everyCharacter.size(), current.size());  // some stayed in the pools
  auto& registry = Engine::detail::RenderRegistryOf(s.Scene());
  std::multiset<const Engine::MeshRenderer*> shownPacked;
  for (const Engine::PackedRenderers* list : registry.packed)
    for (const auto& e : list->Entries())
      if (e.shown) shownPacked.insert(e.renderer);
  for (AI* ai : everyCharacter) {
    const auto* body = ai->GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    const bool inLevel = current.count(ai) > 0;
    EXPECT_EQ(ai->GameObject().ActiveInHierarchy(), inLevel);
    EXPECT_EQ(shownPacked.count(body), inLevel ? 1u : 0u);
    EXPECT_EQ(body->Packed() != nullptr, inLevel);
    EXPECT_EQ(std::count(registry.meshRenderers.items.begin(), registry.meshRenderers.items.end(), body), 0);
  }
}

}  // namespace
