/*
 * Plays effects from a template kept in a scene that is not playing and checks the instances that
 * appear in the running scene. The fixtures set up a pool manager first, then a template carrying
 * FX and PooledObject; PlayInstance is then asked for a copy under a spot or under another parent.
 * Later tests add an animator, particle systems and a camera relay, and count triggers on both the
 * copy and the template to see which of them fired. The last test counts heap allocations while
 * preloaded effects are played and released.
 */
#include "toolkit/fx/fx.h"

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/alloc_counter.h"
#include "engine/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "toolkit/fx/fx_cam_animator.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

using Engine::Animator;
using Engine::AnimatorControllerParameterType;
using Engine::ParticleSystem;
using Vorn::Toolkit::FX;
using Vorn::Toolkit::FXCamAnimator;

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
    // Moved and turned away from the defaults, so an effect that failed to take over the spot's
    // pose could not pass by sitting at the origin.
    spot->Transform().SetEulerAngles({0, 90, 0});
    other = &scene.CreateGameObject("Section");
  }
  // Declared before the played scene and so destroyed after it: the templates outlive the
  // instances made from them.
  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  Engine::Scene scene;
  FX* fxTemplate;
  Engine::GameObject* spot;
  Engine::GameObject* other;
};

TEST_F(FXTest, EmptyTemplatePlaysNothing) {
  // Called on the class with a null template, so the call itself has to cope with having nothing
  // to play.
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
  // The section stays at its own pose, so matching the spot's 1, 2, 3 in world space shows that
  // only the pose comes from the spot.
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

// A template with every part an effect can fire: an animator, a particle system on the root
// and two more below it.
class FXPlayTest : public FXTest {
 protected:
  // Runs after the base constructor, which has already made fxTemplate. The parts go onto the
  // template before anything is played, so the instances are made with them.
  FXPlayTest() {
    Engine::GameObject& root = fxTemplate->GameObject();
    fxTemplate->animator = &root.AddComponent<Animator>();
    fxTemplate->animator->AddParameter(FX::kPlayTrigger, AnimatorControllerParameterType::Trigger);
    fxTemplate->particles = &Particles(root);
    Engine::GameObject& sparks = templates.CreateGameObject("Sparks", &root.Transform());
    Engine::GameObject& smoke = templates.CreateGameObject("Smoke", &root.Transform());
    // The empty middle slot is deliberate: playing and stopping must step over it.
    fxTemplate->particlesArray = {&Particles(sparks), nullptr, &Particles(smoke)};
  }
  static ParticleSystem& Particles(Engine::GameObject& go) {
    auto& system = go.AddComponent<ParticleSystem>();
    system.main.playOnAwake = false;  // only the effect may start it
    return system;
  }
  // The main camera, with a relay whose animator knows the "Shake" trigger.
  Animator& MainCamera(bool withRelay = true) {
    Engine::GameObject& go = scene.CreateGameObject("Camera");
    go.AddComponent<Engine::Camera>().isMain = true;
    auto& animator = go.AddComponent<Animator>();
    animator.AddParameter("Shake", AnimatorControllerParameterType::Trigger);
    // Without the relay the animator still knows "Shake", so a count of zero then shows that the
    // trigger goes through the relay and not straight to the camera's animator.
    if (withRelay) go.AddComponent<FXCamAnimator>().animator = &animator;
    return animator;
  }
  // The root's system first, then the filled slots of the array: 1 + 2 = 3 for this fixture. Needs
  // particles to be set, which is why the test that clears it reads the array directly.
  static std::vector<ParticleSystem*> Systems(const FX& fx) {
    std::vector<ParticleSystem*> out{fx.particles.Get()};
    for (const auto& p : fx.particlesArray)
      if (p) out.push_back(p.Get());
    return out;
  }
};

TEST_F(FXPlayTest, PlayingFiresTheInstancesOwnPartsAndTheCameraTrigger) {
  Animator& camera = MainCamera();
  fxTemplate->cameraTrigger = "Shake";
  FX* fx = fxTemplate->PlayInstance(&spot->Transform(), nullptr);
  ASSERT_NE(fx, nullptr);
  // The copy's references must lead to its own parts. Were they still the template's, playing
  // would fire the template and leave the copy still.
  ASSERT_NE(fx->animator.Get(), fxTemplate->animator.Get());
  EXPECT_EQ(fx->animator->TriggerCount(FX::kPlayTrigger), 1);
  EXPECT_EQ(fxTemplate->animator->TriggerCount(FX::kPlayTrigger), 0);
  const std::vector<ParticleSystem*> systems = Systems(*fx);
  ASSERT_EQ(systems.size(), 3u);
  for (ParticleSystem* system : systems) {
    const Engine::Transform& at = system->Transform();
    // Each system has to sit on the instance's root or directly below it, which rules out one that
    // belongs to the template or to another copy.
    EXPECT_TRUE(&at == &fx->Transform() || at.Parent() == &fx->Transform()) << system->Name();
    EXPECT_TRUE(system->IsPlaying()) << system->Name();
  }
  for (ParticleSystem* system : Systems(*fxTemplate)) EXPECT_FALSE(system->IsPlaying());
  EXPECT_EQ(camera.TriggerCount("Shake"), 1);
  // No frame has run since the play, so the trigger is still set.
  EXPECT_TRUE(camera.GetBool("Shake"));
}

TEST_F(FXPlayTest, CameraWithoutRelayOrNoCameraSkipsTheTriggerQuietly) {
  fxTemplate->cameraTrigger = "Shake";
  // Opened before the first play, so the counts at the end cover both the missing camera and the
  // camera without a relay.
  Engine::LogCapture capture;
  EXPECT_NE(fxTemplate->PlayInstance(&spot->Transform(), nullptr), nullptr);  // no camera at all
  Animator& camera = MainCamera(/*withRelay=*/false);
  FX* fx = fxTemplate->PlayInstance(&spot->Transform(), nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(camera.TriggerCount("Shake"), 0);
  for (ParticleSystem* system : Systems(*fx)) EXPECT_TRUE(system->IsPlaying());
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0);
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Error), 0);
}

