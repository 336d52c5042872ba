#include "toolkit/fx/fx.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

using Vorn::Toolkit::FX;

class FXTest : public ::testing::Test {
 protected:
  FXTest() {
    auto& pools = scene.CreateGameObject("Pools").AddComponent<Vorn::Toolkit::PoolsManager>();
    pools.poolsContainer = &pools.Transform();
    Engine::GameObject& t = templates.CreateGameObject("Puff");
    fxTemplate = &t.AddComponent<FX>();
    t.AddComponent<Vorn::Toolkit::PooledObject>();
    spot = &scene.CreateGameObject("Spot");
    spot->Transform().SetPosition({1, 2, 3});
    spot->Transform().SetEulerAngles({0, 90, 0});
    other = &scene.CreateGameObject("Section");
  }
  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  Engine::Scene scene;
  FX* fxTemplate;
  Engine::GameObject* spot;
  Engine::GameObject* other;
};

TEST_F(FXTest, EmptyTemplatePlaysNothing) {
  FX::TryPlayInstance(nullptr, &spot->Transform(), nullptr);
  EXPECT_EQ(spot->Transform().ChildCount(), 0);
}

TEST_F(FXTest, WithoutOtherParentTheEffectFollowsTheSpot) {
  FX* fx = fxTemplate->PlayInstance(&spot->Transform(), nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Transform().Parent(), &spot->Transform());
  EXPECT_LT(glm::length(fx->Transform().LocalPosition()), 1e-5f);
  EXPECT_TRUE(fx->GameObject().ActiveInHierarchy());
  EXPECT_EQ(fx->PlayCount(), 1);
}

TEST_F(FXTest, WithOtherParentTheEffectStaysAtTheSpotsPose) {
  FX* fx = fxTemplate->PlayInstance(&spot->Transform(), &other->Transform());
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Transform().Parent(), &other->Transform());
  const Engine::Vector3 p = fx->Transform().Position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  EXPECT_LT(Engine::Math::Angle(fx->Transform().Rotation(), spot->Transform().Rotation()), 0.01f);
  // Released and played again: the same instance comes back from the pool.
  Vorn::Toolkit::PoolsManager::ReleaseObject(&fx->GameObject());
  EXPECT_EQ(fxTemplate->PlayInstance(&spot->Transform(), &other->Transform()), fx);
}

}  // namespace
