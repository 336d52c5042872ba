/*
 * Runs the pooling toolkit inside small engine scenes and checks what callers can observe: names,
 * parents, active flags, pool lists, hook counts and log messages. Templates are built in a scene
 * that does not play, while a PoolsManager in the current game scene hands out copies of them and
 * parks them again on release. A manager has to be active before a pooled template is taken out,
 * and a template has to exist before a manager that preloads it. Destruction takes effect at the
 * end of a frame, so tests that expect an object to be gone run a frame first. Further groups
 * cover the singleton base class, spawners, timed release and loading the same setup from JSON.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/temp_dir.h"
#include "toolkit/pooling/delayed_destroy.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/pooling/prefab_spawner.h"
#include "toolkit/pooling/unique_instance.h"
#include "toolkit/register_types.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Quaternion;
using Engine::Ref;
using Engine::Vector3;
using Vorn::Toolkit::DelayedDestroy;
using Vorn::Toolkit::PooledObject;
using Vorn::Toolkit::PooledObjectListener;
using Vorn::Toolkit::PoolsManager;
using Vorn::Toolkit::PrefabSpawner;
using Vorn::Toolkit::UniqueInstance;

// All four components are zero, so this is not the identity rotation, which has w = 1. Tests that
// check an angle pass a real rotation or go through a spawner instead.
const Quaternion kZeroRotation(0, 0, 0, 0);  // what every game caller passes

// Null means that recorders count their calls but write nothing down. While set, it points into
// the running fixture, so it must be cleared before that fixture dies.
std::vector<std::string>* g_trace = nullptr;

// Hears the pool; tag is a setting so that instances keep their template's tag.
class Recorder : public Engine::Component, public PooledObjectListener {
 public:
  std::string tag;
  int awakes = 0;
  int resets = 0;
  int releases = 0;

  // Registering tag makes it a setting that copies take over from the template. The counters are
  // tallies of one object's own hooks and are left out.
  static void Reflect(Engine::Fields<Recorder>& f) { f.Field("tag", &Recorder::tag); }
  void Awake() override { ++awakes; }
  void OnReset() override {
    ++resets;
    if (g_trace) g_trace->push_back("reset " + tag);
  }
  void OnRelease() override {
    ++releases;
    if (g_trace) g_trace->push_back("release " + tag);
  }
};

// Passes itself to its base, so Instance() yields a Boss and the registration belongs to this type
// alone. It sits in the unnamed namespace, yet the tests expect its reported name to be plain
// "Boss".
class Boss : public UniqueInstance<Boss> {
 public:
  int awakeInstances = 0;
  // Counts this hook apart from registration: a second Boss is refused as the instance but still
  // gets the call.
  void AwakeInstance() override { ++awakeInstances; }
};

// Tells how often a spawner really produced something; a spawner without a template stays at zero.
class CountingSpawner : public PrefabSpawner {
 public:
  int spawns = 0;
  void OnSpawned() override { ++spawns; }
};

// Templates live in a scene that never plays, as the asset store's do; the game is current.
class PoolsTest : public ::testing::Test {
 protected:
  // Derived fixtures and suites named through an alias inherit this, so the registration is called
  // once per suite and therefore repeatedly within one process.
  static void SetUpTestSuite() { Vorn::Toolkit::RegisterTypes(); }

  // The instance id of the game object made here becomes the id of the pool, so two templates with
  // the same name would still have separate pools.
  PooledObject& MakeTemplate(const std::string& name) {
    return templates.CreateGameObject(name).AddComponent<PooledObject>();
  }

  // Settings must be in place before the manager's creation hook, so it is built inactive.
  PoolsManager& AddManager(std::vector<PoolsManager::PreloadPrefab> preload = {}, bool withContainer = true) {
    GameObject& go = game.CreateGameObject("Pools");
    go.SetActive(false);
    PoolsManager& manager = go.AddComponent<PoolsManager>();
    // The container is a child of the still inactive manager object, and leaving it out makes the
    // manager's own transform the parking place.
    if (withContainer) manager.poolsContainer = &game.CreateGameObject("Parked", &go.Transform()).Transform();
    manager.preloadPrefabs = std::move(preload);
    // Activation runs the creation hook, which does the preloading, so the parked copies already
    // exist when this function returns.
    go.SetActive(true);
    return manager;
  }

  // The default is an inactive copy at the origin, which is how game code takes objects out. A
  // test that needs creation or destruction hooks to run has to pass startActive, since an object
  // that was never active gets neither.
  static PooledObject* TakeOut(PooledObject& prefab, Engine::Transform* parent = nullptr,
                               bool startActive = false) {
    return PoolsManager::InstantiatePrefab(&prefab, parent, Vector3(0), kZeroRotation, startActive);
  }
  // Goes through the game object rather than the marker, so the release has to find the
  // PooledObject by itself.
  static void Release(PooledObject* item) { PoolsManager::ReleaseObject(&item->GameObject()); }

  // The order of these members matters. A newly built Scene becomes the current one, so game comes
  // after templates. Members are destroyed in reverse, so the log capture ends first, then the
  // instances go, and the templates they came from go last.
  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  Engine::Scene game;
  Engine::LogCapture log;
};

// ---- taking out and putting back ----------------------------------------------------------------

using PoolTakeOutTest = PoolsTest;

TEST_F(PoolTakeOutTest, FirstInstanceIsNamedAfterTheTemplateAndComesBackAfterRelease) {
  PoolsManager& manager = AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");

  PooledObject* first = TakeOut(bullet);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Bullet_0");
  EXPECT_EQ(&first->Scene(), &game);
  EXPECT_EQ(first->PoolId(), bullet.GameObject().GetInstanceID());
  EXPECT_TRUE(first->Used());
  // The pointer is kept across the release and the second take-out below, so the pool entry must
  // stay in place and show later changes.
  const PoolsManager::Pool* pool = manager.GetPoolId(first->PoolId());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->totalObjectsCount, 1);
  EXPECT_EQ(bullet.PoolId(), -1);  // the template itself never joins a pool

  Release(first);
  EXPECT_FALSE(first->Used());
  EXPECT_FALSE(first->GameObject().ActiveSelf());
  EXPECT_EQ(first->Transform().Parent(), manager.poolsContainer.Get());
  EXPECT_EQ(pool->freeObjects.Size(), 1u);
  EXPECT_TRUE(pool->usedObjets.empty());

  // Comparing addresses proves reuse: a fresh copy would differ here, be called Bullet_1 and raise
  // the total to 2.
  EXPECT_EQ(TakeOut(bullet), first);
  EXPECT_EQ(first->Name(), "Bullet_0");
  EXPECT_EQ(pool->totalObjectsCount, 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PoolTakeOutTest, ParkedInstancesComeBackOldestFirst) {
  AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  PooledObject* a = TakeOut(bullet);
  PooledObject* b = TakeOut(bullet);
  PooledObject* c = TakeOut(bullet);
  // The release order b, a, c differs from the creation order and from its reverse. A
  // last-in-first-out pool would hand back c, a, b, and one sorted by number a, b, c, so just a
  // queue passes.
  Release(b);
  Release(a);
  Release(c);

  EXPECT_EQ(TakeOut(bullet), b);
  EXPECT_EQ(TakeOut(bullet), a);
  EXPECT_EQ(TakeOut(bullet), c);
  // The queue is empty again and numbers 0 to 2 are taken, so a fourth copy has to be built.
  EXPECT_EQ(TakeOut(bullet)->Name(), "Bullet_3");
}

TEST_F(PoolTakeOutTest, TemplateMayBeGivenAsItsRootObject) {
  AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  GameObject* item =
      PoolsManager::InstantiatePrefab(&bullet.GameObject(), nullptr, Vector3(0), kZeroRotation, false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "Bullet_0");
  PoolsManager::ReleaseObject(item);
  // Taking out through the marker must find what was released through the root object, which shows
  // that both ways of naming the template lead to one pool.
  EXPECT_EQ(TakeOut(bullet), item->GetComponent<PooledObject>());
}

TEST_F(PoolTakeOutTest, NewAndReusedInstancesArePlacedWhereAsked) {
  AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  // A position unlike the requested one, so that a copy which merely kept its template's placement
  // would fail.
  bullet.Transform().SetLocalPosition({9, 9, 9});
  Engine::Transform& user = game.CreateGameObject("User").Transform();
  const Vector3 position(1, 2, 3);
  const Quaternion rotation = Engine::Math::Euler({0, 90, 0});

  // The first pass builds the instance and its closing release parks it, so the second pass gets
  // the same one back. Parking also moves it under the container, which makes the parent check
  // meaningful again.
  for (const bool reused : {false, true}) {
    SCOPED_TRACE(reused ? "reused" : "new");
    PooledObject* item = PoolsManager::InstantiatePrefab(&bullet, &user, position, rotation, true);
    EXPECT_EQ(item->Transform().Parent(), &user);
    EXPECT_EQ(item->Transform().LocalPosition(), position);
    // The angle is converted to a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(item->Transform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(item->GameObject().ActiveInHierarchy());
    Release(item);
  }
}

// Both flags as they stand before the take-out; the copy must follow startActive whatever
// templateActive says.
struct BirthCase {
  bool templateActive;
  bool startActive;
};

class PoolBirthTest : public PoolsTest, public ::testing::WithParamInterface<BirthCase> {};

// A copy taken out inactive must not run its creation hooks before its user activates it, and
// the template is left as it was.
TEST_P(PoolBirthTest, CopyIsBornInTheRequestedStateAndTheTemplateKeepsItsFlag) {
  AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  bullet.GameObject().AddComponent<Recorder>();
  bullet.GameObject().SetActive(GetParam().templateActive);

  PooledObject* item = TakeOut(bullet, nullptr, GetParam().startActive);
  EXPECT_EQ(item->GameObject().ActiveSelf(), GetParam().startActive);
  // The flag alone is not proof. With {true, false}, a copy born active and switched off
  // afterwards would also read as inactive, but it would have counted one awake.
  EXPECT_EQ(item->GetComponent<Recorder>()->awakes, GetParam().startActive ? 1 : 0);
  EXPECT_EQ(bullet.GameObject().ActiveSelf(), GetParam().templateActive);
}

// All four combinations, since the template's flag matches the request in two of them and opposes
// it in the other two.
INSTANTIATE_TEST_SUITE_P(AllFlags, PoolBirthTest,
                         ::testing::Values(BirthCase{true, false}, BirthCase{true, true},
                                           BirthCase{false, false}, BirthCase{false, true}));

// ---- preloading and recording what to preload ---------------------------------------------------

using PoolPreloadTest = PoolsTest;

TEST_F(PoolPreloadTest, PreloadedInstancesAreParkedInactiveAndNumberedInOrder) {
  PooledObject& bullet = MakeTemplate("Bullet");
  bullet.GameObject().AddComponent<Recorder>();
  // One entry asking for three copies. The template is made first because the preload runs inside
  // this call.
  PoolsManager& manager = AddManager({{&bullet, 3}});

  const PoolsManager::Pool* pool = manager.GetPoolId(manager.GetPrefabPoolId(&bullet));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->totalObjectsCount, 3);
  ASSERT_EQ(pool->freeObjects.Size(), 3u);
  const Engine::Transform* container = manager.poolsContainer.Get();
  // No other object is put under the container, so its children are exactly the parked copies, in
  // the order they were built.
  ASSERT_EQ(container->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const GameObject& parked = container->GetChild(i)->GameObject();
    EXPECT_EQ(parked.Name(), "Bullet_" + std::to_string(i));
    EXPECT_FALSE(parked.ActiveSelf());
    EXPECT_FALSE(parked.GetComponent<PooledObject>()->Used());
    // Parked at once: never woken, but its own listener heard the release.
    EXPECT_EQ(parked.GetComponent<Recorder>()->awakes, 0);
    EXPECT_EQ(parked.GetComponent<Recorder>()->releases, 1);
  }
  // Preloaded copies queue up like released ones, so the lowest number leaves first.
  EXPECT_EQ(TakeOut(bullet)->Name(), "Bullet_0");
}

TEST_F(PoolPreloadTest, WithoutAContainerInstancesAreParkedUnderTheManager) {
  PooledObject& bullet = MakeTemplate("Bullet");
  PoolsManager& manager = AddManager({{&bullet, 2}}, /*withContainer=*/false);
  // No "Parked" object was created, so these two children are the preloaded copies themselves. The
  // release below must use the same fallback.
  EXPECT_EQ(manager.Transform().ChildCount(), 2);

  PooledObject* item = TakeOut(bullet);
  Release(item);
  EXPECT_EQ(item->Transform().Parent(), &manager.Transform());
}

