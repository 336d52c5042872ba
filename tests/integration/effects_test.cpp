/*
 * Follows effects from the event that sets them off to their end: the puff and pop of a crushed
 * character, and the camera shake when the player dies. Both tests provoke the event by play, a
 * ball dropped on a character and a held drag, then step frames until it happens. They go on
 * stepping afterwards to see that the pooled effect is given back and the camera comes to rest.
 */
#include <string>
#include <vector>

#include "ambiance/ambiance_controller.h"
#include "engine/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "integration/game_fixture.h"
#include "toolkit/fx/fx.h"
#include "toolkit/fx/fx_cam_animator.h"

namespace {

using TestSupport::GameFixture;
using Vorn::Toolkit::FX;

class EffectsTest : public GameFixture {
 protected:
  // The playing effects directly under parent.
  static std::vector<FX*> EffectsUnder(Engine::Transform& parent) {
    std::vector<FX*> out;
    for (Engine::Transform* child : parent.Children()) {
      // Looks at direct children only and skips inactive ones, so an effect that has finished and
      // been switched off does not count as playing.
      FX* fx = child->GameObject().GetComponent<FX>();
      if (fx && child->GameObject().ActiveInHierarchy()) out.push_back(fx);
    }
    return out;
  }
  Engine::ScriptedTouches touches;
};

TEST_F(EffectsTest, CrushingACharacterPuffsAndPopsWhereItStood) {
  auto& s = StartAlone(touches, "sections/easy_grid");
  s.StartLevel(0);
  ASSERT_FALSE(AIManager::Instance()->allAis.empty());
  AI* victim = AIManager::Instance()->allAis.front();
  Engine::Transform& section = *victim->Transform().Parent();
  // The section starts without effects, so the one found later must come from the crush.
  ASSERT_TRUE(EffectsUnder(section).empty());
  std::vector<FX*> played;
  // Takes the list at the moment of death, when the puff has just been placed; looking after the
  // loop could miss it or find others.
  victim->onDie.Add([&] { played = EffectsUnder(section); });

  // Starts the ball 0.6 above the character and lets physics bring it down; the loop below gives
  // that at most 60 frames.
  ThePlayer().Transform().SetPosition(victim->Transform().Position() + Engine::Vector3(0, 0.6f, 0));
  for (int i = 0; i < 60 && victim->Alive(); ++i) Frames(1);
  ASSERT_FALSE(victim->Alive());
  // The ball leaves, so no other crush takes the effect back out of its pool.
  ThePlayer().ball->body->SetKinematic(true);
  // Being kinematic, the ball stays up here instead of falling back onto the crowd.
  ThePlayer().Transform().SetPosition({0, 50, 0});
  ASSERT_EQ(played.size(), 1u);
  FX& puff = *played.front();
  EXPECT_LT(glm::length(puff.Transform().Position() - victim->Transform().Position()), 1e-3f);
  ASSERT_NE(puff.SfxInstance(), nullptr);
  const Engine::AudioClip* popClip = Db().Load<Engine::AudioClip>("sounds/crush_pop");
  EXPECT_EQ(puff.SfxInstance()->GameObject().Name(), "SFX_" + popClip->Name());
  EXPECT_EQ(puff.SfxInstance()->audioSource->outputAudioMixerGroup.Get(),
            Db().Load<Engine::AudioMixerGroup>("audio/SFX"));
  EXPECT_TRUE(puff.SfxInstance()->audioSource->IsPlaying());

  // The burst is counted after two more frames, once the particle system has had time to emit.
  Frames(2);
  ASSERT_TRUE(puff.particles);
  EXPECT_GT(puff.particles->ParticleCount(), 0);
  EXPECT_TRUE(puff.particles->material);
  // A burst of 20 to 30 particles in the ambiance's burst colour, the one that stands out from
  // the crowd's (the palettes' contrast is measured by PaletteContrast).
  EXPECT_GE(puff.particles->ParticleCount(), 20);
  EXPECT_LE(puff.particles->ParticleCount(), 30);
  const Ambiance::SpecialColorDef* burst =
      Ambiance::AmbianceController::Instance()->CurrentAmbiance()->GetSpecialColor("burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(puff.particles->Particles().front().startColor, burst->color);
  // Given back to its pool once it has played out, sound and all.
  Engine::Ref<Vorn::Toolkit::SFXInstance> sound = puff.SfxInstance();
  // The reference to the sound was taken before this wait. Afterwards the puff still exists,
  // merely inactive in its pool, while that reference has become empty.
  Frames(90);
  EXPECT_FALSE(puff.GameObject().ActiveInHierarchy());
  EXPECT_FALSE(sound);
}

TEST_F(EffectsTest, ThePlayersDeathShakesTheCamera) {
  auto& s = StartAlone(touches, "sections/hard_open_rows");
  s.StartLevel(0);
  Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  Vorn::Toolkit::FXCamAnimator* relay = camera->GetComponent<Vorn::Toolkit::FXCamAnimator>();
  ASSERT_NE(relay, nullptr);
  ASSERT_TRUE(relay->animator);
  std::vector<std::string> states;
  // Attached before the drag, so the list holds every state entered from here on: the shake, then
  // the rest, and nothing in between.
  relay->animator->onStateEntered.Add([&](const std::string& state) { states.push_back(state); });
  Engine::LogCapture capture;

  bool over = false;
  s.Core().onGameOver.Add([&] { over = true; });
  // Pulls sideways from x 540 to 1000 and holds, to tilt the level until the player is lost. The
  // loop stops at the first game over, so the trigger is counted right after the death.
  touches.Script().Wait(20).Press({540, 960}).DragTo({1000, 960}, 5).Hold(600);
  for (int i = 0; i < 600 && !over; ++i) Frames(1);
  ASSERT_TRUE(over);
  EXPECT_EQ(relay->animator->TriggerCount("Shake"), 1);
  Frames(60);  // the shake plays out and the camera comes to rest
  EXPECT_EQ(states, (std::vector<std::string>{"Shake", "Rest"}));
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0);
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Error), 0);
}

}  // namespace
