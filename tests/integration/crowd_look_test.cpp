#include <set>
#include <string>

#include "actors/crowd_tint.h"
#include "engine/render/mesh_filter.h"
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

}  // namespace