TEST_F(PoolPreloadTest, SaveCurrentToPreloadingRecordsEveryPoolInCreationOrder) {
  PooledObject& older = MakeTemplate("Older");  // lower instance id, but its pool comes second
  PooledObject& newer = MakeTemplate("Newer");
  PoolsManager& manager = AddManager();

  for (int i = 0; i < 2; ++i) TakeOut(newer);
  std::vector<PooledObject*> wave;
  for (int i = 0; i < 7; ++i) wave.push_back(TakeOut(older));
  for (PooledObject* item : wave) Release(item);
  for (int i = 0; i < 3; ++i) TakeOut(older);  // reused: the run still needed only 7

  // Older now has 3 copies in use and 4 parked. What gets recorded is their sum, 7, not the 3 in
  // use nor the 10 take-outs. The manager started with an empty preload list, so both entries come
  // from this call.
  manager.SaveCurrentToPreloading();
  ASSERT_EQ(manager.preloadPrefabs.size(), 2u);
  EXPECT_EQ(manager.preloadPrefabs[0].prefab.Get(), &newer);
  EXPECT_EQ(manager.preloadPrefabs[0].preloadCount, 2);
  EXPECT_EQ(manager.preloadPrefabs[1].prefab.Get(), &older);
  EXPECT_EQ(manager.preloadPrefabs[1].preloadCount, 7);
}

