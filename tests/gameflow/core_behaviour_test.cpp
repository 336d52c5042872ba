/*
 * The tests check how a behaviour finds its CoreDef by searching from its own object up through
 * its parents for a CoreDefProvider. Each test builds a small hierarchy in the fixture's scene,
 * adds a Probe and compares the address it gets with one of two empty definitions. The search
 * happens when CoreDef() is called and a found answer is kept, so the order of calls and changes
 * decides the result.
 */
#include "gameflow/core_behaviour.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class Probe : public CoreBehaviour {};

class CoreBehaviourLookup : public ::testing::Test {
 protected:
  // Creates an object with a provider on it. A null def stands for a provider whose asset is not
  // set, and without a parent the object is a root.
  Engine::GameObject& Provider(const std::string& name, CoreDef* def, Engine::Transform* parent = nullptr) {
    Engine::GameObject& go = scene.CreateGameObject(name, parent);
    go.AddComponent<CoreDefProvider>().coreDef = def;
    return go;
  }
  Engine::Scene scene;
  CoreDef outer;
  CoreDef inner;
};

TEST_F(CoreBehaviourLookup, FindsTheProviderOnAnAncestor) {
  Engine::GameObject& root = Provider("root", &outer);
  Engine::GameObject& middle = scene.CreateGameObject("middle", &root.Transform());
  Engine::GameObject& leaf = scene.CreateGameObject("leaf", &middle.Transform());
  EXPECT_EQ(leaf.AddComponent<Probe>().CoreDef(), &outer);
}

TEST_F(CoreBehaviourLookup, FindsTheProviderOnItsOwnObject) {
  Engine::GameObject& root = Provider("root", &outer);
  EXPECT_EQ(root.AddComponent<Probe>().CoreDef(), &outer);
}

TEST_F(CoreBehaviourLookup, NearestProviderWins) {
  Engine::GameObject& root = Provider("root", &outer);
  Engine::GameObject& nested = Provider("nested", &inner, &root.Transform());
  Engine::GameObject& leaf = scene.CreateGameObject("leaf", &nested.Transform());
  EXPECT_EQ(leaf.AddComponent<Probe>().CoreDef(), &inner);
}

TEST_F(CoreBehaviourLookup, KeepsTheFirstAnswer) {
  Engine::GameObject& first = Provider("first", &outer);
  Engine::GameObject& second = Provider("second", &inner);
  Engine::GameObject& leaf = scene.CreateGameObject("leaf", &first.Transform());
  Probe& probe = leaf.AddComponent<Probe>();
  ASSERT_EQ(probe.CoreDef(), &outer);
  // The probe now sits below a provider of inner, so a new search would give a different answer
  // from the one already kept.
  leaf.Transform().SetParent(&second.Transform());
  EXPECT_EQ(probe.CoreDef(), &outer);
}

TEST_F(CoreBehaviourLookup, ProviderWithoutAssetIsAskedAgainLater) {
  Engine::GameObject& root = Provider("root", nullptr);
  Probe& probe = root.AddComponent<Probe>();
  // A null answer must not be kept as the result, or the asset assigned next would never be seen.
  EXPECT_EQ(probe.CoreDef(), nullptr);
  root.GetComponent<CoreDefProvider>()->coreDef = &outer;
  EXPECT_EQ(probe.CoreDef(), &outer);
}

TEST_F(CoreBehaviourLookup, OutsideEveryProviderThrowsWithTheObjectsName) {
  // This provider is in the scene but not above the probe, so a search of the whole scene would
  // wrongly find it.
  Provider("elsewhere", &outer);
  Engine::GameObject& parent = scene.CreateGameObject("parent");
  Engine::GameObject& lost = scene.CreateGameObject("Lost Ball", &parent.Transform());
  Probe& probe = lost.AddComponent<Probe>();
  try {
    probe.CoreDef();
    FAIL() << "expected CoreDefMissing";
  } catch (const CoreDefMissing& e) {
    EXPECT_STREQ(e.what(),
                 "Object Lost Ball is a CoreBehaviour but not a child of a CoreDefProvider and "
                 "cannot get a CoreDef reference");
  }
  // The second call searches again and throws again. Catching it as std::runtime_error also shows
  // that CoreDefMissing derives from it.
  EXPECT_THROW(probe.CoreDef(), std::runtime_error);  // nothing was cached
}

TEST_F(CoreBehaviourLookup, InactiveProviderIsNotSeen) {
  Engine::GameObject& root = Provider("root", &outer);
  Engine::GameObject& leaf = scene.CreateGameObject("leaf", &root.Transform());
  Probe& probe = leaf.AddComponent<Probe>();
  // The provider is switched off before the first CoreDef() call, since an answer found earlier
  // would have been kept.
  root.SetActive(false);
  EXPECT_THROW(probe.CoreDef(), CoreDefMissing);
}

}  // namespace
