/*
 * Drives scenes through hand-picked frame lengths and compares what happened with an exact list.
 * Tracer components append "tag.Hook" strings to the vector behind g_trace, which the
 * LifecycleTest fixture points at its own member while a test runs. Tests clear that vector
 * between phases, so an expectation covers just the calls made since the last clear. The later
 * suites use no trace: they read component lookups, transforms, per-scene statics and the clock
 * directly, and count physics steps or updates with small components declared inside the test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace Engine;

namespace {

// Null outside LifecycleTest, which makes Tracer silent there. A scene local to a test body dies
// before TearDown clears this pointer, so any hooks run by its destruction still write into a live
// vector.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
 public:
  std::string tag = "t";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) {
    if (g_trace) g_trace->push_back(tag + "." + hook);
  }
};

class NoHooks : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  Scene scene;
  // With a 0.02 s step, a 0.02 s frame holds one physics step. The 0.01 s frame below leaves 0.01
  // s in the accumulator, under one step, so FixedUpdate is absent from its list, and Start is
  // absent because it runs once.
  scene.GetClock().fixedDeltaTime = 0.02f;
  GameObject& go = scene.CreateGameObject("a");
  go.AddComponent<Tracer>();
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  trace.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Start", "t.FixedUpdate", "t.Update", "t.LateUpdate"}));
  trace.clear();
  scene.Frame(0.01f);  // not enough time for a physics step
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Update", "t.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationToAwake) {
  Scene scene;
  GameObject& parent = scene.CreateGameObject("parent");
  parent.SetActive(false);
  GameObject& child = scene.CreateGameObject("child", &parent.Transform());
  auto& t = child.AddComponent<Tracer>();
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  trace.clear();
  t.SetEnabled(false);
  parent.SetActive(false);  // already disabled: no second OnDisable
  EXPECT_EQ(trace, (std::vector<std::string>{"t.OnDisable"}));
  trace.clear();
  // Activating the parent does not enable the disabled component; OnEnable comes from SetEnabled
  // below. Start is still owed because no frame has run yet, and 0.016 s is too short for a
  // physics step, hence no FixedUpdate.
  parent.SetActive(true);
  t.SetEnabled(true);
  scene.Frame(0.016f);
  EXPECT_EQ(trace, (std::vector<std::string>{"t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentStillAwakesButNeverStarts) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("a");
  go.SetActive(false);
  // Disabled before it ever woke, so no OnDisable is owed. Activation then runs Awake whatever the
  // enabled flag says, while OnEnable, Start and the frame hooks wait for the flag.
  go.AddComponent<Tracer>().SetEnabled(false);
  go.SetActive(true);
  scene.Frame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("a");
  GameObject& child = scene.CreateGameObject("child", &go.Transform());
  auto& tracer = child.AddComponent<Tracer>();
  Ref<GameObject> ref(go);
  Ref<Tracer> childRef(tracer);
  scene.Frame(0.02f);
  trace.clear();

  // Only the parent is named: the child and its tracer go with it, which is why the object count
  // drops from 2 to 0.
  scene.Destroy(&go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_TRUE(childRef);
  EXPECT_TRUE(trace.empty());
  scene.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // It still ran this frame, then went.
  EXPECT_EQ(trace, (std::vector<std::string>{"t.FixedUpdate", "t.Update", "t.LateUpdate", "t.OnDisable",
                                             "t.OnDestroy"}));
  EXPECT_EQ(scene.ObjectCount(), 0);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, RecycledSlotNeverRevivesAnOldReference) {
  Scene scene;
  Ref<GameObject> old(scene.CreateGameObject("old"));
  // Frees the object at once, so the next one created may take its place in storage. A reference
  // that compared only the place would then find the new object; the old one has to stay empty.
  scene.DestroyImmediate(old.Get());
  GameObject& fresh = scene.CreateGameObject("fresh");
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(fresh));
  EXPECT_NE(old.Get(), &fresh);
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("a");
  auto& t = go.AddComponent<Tracer>();
  scene.Destroy(&t);
  scene.Frame(0.02f);
  EXPECT_EQ(go.GetComponent<Tracer>(), nullptr);
  EXPECT_EQ(go.ComponentCount(), 1);  // the Transform
}

// OnDestroy undoes what Awake did; a component that never woke has nothing to undo.
TEST_F(LifecycleTest, ComponentDestroyedAloneGetsOnDestroyOnlyIfItWoke) {
  Scene scene;
  GameObject& awake = scene.CreateGameObject("awake");
  GameObject& asleep = scene.CreateGameObject("asleep");
  asleep.SetActive(false);
  auto& woke = awake.AddComponent<Tracer>();
  woke.tag = "woke";
  auto& never = asleep.AddComponent<Tracer>();
  never.tag = "never";
  scene.Frame(0.02f);
  trace.clear();
  scene.Destroy(&woke);
  scene.Destroy(&never);
  scene.Frame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"woke.FixedUpdate", "woke.Update", "woke.LateUpdate",
                                             "woke.OnDisable", "woke.OnDestroy"}));
  EXPECT_EQ(asleep.GetComponent<Tracer>(), nullptr);
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreRegistered) {
  EXPECT_EQ(HookMaskOf<NoHooks>(), 0u);
  // Tracer overrides Awake, OnEnable, Start, OnDisable and OnDestroy too, yet the mask holds just
  // the three hooks that run frame after frame.
  EXPECT_EQ(HookMaskOf<Tracer>(), HookBits::Update | HookBits::FixedUpdate | HookBits::LateUpdate);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      auto& t = Scene().CreateGameObject("late").AddComponent<Tracer>();
      t.tag = "late";
    }
  };
  Scene scene;
  scene.GetClock().fixedDeltaTime = 1.0f;  // keep physics steps out of this trace
  scene.CreateGameObject("s").AddComponent<Spawner>();
  scene.Frame(0.016f);
  // Its creation hooks ran inside AddComponent, before the tag was set.
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  trace.clear();
  // The object made during the last Update was left out of the rest of that frame, LateUpdate
  // included; its Start comes now, ahead of its first Update.
  scene.Frame(0.016f);
  EXPECT_EQ(trace, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(HierarchyTest, LookupsWalkDepthFirstAndRespectActiveFlags) {
  Scene scene;
  GameObject& root = scene.CreateGameObject("root");
  GameObject& a = scene.CreateGameObject("a", &root.Transform());
  GameObject& a1 = scene.CreateGameObject("a1", &a.Transform());
  GameObject& b = scene.CreateGameObject("b", &root.Transform());
  auto& ta1 = a1.AddComponent<NoHooks>();
  auto& tb = b.AddComponent<NoHooks>();
  std::vector<NoHooks*> all;
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<NoHooks*>{&ta1, &tb}));
  // Hides a1 as well, since a1 is inactive through its parent. Lookups then skip it and reach b,
  // unless the argument true asks for inactive objects too.
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<NoHooks>(), &tb);
  EXPECT_EQ(root.GetComponentInChildren<NoHooks>(true), &ta1);
  EXPECT_EQ(a1.GetComponentInParent<NoHooks>(), nullptr);  // a1 is inactive through a
  EXPECT_EQ(a1.GetComponentInParent<NoHooks>(true), &ta1);
  EXPECT_EQ(scene.FindObjectOfType<NoHooks>(), &tb);
  EXPECT_EQ(root.Transform().Find("a/a1"), &a1.Transform());
  EXPECT_EQ(root.Transform().Find("a/zz"), nullptr);
}

TEST(TransformTest, WorldPlacementFollowsParentAndEulerOrderIsZXY) {
  Scene scene;
  GameObject& parent = scene.CreateGameObject("p");
  GameObject& child = scene.CreateGameObject("c", &parent.Transform());
  parent.Transform().SetLocalPosition({10, 0, 0});
  parent.Transform().SetLocalEulerAngles({0, 90, 0});
  child.Transform().SetLocalPosition({0, 0, 1});
  // The parent's 90-degree yaw turns the local offset (0, 0, 1) into (1, 0, 0), and its position
  // adds 10, giving x = 11 and z = 0.
  const Vector3 p = child.Transform().Position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);

  // z first, then x, then y: forward (0,0,1) after Euler(90, 90, 0) points down.
  const Vector3 f = Math::Euler({90, 90, 0}) * Vector3(0, 0, 1);
  // The opposite order would give y = 0: yaw first turns forward to (1, 0, 0), which a turn about
  // x leaves alone.
  EXPECT_NEAR(f.y, -1, 1e-4);
  const Vector3 angles = Math::EulerAngles(Math::Euler({30, 45, 60}));
  EXPECT_NEAR(angles.x, 30, 1e-3);
  EXPECT_NEAR(angles.y, 45, 1e-3);
  EXPECT_NEAR(angles.z, 60, 1e-3);

  // Re-parenting keeps the world placement unless asked otherwise.
  child.Transform().SetParent(nullptr);
  EXPECT_NEAR(child.Transform().Position().x, 11, 1e-4);
  // With false the local values are kept instead. Detaching had made them equal to the world ones,
  // so local x stays 11 while the world position changes.
  child.Transform().SetParent(&parent.Transform(), false);
  EXPECT_NEAR(child.Transform().LocalPosition().x, 11, 1e-4);
}

TEST(TransformTest, ParentingRefusesCycles) {
  Scene scene;
  GameObject& a = scene.CreateGameObject("a");
  GameObject& b = scene.CreateGameObject("b", &a.Transform());
  a.Transform().SetParent(&b.Transform());
  EXPECT_EQ(a.Transform().Parent(), nullptr);
  EXPECT_EQ(b.Transform().Parent(), &a.Transform());
}

TEST(SceneTest, StaticsAreResetWithTheScene) {
  struct Counter {
    int value = 0;
  };
  {
    Scene scene;
    scene.Statics<Counter>().value = 5;
    EXPECT_EQ(Scene::Current(), &scene);
  }
  EXPECT_EQ(Scene::Current(), nullptr);
  Scene next;
  EXPECT_EQ(next.Statics<Counter>().value, 0);
}

TEST(SceneTest, TimeScaleZeroFreezesGameTimeAndPhysicsSteps) {
  struct Stepper : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  Scene scene;
  auto& s = scene.CreateGameObject("s").AddComponent<Stepper>();
  scene.Frame(0.02f);
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  // The first frame ran at normal speed and gave one step and 0.02 s of game time; the ten frozen
  // frames add neither. Unscaled time counts all eleven: 11 * 0.02 = 0.22.
  EXPECT_EQ(s.steps, 1);
  EXPECT_FLOAT_EQ(Time::GameTime(), 0.02f);
  EXPECT_NEAR(Time::UnscaledTime(), 0.22f, 1e-5);
}

struct StepCase {
  float step, frame;
  int perFrame;
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

// A frame of a whole number of physics steps, as a float, may come out a hair short of that many
// steps in the accumulator's double: it must still run exactly that many, frame after frame.
TEST_P(FixedStepTest, AFrameOfExactlyNStepsRunsN) {
  struct Stepper : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  const StepCase c = GetParam();
  Scene scene;
  scene.GetClock().fixedDeltaTime = c.step;
  auto& s = scene.CreateGameObject("s").AddComponent<Stepper>();
  // A shortfall too small to see in one frame can add up, so the count is checked after every one
  // of 600 frames and the test stops at the first wrong one.
  for (int i = 0; i < 600; ++i) {
    const int before = s.steps;
    scene.Frame(c.frame);
    ASSERT_EQ(s.steps - before, c.perFrame) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(StepCase{0.02f, 0.02f, 1}, StepCase{1.0f / 60, 1.0f / 60, 1},
                                           StepCase{0.02f, 0.06f, 3}, StepCase{1.0f / 120, 0.025f, 3},
                                           StepCase{1.0f / 120, 5.0f / 120, 5},
                                           StepCase{1.0f / 90, 5.0f / 90, 5}, StepCase{1.0f / 90, 0.1f, 9},
                                           StepCase{1.0f / 60, 0.05f, 3}, StepCase{0.02f, 5 * 0.02f, 5}));

}  // namespace

namespace {
TEST(SceneTest, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Engine::Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  struct Counter : Engine::Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  Engine::LogCapture capture;
  Engine::Scene scene;
  scene.CreateGameObject("bad").AddComponent<Thrower>();
  auto& counter = scene.CreateGameObject("good").AddComponent<Counter>();
  scene.Frame(0.016f);
  // The second frame shows that the thrower is neither removed nor silenced: each frame logs one
  // error, while the other object gets both updates.
  scene.Frame(0.016f);
  EXPECT_EQ(counter.updates, 2);
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Error), 2);
}
}  // namespace