// ---- objects that are not pooled, and callers' mistakes -----------------------------------------

struct PlainReleaseCase {
  const char* name;
  bool withMarker;
  bool throughMarker;  // ReleasePooledObject instead of ReleaseObject
};

// Each case must end like an ordinary destroy: alive until the frame ends, then gone, with no
// warning, because an object without a pool is not a mistake.
class PlainReleaseTest : public PoolsTest, public ::testing::WithParamInterface<PlainReleaseCase> {};

TEST_P(PlainReleaseTest, DestroysTheObjectAtTheEndOfTheFrame) {
  AddManager();
  GameObject& go = game.CreateGameObject("Placed by hand");
  if (GetParam().withMarker) go.AddComponent<PooledObject>();
  // A Ref turns false once its object is destroyed, so it can be asked after the frame, when the
  // plain reference must no longer be used.
  Ref<GameObject> ref(go);

  if (GetParam().throughMarker)
    PoolsManager::ReleasePooledObject(go.GetComponent<PooledObject>());
  else
    PoolsManager::ReleaseObject(&go);
  EXPECT_TRUE(ref);
  game.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// throughMarker requires withMarker, because the release then takes the marker from the object.
// That leaves three valid combinations.
INSTANTIATE_TEST_SUITE_P(Objects, PlainReleaseTest,
                         ::testing::Values(PlainReleaseCase{"WithoutMarker", false, false},
                                           PlainReleaseCase{"MarkerWithoutPool", true, false},
                                           PlainReleaseCase{"MarkerWithoutPoolThroughMarker", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

using PoolMistakesTest = PoolsTest;

TEST_F(PoolMistakesTest, SecondReleaseWarnsAndChangesNothing) {
  PoolsManager& manager = AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  PooledObject* item = TakeOut(bullet);
  Release(item);
  // The instance is already marked as not used, which is how the second call is recognised.
  Release(item);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Releasing a non used object"), 1);
  // A second entry would make this 2, and the two take-outs below would then give the same
  // instance to two users.
  EXPECT_EQ(manager.GetPoolId(item->PoolId())->freeObjects.Size(), 1u);
  EXPECT_EQ(TakeOut(bullet), item);
  EXPECT_EQ(TakeOut(bullet)->Name(), "Bullet_1");  // it was not parked twice
}

TEST_F(PoolMistakesTest, ReleaseIntoAnUnknownPoolWarnsAndLeavesTheObjectAlone) {
  AddManager();
  Engine::Transform& user = game.CreateGameObject("User").Transform();
  GameObject& go = game.CreateGameObject("Stray", &user);
  PooledObject& marker = go.AddComponent<PooledObject>();
  // Marks the object as used and ties it to an id for which no pool exists. Unlike the id -1 of an
  // object outside pools, this does not lead to destruction: the object keeps its flags and its
  // parent.
  marker.AddToPool(-12345);

  PoolsManager::ReleaseObject(&go);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Releasing used object but no pool found"));
  EXPECT_TRUE(marker.Used());
  EXPECT_TRUE(go.ActiveSelf());
  EXPECT_EQ(go.Transform().Parent(), &user);
  game.Frame(0.02f);
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(PoolMistakesTest, WithoutAManagerPooledTemplatesBehaveLikeOrdinaryOnes) {
  PooledObject& bullet = MakeTemplate("Bullet");
  Engine::Transform& user = game.CreateGameObject("User").Transform();

  PooledObject* item =
      PoolsManager::InstantiatePrefab(&bullet, &user, Vector3(1, 0, 0), kZeroRotation, false);
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "Trying to instantiate a pooled object whereas ther is no PoolsManager in "
                      "the scene"));
  ASSERT_NE(item, nullptr);
  // The "(Clone)" suffix tells an ordinary copy from a pooled one, which would be Bullet_0.
  // Parent, position and inactive start are still honoured on this path.
  EXPECT_EQ(item->Name(), "Bullet(Clone)");
  EXPECT_EQ(item->PoolId(), -1);
  EXPECT_EQ(item->Transform().Parent(), &user);
  EXPECT_EQ(item->Transform().LocalPosition(), Vector3(1, 0, 0));
  EXPECT_FALSE(item->GameObject().ActiveSelf());

  Ref<PooledObject> ref(item);
  // With no pool to return to, releasing means destroying, so callers can use the same pair of
  // calls with or without a manager.
  Release(item);
  game.Frame(0.02f);
  EXPECT_FALSE(ref);
}

// Every way a pooled instance can be destroyed behind the pool's back.
enum class DirectDestruction { InUse, ParkedAfterUse, PreloadedNeverActive, ParkedThisFrame };

// The cases differ in where the instance is when it is destroyed and in whether its destruction
// hook can tell the pool about it.
struct DestructionCase {
  const char* name;
  DirectDestruction how;
  bool warns;  // only objects that were ever active get a destruction hook
};

class DirectDestructionTest : public PoolsTest, public ::testing::WithParamInterface<DestructionCase> {};

TEST_P(DirectDestructionTest, DestroyedInstanceIsNeverHandedOutAgain) {
  PooledObject& bullet = MakeTemplate("Bullet");
  const bool preload = GetParam().how == DirectDestruction::PreloadedNeverActive;
  PoolsManager& manager = preload ? AddManager({{&bullet, 1}}) : AddManager();
  // The preloaded victim is read from the front of the queue without taking it out, since it has
  // to be destroyed while still parked and never active.
  PooledObject* victim = preload ? manager.GetPoolFromPrefab(&bullet)->freeObjects.Front().Get()
                                 : TakeOut(bullet, nullptr, /*startActive=*/true);
  if (GetParam().how == DirectDestruction::ParkedAfterUse ||
      GetParam().how == DirectDestruction::ParkedThisFrame)
    Release(victim);
  Ref<PooledObject> ref(victim);

  game.Destroy(&victim->GameObject());
  // ParkedThisFrame skips this frame on purpose: the victim is then marked for destruction but
  // still alive when the next copy is requested.
  if (GetParam().how != DirectDestruction::ParkedThisFrame) {
    game.Frame(0.02f);
    EXPECT_FALSE(ref);
    // A preloaded victim that was never active gets no such hook, so nothing is claimed about the
    // lists in that case; the pool has to notice the dead entry at the next take-out.
    if (GetParam().warns) {  // its destruction hook took it out of the pool
      const PoolsManager::Pool* pool = manager.GetPoolFromPrefab(&bullet);
      EXPECT_TRUE(pool->freeObjects.Empty());
      EXPECT_TRUE(pool->usedObjets.empty());
    }
  }

  PooledObject* next = TakeOut(bullet);
  // This matters most for ParkedThisFrame, where the victim still exists and could be handed out
  // although it will be gone at the end of the frame.
  EXPECT_NE(next, ref.Get());
  // The dead instance's number is not given out again.
  EXPECT_EQ(next->Name(), "Bullet_1");
  game.Frame(0.02f);
  EXPECT_FALSE(ref);
  // Counted after the last frame, because for ParkedThisFrame the destruction hook runs only
  // there. The text must match exactly, including the name joined to the next word.
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Pooled object Bullet_0destroyed whereas not ready. You should not destroy "
                      "a pooled , but use the PoolsManager"),
            GetParam().warns ? 1 : 0);
  const PoolsManager::Pool* pool = manager.GetPoolId(next->PoolId());
  // One entry means that the InUse victim did not stay behind in the list of used objects.
  ASSERT_EQ(pool->usedObjets.size(), 1u);
  EXPECT_EQ(pool->usedObjets[0].Get(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DirectDestructionTest,
    ::testing::Values(DestructionCase{"InUse", DirectDestruction::InUse, true},
                      DestructionCase{"ParkedAfterUse", DirectDestruction::ParkedAfterUse, true},
                      DestructionCase{"PreloadedNeverActive", DirectDestruction::PreloadedNeverActive, false},
                      DestructionCase{"ParkedThisFrame", DirectDestruction::ParkedThisFrame, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- returning everything under a parent --------------------------------------------------------

using ReleaseAllTest = PoolsTest;

TEST_F(ReleaseAllTest, NestedPooledObjectsGoBackOnTheirOwn) {
  PoolsManager& manager = AddManager();
  PooledObject& crate = MakeTemplate("Crate");
  templates.CreateGameObject("Slot", &crate.Transform());
  PooledObject& coin = MakeTemplate("Coin");
  Engine::Transform& level = game.CreateGameObject("Level").Transform();
  GameObject& scenery = game.CreateGameObject("Scenery", &level);

  PooledObject* outer = TakeOut(crate, &level, true);
  // The coin hangs inside the crate, so parking the crate carries the coin along with it.
  PooledObject* inner = TakeOut(coin, outer->Transform().Find("Slot"), true);
  PooledObject* hidden = TakeOut(coin, &level, false);  // inactive ones count too

  PoolsManager::ReleaseAllPooledChildren(&level);
  const Engine::Transform* container = manager.poolsContainer.Get();
  for (PooledObject* item : {outer, inner, hidden}) {
    SCOPED_TRACE(item->Name());
    EXPECT_FALSE(item->Used());
    // Both coins must sit directly under the container. A coin left in the crate's slot would come
    // out again with the next user of the crate.
    EXPECT_EQ(item->Transform().Parent(), container);
  }
  // A coin released once with its crate and once more by itself would have logged a warning.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
  // Gives a pending destruction time to happen, so the check on the scenery covers that as well as
  // its parent.
  game.Frame(0.02f);
  EXPECT_EQ(scenery.Transform().Parent(), &level);  // only pooled objects are touched
}

// ---- clearing -----------------------------------------------------------------------------------

enum class ClearBy { Clear, ApplicationQuit, ManagerDestroyed };

// Each value is one way in which all instances go at once, with the pool itself as the cause.
class PoolClearTest : public PoolsTest, public ::testing::WithParamInterface<ClearBy> {};

TEST_P(PoolClearTest, EveryInstanceIsDestroyedWithoutWarnings) {
  PoolsManager& manager = AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  // Both were active once, so both get destruction hooks that could complain.
  Ref<PooledObject> inUse(TakeOut(bullet, nullptr, true));
  PooledObject* parked = TakeOut(bullet, nullptr, true);
  // One instance stays in use and one is parked, so both lists of the pool are covered.
  Release(parked);
  Ref<PooledObject> parkedRef(parked);

  switch (GetParam()) {
    case ClearBy::Clear:
      manager.Clear();
      break;
    case ClearBy::ApplicationQuit:
      game.Quit();
      break;
    case ClearBy::ManagerDestroyed:
      game.Destroy(&manager.GameObject());
      break;
  }
  // Lets the destruction finish whichever trigger was chosen.
  game.Frame(0.02f);
  EXPECT_FALSE(inUse);
  EXPECT_FALSE(parkedRef);
  // Destroying the same two instances directly would log a warning for each, as
  // DirectDestructionTest shows; the pool's own clearing has to keep them silent.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Triggers, PoolClearTest,
                         ::testing::Values(ClearBy::Clear, ClearBy::ApplicationQuit,
                                           ClearBy::ManagerDestroyed));

TEST_F(PoolsTest, ClearedPoolStaysAndStartsCountingAgain) {
  PoolsManager& manager = AddManager();
  PooledObject& bullet = MakeTemplate("Bullet");
  TakeOut(bullet);
  TakeOut(bullet);
  manager.Clear();

  // No frame has run since Clear, so the lists and the count must be reset by the call itself and
  // not by later destruction hooks. The pool entry survives, and numbering restarts at 0.
  const PoolsManager::Pool* pool = manager.GetPoolId(manager.GetPrefabPoolId(&bullet));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->totalObjectsCount, 0);
  EXPECT_TRUE(pool->freeObjects.Empty());
  EXPECT_TRUE(pool->usedObjets.empty());
  EXPECT_EQ(TakeOut(bullet)->Name(), "Bullet_0");
}

// ---- listeners ----------------------------------------------------------------------------------

class PoolListenersTest : public PoolsTest {
 protected:
  void SetUp() override { g_trace = &trace; }
  // The trace dies with the fixture, and a recorder in a later test would otherwise write through
  // a dangling pointer.
  void TearDown() override { g_trace = nullptr; }

  // Meant for templates: their scene does not play, so the tag is in place before a copy is made
  // or a hook fires.
  Recorder& AddRecorder(GameObject& go, const std::string& tag) {
    Recorder& r = go.AddComponent<Recorder>();
    r.tag = tag;
    return r;
  }

  std::vector<std::string> trace;
};

// Callers take objects out inactive, and the pool deactivates objects before releasing them:
// the object's own listeners are reached all the same; below it, inactive subtrees are not.
TEST_F(PoolListenersTest, OwnListenersAlwaysHearDescendantsOnlyWhileActive) {
  AddManager();
  PooledObject& root = MakeTemplate("Root");
  AddRecorder(root.GameObject(), "root");
  GameObject& a = templates.CreateGameObject("A", &root.Transform());
  AddRecorder(a, "a");
  AddRecorder(templates.CreateGameObject("A1", &a.Transform()), "a1");
  GameObject& b = templates.CreateGameObject("B", &root.Transform());
  AddRecorder(b, "b");
  AddRecorder(templates.CreateGameObject("B1", &b.Transform()), "b1");
  // B1 keeps its own flag set and is silenced by its parent alone, so the case covers a whole
  // subtree and not just one object.
  b.SetActive(false);
  AddRecorder(templates.CreateGameObject("C", &root.Transform()), "c");

  // The copy is inactive throughout, so A, A1 and C are never active in the hierarchy, yet they
  // are heard. What counts below the root is the flags between a listener and the root, not the
  // root's own flag.
  PooledObject* item = TakeOut(root);
  Release(item);
  // The calls run depth first with parents before children: root, a, a1, then c. Release repeats
  // the order of reset.
  EXPECT_EQ(trace, (std::vector<std::string>{"reset root", "reset a", "reset a1", "reset c", "release root",
                                             "release a", "release a1", "release c"}));
}

// ---- singletons ---------------------------------------------------------------------------------

class UniqueInstanceTest : public ::testing::Test {
 protected:
  // The object is active, so the creation hook runs within AddComponent and the returned Boss has
  // already been registered or refused.
  Boss& AddBoss(const std::string& name) { return game.CreateGameObject(name).AddComponent<Boss>(); }

  Engine::Scene game;
  Engine::LogCapture log;
};

TEST_F(UniqueInstanceTest, LaterInstanceWarnsStillAwakesAndStaysUnregistered) {
  Boss& first = AddBoss("first");
  EXPECT_EQ(Boss::Instance(), &first);
  Boss& second = AddBoss("second");
  EXPECT_EQ(log.Count(LogLevel::Warning, "There is more than one instance of type Boss"), 1);
  EXPECT_EQ(first.awakeInstances, 1);
  EXPECT_EQ(second.awakeInstances, 1);
  EXPECT_EQ(Boss::Instance(), &first);
  // Destruction would show only after a frame, so one is run before checking that the second
  // instance still exists.
  game.Frame(0.02f);
  EXPECT_TRUE(Ref<Boss>(second));  // not destroyed either
}

TEST_F(UniqueInstanceTest, WarningNamesTheClassWithItsNamespaces) {
  game.CreateGameObject("a").AddComponent<PoolsManager>();
  // The second manager triggers the warning, and the name in it uses dots where C++ has "::".
  game.CreateGameObject("b").AddComponent<PoolsManager>();
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "There is more than one instance of type Vorn.Toolkit.PoolsManager"));
}

TEST_F(UniqueInstanceTest, DestroyedInstanceLeavesRoomForANewOne) {
  Boss& first = AddBoss("first");
  game.Destroy(&first.GameObject());
  game.Frame(0.02f);
  // The registration is gone along with the object, so the next Boss is accepted as the first one
  // and no duplicate warning appears.
  EXPECT_EQ(Boss::Instance(), nullptr);
  Boss& next = AddBoss("next");
  EXPECT_EQ(Boss::Instance(), &next);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(UniqueInstanceTest, EveryNewSceneStartsWithoutARegistration) {
  Boss& first = AddBoss("first");
  {
    // Building this scene makes it current, and Instance() answers for the current scene, so the
    // first Boss is hidden but not lost.
    Engine::Scene next;
    EXPECT_EQ(Boss::Instance(), nullptr);
    Boss& other = next.CreateGameObject("other").AddComponent<Boss>();
    EXPECT_EQ(Boss::Instance(), &other);
  }
  // The inner scene is gone, so game has to be made current again by hand. The first Boss must
  // then be found without having been registered anew.
  game.MakeCurrent();
  EXPECT_EQ(Boss::Instance(), &first);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST(DottedClassNameTest, ReadsLikeTheFullNameOfAManagedClass) {
  using Vorn::Toolkit::DottedClassName;
  EXPECT_EQ(DottedClassName(typeid(PoolsManager)), "Vorn.Toolkit.PoolsManager");
  // The unnamed namespace leaves no trace in the result, while in the next case the template
  // argument is dotted as well.
  EXPECT_EQ(DottedClassName(typeid(Boss)), "Boss");
  EXPECT_EQ(DottedClassName(typeid(Vorn::Toolkit::GenericPrefabSpawner<Engine::Transform>)),
            "Vorn.Toolkit.GenericPrefabSpawner<Engine.Transform>");
}

// ---- spawners -----------------------------------------------------------------------------------

class PrefabSpawnerTest : public PoolsTest {
 protected:
  // Built inactive so the creation hook sees the template.
  PrefabSpawner& AddSpawner(Engine::Transform* prefab, Engine::Transform* parent = nullptr) {
    GameObject& go = game.CreateGameObject("Spawner", parent);
    go.SetActive(false);
    PrefabSpawner& spawner = go.AddComponent<PrefabSpawner>();
    spawner.prefab = prefab;
    // Activation spawns right away, so a caller gets a spawner that already holds its first
    // instance.
    go.SetActive(true);
    return spawner;
  }
};

TEST_F(PrefabSpawnerTest, SpawnKeepsOneInstanceAtTheSpawnersOrigin) {
  AddManager();
  PooledObject& coin = MakeTemplate("Coin");
  // Position, scale, rotation and active flag all differ from what a spawned copy should have, so
  // each check below fails if the template's value leaks through.
  coin.Transform().SetLocalPosition({5, 5, 5});
  coin.Transform().SetLocalScale({2, 2, 2});
  coin.Transform().SetLocalEulerAngles({0, 45, 0});
  coin.GameObject().SetActive(false);

  PrefabSpawner& spawner = AddSpawner(&coin.Transform());
  ASSERT_EQ(spawner.Transform().ChildCount(), 1);
  // The reference stays valid across Spawn and Clean because a pooled instance is parked, not
  // destroyed.
  const Engine::Transform& spawned = *spawner.Transform().GetChild(0);
  EXPECT_EQ(spawned.Name(), "Coin_0");
  EXPECT_EQ(spawned.LocalPosition(), Vector3(0));
  EXPECT_EQ(spawned.LocalScale(), Vector3(1));
  EXPECT_NEAR(spawned.LocalEulerAngles().y, 0, 1e-3);
  EXPECT_TRUE(spawned.GameObject().ActiveInHierarchy());

  spawner.Spawn();  // the old instance goes back first, so it is the one that comes out
  ASSERT_EQ(spawner.Transform().ChildCount(), 1);
  EXPECT_EQ(spawner.Transform().GetChild(0), &spawned);

  spawner.Clean();
  // No frame is needed here: parking moves the instance away at once.
  EXPECT_EQ(spawner.Transform().ChildCount(), 0);
  EXPECT_FALSE(spawned.GameObject().GetComponent<PooledObject>()->Used());
}

TEST_F(PrefabSpawnerTest, CleanRemovesEveryChildAndSpawnReplacesOrdinaryInstances) {
  GameObject& rock = templates.CreateGameObject("Rock");
  // Rock has no PooledObject, so it is copied in the ordinary way and needs no manager.
  PrefabSpawner& spawner = AddSpawner(&rock.Transform());
  game.CreateGameObject("Leftover", &spawner.Transform());
  // The rock spawned on activation plus the leftover, which the spawner did not create but removes
  // all the same.
  ASSERT_EQ(spawner.Transform().ChildCount(), 2);

  spawner.Spawn();
  // Ordinary children are destroyed at the end of the frame, so the count is meaningful only after
  // it.
  game.Frame(0.02f);
  ASSERT_EQ(spawner.Transform().ChildCount(), 1);
  EXPECT_EQ(spawner.Transform().GetChild(0)->Name(), "Rock(Clone)");
}

TEST_F(PrefabSpawnerTest, PooledSpawnerCleansWhenPutBackAndSpawnsWhenTakenOut) {
  PoolsManager& manager = AddManager();
  PooledObject& coin = MakeTemplate("Coin");
  PooledObject& crate = MakeTemplate("Crate");
  // The template's scene does not play, so this spawner stays idle until a copy of the crate is
  // taken out.
  crate.GameObject().AddComponent<PrefabSpawner>().prefab = &coin.Transform();

  PooledObject* item = TakeOut(crate, nullptr, true);
  // An active first take-out brings both the creation hook and the reset, and each can spawn. One
  // child must remain, because a spawn first returns the previous instance.
  ASSERT_EQ(item->Transform().ChildCount(), 1);
  Release(item);
  EXPECT_EQ(item->Transform().ChildCount(), 0);
  const PoolsManager::Pool* coins = manager.GetPoolId(manager.GetPrefabPoolId(&coin));
  EXPECT_TRUE(coins->usedObjets.empty());

  EXPECT_EQ(TakeOut(crate), item);  // taken out inactive, as the game does
  // The crate is inactive and was created long before, so this coin can come only from the reset
  // that the pool announces.
  ASSERT_EQ(item->Transform().ChildCount(), 1);
  EXPECT_EQ(coins->usedObjets.size(), 1u);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PrefabSpawnerTest, RecursiveSpawnReachesSpawnersOncePerLevelOfNesting) {
  AddManager();
  PooledObject& coin = MakeTemplate("Coin");
  GameObject& root = game.CreateGameObject("Root");
  CountingSpawner& outer = game.CreateGameObject("Outer", &root.Transform()).AddComponent<CountingSpawner>();
  GameObject& holder = game.CreateGameObject("Holder", &outer.Transform());
  CountingSpawner& deep = game.CreateGameObject("Deep", &holder.Transform()).AddComponent<CountingSpawner>();
  // The template is set after AddComponent has run the creation hook, so nothing has spawned yet
  // and the counts below come from RecursiveSpawn alone.
  deep.prefab = &coin.Transform();  // the outer one has no template, so it keeps its children
  CountingSpawner& side = game.CreateGameObject("Side", &root.Transform()).AddComponent<CountingSpawner>();
  side.prefab = &coin.Transform();

  PrefabSpawner::RecursiveSpawn(&root);
  EXPECT_EQ(outer.spawns, 0);
  // Deep is reached once from the root and once more through Outer, the one spawner above it: 1 +
  // 1 = 2. Side has no spawner above it and gets 1. Holder is a plain object and adds nothing.
  EXPECT_EQ(deep.spawns, 2);
  EXPECT_EQ(side.spawns, 1);
  // Two spawns still leave one child, since the second puts the first coin back before taking one
  // out.
  EXPECT_EQ(deep.Transform().ChildCount(), 1);
  EXPECT_EQ(side.Transform().ChildCount(), 1);
}

// ---- delayed release ----------------------------------------------------------------------------

class DelayedDestroyTest : public PoolsTest {
 protected:
  // The settings go on the template, whose scene does not play, so the countdown runs in the
  // copies alone.
  PooledObject& MakeSpark(float delay, bool unscaled) {
    PooledObject& spark = MakeTemplate("Spark");
    DelayedDestroy& timer = spark.GameObject().AddComponent<DelayedDestroy>();
    timer.delay = delay;
    timer.unscaledTime = unscaled;
    return spark;
  }
  // Frames run until the instance is back in its pool, or limit frames.
  int FramesUntilReleased(PooledObject* item, float dt, int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      game.Frame(dt);
      // Asking the item after its release is possible because a pooled object is parked rather
      // than destroyed. The item has to be in use on entry, or the result is 1 whatever the timer
      // does; -1 means that the limit was reached.
      if (!item->Used()) return frame;
    }
    return -1;
  }
};

struct ClockCase {
  const char* name;
  bool unscaled;
  int frames;  // at time scale 0.5, 0.1 s frames, 0.93 s delay
};

class DelayedDestroyClockTest : public DelayedDestroyTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DelayedDestroyClockTest, ReleasesOnceItsDelayHasPassed) {
  AddManager();
  game.GetClock().timeScale = 0.5f;
  PooledObject* item = TakeOut(MakeSpark(0.93f, GetParam().unscaled), nullptr, true);
  EXPECT_EQ(FramesUntilReleased(item, 0.1f), GetParam().frames);
}

// Game time advances 0.1 * 0.5 = 0.05 s a frame: 18 frames give 0.90 and 19 give 0.95, past 0.93.
// Real time advances 0.1 s: 9 frames give 0.9 and 10 give 1.0. The delay is no multiple of either
// step, so rounding cannot shift the result.
INSTANTIATE_TEST_SUITE_P(Clocks, DelayedDestroyClockTest,
                         ::testing::Values(ClockCase{"GameTime", false, 19}, ClockCase{"RealTime", true, 10}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DelayedDestroyTest, ReusedInstanceStartsAFreshCountdown) {
  AddManager();
  PooledObject& spark = MakeSpark(0.25f, false);
  PooledObject* item = TakeOut(spark, nullptr, true);
  // Elapsed time runs 0.1, 0.2, 0.3, and the third value is the first past 0.25.
  ASSERT_EQ(FramesUntilReleased(item, 0.1f), 3);

  PooledObject* again = TakeOut(spark);
  ASSERT_EQ(again, item);
  again->GameObject().SetActive(true);
  // If the 0.3 s from the first use were kept, the instance would go back after one frame instead
  // of three.
  EXPECT_EQ(FramesUntilReleased(again, 0.1f), 3);
}

TEST_F(DelayedDestroyTest, WithoutAPoolTheObjectIsDestroyed) {
  GameObject& go = game.CreateGameObject("Debris");
  go.AddComponent<DelayedDestroy>().delay = 0.15f;
  Ref<GameObject> ref(go);
  // 0.1 s is short of the 0.15 s delay; the second frame brings the total to 0.2 s, and the object
  // is gone by the end of that same frame.
  game.Frame(0.1f);
  EXPECT_TRUE(ref);
  game.Frame(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(DelayedDestroyTest, DelayReleaseObjectWaitsInGameTime) {
  AddManager();
  PooledObject* item = TakeOut(MakeTemplate("Bullet"), nullptr, true);
  game.GetClock().timeScale = 0.5f;
  GameObject& runner = game.CreateGameObject("Runner");
  // The coroutine runs on a separate object, so the wait does not depend on the item that it will
  // deactivate and park.
  runner.Transform().StartCoroutine(PoolsManager::DelayReleaseObject(&item->GameObject(), 0.25f));
  // At half speed a frame counts 0.05 s, so 0.25 s takes 5 frames; measured in real time it would
  // take 3.
  EXPECT_EQ(FramesUntilReleased(item, 0.1f), 5);
}

// ---- designer data ------------------------------------------------------------------------------

TEST_F(PoolsTest, DesignerDataPreloadsThroughTheRegisteredNames) {
  TestSupport::TempDir dir;
  // Creates the missing folders for paths such as fx/Spark.json. The stream is a temporary, so the
  // file is flushed and closed by the end of the statement, before the database reads it.
  auto write = [&](const std::string& relative, const std::string& text) {
    const std::string path = dir.File(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  };
  // Type and field names here are looked up by their registered spelling, so changing one in the
  // registration breaks such data. Other files refer to this one by its relative path without the
  // extension.
  write("fx/Spark.json", R"({"type": "Template", "root": {"name": "Spark", "components": [
    {"type": "PooledObject"},
    {"type": "DelayedDestroy", "fields": {"delay": 0.5, "unscaledTime": true}}]}})");
  // The container is given by the name of a child in the same template, and the preload entry by
  // the asset name of another file.
  write("Pools.json", R"({"type": "Template", "root": {"name": "Pools", "components": [
    {"type": "PoolsManager", "fields": {"poolsContainer": {"ref": "Parked"},
      "preloadPrefabs": [{"prefab": {"asset": "fx/Spark"}, "preloadCount": 2}]}}],
    "children": [{"name": "Parked"}]}})");
  write("Fountain.json", R"({"type": "Template", "root": {"name": "Fountain", "components": [
    {"type": "PrefabSpawner", "fields": {"prefab": {"asset": "fx/Spark"}}}]}})");
  Engine::AssetDatabase db;
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list of problems.
  ASSERT_TRUE(db.LoadFolder(dir.Path())) << db.Problems().front().ToString();

  // Creating the copy runs the preload, so the container reference and the list must already be
  // filled in when the manager's creation hook starts.
  GameObject& pools = game.Instantiate(*db.Load<GameObject>("Pools"));
  const Engine::Transform* parked = pools.Transform().Find("Parked");
  ASSERT_EQ(parked->ChildCount(), 2);
  EXPECT_EQ(parked->GetChild(1)->Name(), "Spark_1");

  GameObject& fountain = game.Instantiate(*db.Load<GameObject>("Fountain"));
  ASSERT_EQ(fountain.Transform().ChildCount(), 1);
  // The fountain spawns as soon as it is created and takes the oldest of the two parked sparks,
  // which leaves one behind. A new copy would have been called Spark_2.
  EXPECT_EQ(fountain.Transform().GetChild(0)->Name(), "Spark_0");
  EXPECT_EQ(parked->ChildCount(), 1);
}

}  // namespace