TEST_F(FXPlayTest, EmptyPartsAreSkipped) {
  MainCamera();
  fxTemplate->animator = nullptr;
  fxTemplate->particles = nullptr;
  Engine::LogCapture capture;
  FX* fx = fxTemplate->PlayInstance(&spot->Transform(), nullptr);
  ASSERT_NE(fx, nullptr);
  // The count includes the empty slot, so the real systems are at 0 and 2.
  ASSERT_EQ(fx->particlesArray.size(), 3u);
  EXPECT_TRUE(fx->particlesArray[0]->IsPlaying());
  EXPECT_TRUE(fx->particlesArray[2]->IsPlaying());
  fx->StopParticles();
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0);
}

TEST_F(FXPlayTest, StopParticlesEndsEveryEmissionAndLetsLiveParticlesFade) {
  FX* fx = fxTemplate->PlayInstance(&spot->Transform(), nullptr);
  ASSERT_NE(fx, nullptr);
  // Three live particles in each system give the stop something to leave alone; no frame runs
  // before the count, so none can age away.
  for (ParticleSystem* system : Systems(*fx)) system->Emit(3);
  fx->StopParticles();
  for (ParticleSystem* system : Systems(*fx)) {
    EXPECT_FALSE(system->IsEmitting()) << system->Name();
    EXPECT_EQ(system->ParticleCount(), 3) << system->Name();
  }
}

TEST(FXCamAnimatorTest, TriggerReachesItsAnimatorAndAnEmptyOneDoesNothing) {
  Engine::Scene scene;
  Engine::GameObject& go = scene.CreateGameObject("Camera");
  auto& animator = go.AddComponent<Animator>();
  animator.AddParameter("Win", AnimatorControllerParameterType::Trigger);
  auto& relay = go.AddComponent<FXCamAnimator>();
  // The relay has no animator yet: the call is dropped, not kept for later, as the count of 1
  // after the second call shows.
  relay.Trigger("Win");
  EXPECT_EQ(animator.TriggerCount("Win"), 0);
  relay.animator = &animator;
  relay.Trigger("Win");
  EXPECT_EQ(animator.TriggerCount("Win"), 1);
}

}  // namespace

namespace {

// A crowd's crushes each take out a preloaded puff for its first play, several at once. Made for
// the pool, each puff already holds its particles' storage, the place and the memory of its
// sound, and the scene's lists have room for the whole pool out: no play reaches the heap.
TEST(FXPreloadTest, PreloadedEffectsPlayAllAtOnceWithoutTouchingTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizer builds give object memory back to the heap, to catch use after free";
#endif
  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  Engine::Scene scene;
  Engine::GameObject& t = templates.CreateGameObject("Puff");
  FX& puff = t.AddComponent<FX>();
  t.AddComponent<Vorn::Toolkit::PooledObject>();
  puff.particles = &t.AddComponent<ParticleSystem>();
  puff.particles->main.playOnAwake = false;
  puff.particles->main.maxParticles = 24;
  auto clip = std::make_unique<Engine::AudioClip>();
  Engine::PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 1000;
  // 50 samples at 1000 a second last 0.05 s, well within one of the 0.1 s frames below.
  pcm.int16Samples.assign(50, 0);
  clip->SetData(std::move(pcm));
  puff.soundFx.clip = clip.get();

  Engine::GameObject& spot = scene.CreateGameObject("Spot");
  spot.Transform().ReserveChildren(4);  // as a crowd's spawner does for its puffs
  // The scene's audio starts with its first sound, long before any crowd.
  Vorn::Toolkit::SFX first;
  first.clip = clip.get();
  first.Play(&spot.Transform());
  for (int i = 0; i < 5; ++i) scene.Frame(0.1f);

  Engine::GameObject& pools = scene.CreateGameObject("Pools");
  // Held inactive while the manager's fields are filled in, so that activation finds the container
  // and the preload list ready.
  pools.SetActive(false);
  auto& manager = pools.AddComponent<Vorn::Toolkit::PoolsManager>();
  manager.poolsContainer = &pools.Transform();
  // Four copies match the four children reserved on the spot and the four effects played in each
  // round.
  manager.preloadPrefabs = {{t.GetComponent<Vorn::Toolkit::PooledObject>(), 4}};
  pools.SetActive(true);
  scene.Frame(0.1f);  // the preloaded sounds' objects go at the end of a frame

  // The first round plays the fresh preloaded copies, the second the ones released by the first.
  for (int round = 0; round < 2; ++round) {
    const int64_t before = Engine::AllocationCount();
    // A fixed array on the stack, so the test's own bookkeeping adds nothing to the count.
    std::array<FX*, 4> out{};
    for (FX*& fx : out) fx = puff.PlayInstance(&spot.Transform(), nullptr);
    for (int i = 0; i < 5; ++i) scene.Frame(0.1f);  // the sounds end and leave
    for (FX* fx : out)
      if (fx) Vorn::Toolkit::PoolsManager::ReleaseObject(&fx->GameObject());
    // Still inside the measured stretch, so releasing and the frame that follows it must not
    // allocate either.
    scene.Frame(0.1f);
    EXPECT_EQ(Engine::AllocationCount() - before, 0) << "round " << round + 1;
    // A play that returned null would also allocate nothing, so the zero above counts only if all
    // four were really played.
    for (FX* fx : out) EXPECT_NE(fx, nullptr);
  }
}

}  // namespace
