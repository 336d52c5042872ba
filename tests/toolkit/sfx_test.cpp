/*
 * Plays described sounds under a parent object and follows each sound object from its name and
 * source to its removal once the clip ends. Clips are silent and made to an exact length, so the
 * frame steps decide whether a sound is still running. Further tests cover the arithmetic that
 * turns steps of a scale into pitch, the combo that climbs that scale, and the music manager's
 * switches and fades, whose volumes are read after each frame. One test warms the game up and then
 * requires that making and removing sounds allocates nothing.
 */
#include "toolkit/fx/sfx.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "toolkit/fx/audio_manager.h"
#include "toolkit/fx/combo_pitch.h"
#include "toolkit/fx/fx.h"
#include "toolkit/fx/sfx_instance.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Vorn::Toolkit::AudioManager;
using Vorn::Toolkit::SFX;
using Vorn::Toolkit::SFXInstance;

// A silent mono clip with one sample per millisecond: 0.3 s gives 300 samples. Rounding, not
// truncating, keeps a product that lands just under a whole number from losing a sample.
std::unique_ptr<AudioClip> MakeClip(const std::string& name, float seconds) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  Engine::PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 1000;
  pcm.int16Samples.assign(static_cast<std::size_t>(std::lround(seconds * 1000)), 0);
  clip->SetData(std::move(pcm));
  return clip;
}

class SFXTest : public ::testing::Test {
 protected:
  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  Engine::Scene scene;
  std::unique_ptr<AudioClip> pop = MakeClip("pop", 0.3f);
  Engine::GameObject& parent = scene.CreateGameObject("Crowd");
};

TEST_F(SFXTest, NothingDescribedPlaysNothing) {
  // Neither a clip nor a template is set, so there is nothing to make an object from.
  SFX sfx;
  EXPECT_EQ(sfx.Play(&parent.Transform()), nullptr);
  EXPECT_EQ(parent.Transform().ChildCount(), 0);
}

TEST_F(SFXTest, PlainSoundIsNamedAfterItsClipAndLeavesWhenItEnds) {
  // Off the origin, so a local position of zero can only mean that the sound sits at its parent;
  // one left at the world's origin would read -4.
  parent.Transform().SetPosition({4, 0, 0});
  Engine::AudioMixerGroup group;
  SFX sfx;
  sfx.clip = pop.get();
  sfx.group = &group;
  SFXInstance* instance = sfx.Play(&parent.Transform());
  ASSERT_NE(instance, nullptr);
  // The reference turns false once the object is destroyed, so it can be tested after the frame
  // that removes it, when the plain instance pointer may no longer be used.
  Engine::Ref<Engine::GameObject> object = &instance->GameObject();
  EXPECT_EQ(object->Name(), "SFX_pop");
  EXPECT_EQ(object->Transform().Parent(), &parent.Transform());
  EXPECT_LT(glm::length(object->Transform().LocalPosition()), 1e-6f);
  ASSERT_TRUE(instance->audioSource);
  EXPECT_TRUE(instance->audioSource->IsPlaying());
  EXPECT_EQ(instance->audioSource->spatialBlend, 0);
  EXPECT_EQ(instance->audioSource->outputAudioMixerGroup.Get(), &group);

  // The clip lasts 0.3 s: at 0.2 s the object must still be there, at 0.4 s it must be gone.
  scene.Frame(0.2f);
  EXPECT_TRUE(object);
  scene.Frame(0.2f);
  EXPECT_FALSE(object);
}

TEST_F(SFXTest, TemplateWithoutClipPlaysItsOwnClip) {
  Engine::GameObject& t = templates.CreateGameObject("Chime");
  auto& templateSource = t.AddComponent<AudioSource>();
  templateSource.clip = pop.get();
  auto& templateInstance = t.AddComponent<SFXInstance>();
  templateInstance.audioSource = &templateSource;
  SFX sfx;
  // The description has no clip of its own, so both the sound and the name "SFX_pop" have to come
  // from the template's source.
  sfx.customPrefab = &templateInstance;
  SFXInstance* instance = sfx.Play(&parent.Transform());
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance, &templateInstance);
  EXPECT_EQ(instance->GameObject().Name(), "SFX_pop");
  EXPECT_TRUE(instance->audioSource->IsPlaying());
}

TEST_F(SFXTest, TemplateWithoutSourceIsNamedNoclipAndLeavesOnItsFirstFrame) {
  auto& templateInstance = templates.CreateGameObject("Broken").AddComponent<SFXInstance>();
  SFX sfx;
  sfx.customPrefab = &templateInstance;
  // A null parent is allowed. With no source there is no clip to take a name from and no end to
  // wait for, so a single 0.01 s frame removes the object.
  SFXInstance* instance = sfx.Play(nullptr);
  ASSERT_NE(instance, nullptr);
  Engine::Ref<Engine::GameObject> object = &instance->GameObject();
  EXPECT_EQ(object->Name(), "SFX_noclip");
  scene.Frame(0.01f);
  EXPECT_FALSE(object);
}

TEST_F(SFXTest, AutoDestroyOffKeepsTheObjectAndOnLeavesWhenDisabled) {
  SFX sfx;
  sfx.clip = pop.get();
  SFXInstance* kept = sfx.Play(&parent.Transform());
  // Set on the played instance, after the start, and still in time because the end of the clip is
  // only noticed in a later frame.
  kept->autoDestroyOnEnd = false;
  Engine::Ref<Engine::GameObject> keptObject = &kept->GameObject();
  Engine::Ref<Engine::GameObject> disabled = &sfx.Play(&parent.Transform())->GameObject();
  disabled->SetActive(false);
  // 0.5 s in all, past the clip's 0.3 s: the first object has gone quiet but stays, while the
  // disabled one must leave although it is inactive.
  for (int i = 0; i < 5; ++i) scene.Frame(0.1f);
  EXPECT_TRUE(keptObject);
  EXPECT_FALSE(kept->audioSource->IsPlaying());
  EXPECT_FALSE(disabled);
}

TEST_F(SFXTest, InstanciateAttachesWithoutStarting) {
  SFX sfx;
  sfx.clip = pop.get();
  // Makes the same attached object as Play but leaves starting it to the caller.
  SFXInstance* instance = sfx.Instanciate(&parent.Transform());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Transform().Parent(), &parent.Transform());
  EXPECT_FALSE(instance->audioSource->IsPlaying());
}

TEST_F(SFXTest, EffectPlaysItsSoundUnderItself) {
  auto& pools = scene.CreateGameObject("Pools").AddComponent<Vorn::Toolkit::PoolsManager>();
  // The effect comes out of a pool, so the manager has to be in place before PlayInstance is
  // called.
  pools.poolsContainer = &pools.Transform();
  Engine::GameObject& t = templates.CreateGameObject("Puff");
  auto& fxTemplate = t.AddComponent<Vorn::Toolkit::FX>();
  t.AddComponent<Vorn::Toolkit::PooledObject>();
  fxTemplate.soundFx.clip = pop.get();
  Vorn::Toolkit::FX* fx = fxTemplate.PlayInstance(&parent.Transform(), nullptr);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->SfxInstance(), nullptr);
  // The sound hangs below the effect, not below the crowd it was played on: Crowd, then the puff,
  // then SFX_pop.
  EXPECT_EQ(fx->SfxInstance()->Transform().Parent(), &fx->Transform());
  EXPECT_EQ(fx->SfxInstance()->GameObject().Name(), "SFX_pop");
}

// Each count walks that many steps along the scale and adds them up. Seven major steps make 12
// semitones; the eighth wraps to the first step and gives 12 + 2 = 14. The mirrored scale turns
// back after its top, so 8 steps give 11 and 14 return to 0. A negative count stays at 0.
TEST(SFXPitchTest, ScaleStepsAddUpWrappingAroundTheScale) {
  struct Case {
    const char* name;
    const std::vector<int>& scale;
    int count;
    int semitones;
  };
  const Case cases[] = {
      {"major 0", SFXInstance::majorScale, 0, 0},
      {"major 7", SFXInstance::majorScale, 7, 12},
      {"major 8", SFXInstance::majorScale, 8, 14},
      {"major -3", SFXInstance::majorScale, -3, 0},
      {"loop 7", SFXInstance::majorScaleLoop, 7, -2},
      {"mirrored 14", SFXInstance::majorScaleMirrored, 14, 0},
      {"mirrored 8", SFXInstance::majorScaleMirrored, 8, 11},
      {"test 10", SFXInstance::test, 10, 0},
  };
  Engine::Scene scene;
  auto& source = scene.CreateGameObject("Note").AddComponent<AudioSource>();
  auto& instance = source.GameObject().AddComponent<SFXInstance>();
  for (const auto& c : cases) {
    EXPECT_EQ(SFXInstance::ScaleSemitones(c.scale, c.count), c.semitones) << c.name;
    instance.RisingPitchShiftingScale(c.scale, c.count);
    // The shift is a power of 1.06, so 0 semitones leave the pitch at 1.
    EXPECT_FLOAT_EQ(source.pitch, std::pow(1.06f, static_cast<float>(c.semitones))) << c.name;
  }
  instance.RisingPitchShiftingSemiTone(12);
  EXPECT_NEAR(source.pitch, 2.0122f, 1e-4);  // 1.06 per step, not an exact octave
  // An empty scale has no length to wrap around and must give 0 whatever the count.
  EXPECT_EQ(SFXInstance::ScaleSemitones({}, 5), 0);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    // Both start at 7, a level the switches do not write (they set 0 or -100), so a parameter that
    // still reads 7 was left untouched.
    mixer.parameters = {{"Music", 7}, {"SFX", 7}};
    Engine::GameObject& go = scene.CreateGameObject("Audio");
    manager = &go.AddComponent<AudioManager>();
    listener = &scene.CreateGameObject("Camera").AddComponent<Engine::AudioListener>();
    manager->mixer = &mixer;
    manager->listener = listener;
    manager->musicVolumeParamName = "Music";
    manager->sfxVolumeParamName = "SFX";
  }
  AudioSource& Music(const char* name) {
    auto& source = scene.CreateGameObject(name).AddComponent<AudioSource>();
    source.playOnAwake = false;
    // Looping keeps the theme from ending by itself, so a source that has stopped was stopped by
    // the manager.
    source.loop = true;
    source.clip = theme.get();
    return source;
  }
  float Get(const char* parameter) const {
    float value = 0;
    // A name the mixer does not know fails here; the 0 returned for it would otherwise pass for a
    // switched-on level.
    EXPECT_TRUE(mixer.GetFloat(parameter, value));
    return value;
  }

  Engine::Scene scene;
  Engine::AudioMixer mixer;
  std::unique_ptr<AudioClip> theme = MakeClip("theme", 2.0f);
  AudioManager* manager;
  Engine::AudioListener* listener;
};

TEST_F(AudioManagerTest, SwitchesWriteTheMixerAndTheListener) {
  struct Case {
    bool master, sfx, music;
  };
  // Each switch is seen both on and off. The first case has the master off with the effects on,
  // and the effects' level must still be 0: the master acts on the listener, not on the mixer.
  for (const Case c : {Case{false, true, false}, Case{true, false, true}, Case{true, true, true},
                       Case{false, false, false}}) {
    manager->Setup(c.master, c.sfx, c.music);
    EXPECT_EQ(listener->Enabled(), c.master);
    EXPECT_EQ(Get("SFX"), c.sfx ? 0 : -100);
    EXPECT_EQ(Get("Music"), c.music ? 0 : -100);
  }
}

TEST_F(AudioManagerTest, MissingMixerOrParameterWarnsAndSkips) {
  Engine::LogCapture capture;
  manager->musicVolumeParamName = "Missing";
  manager->SetMusicEnabled(false);
  EXPECT_TRUE(capture.Has(Engine::LogLevel::Warning, "The audio mixer exposes no parameter \"Missing\""));
  // Cleared only on the manager. The fixture's mixer and listener live on, so the lines below can
  // check that Setup left them as they were.
  manager->mixer = nullptr;
  manager->listener = nullptr;
  manager->Setup(false, false, false);
  EXPECT_EQ(Get("SFX"), 7);
  EXPECT_TRUE(listener->Enabled());
}

TEST_F(AudioManagerTest, PlayMusicSwitchesAtFullVolume) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  // A leftover volume that PlayMusic must raise back to 1.
  b.volume = 0.2f;
  manager->PlayMusic(&b);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.volume, 1);
  EXPECT_EQ(manager->currentMusicSource.Get(), &b);
  manager->StopCurrentMusic();
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_FALSE(manager->currentMusicSource);
}

TEST_F(AudioManagerTest, CrossFadeStepsAtTheEndOfEachFrameAndLeavesTheNewJustUnderOne) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 1.0f);
  // The incoming music becomes the current one at the call, not when the fade ends.
  EXPECT_EQ(manager->currentMusicSource.Get(), &b);
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(a.volume, 1);
  EXPECT_EQ(b.volume, 0);
  // A 1 s fade in frames of 0.25 s: the two volumes add up to 1 after each step.
  for (float expected : {0.25f, 0.5f, 0.75f}) {
    scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(a.volume, 1 - expected);
    EXPECT_FLOAT_EQ(b.volume, expected);
    EXPECT_TRUE(a.IsPlaying());
  }
  // The fourth frame reaches the full second: it stops the old music without writing another
  // volume, so the new one keeps the 0.75 of the step before.
  scene.Frame(0.25f);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FLOAT_EQ(b.volume, 0.75f);
  EXPECT_TRUE(b.IsPlaying());
}

TEST_F(AudioManagerTest, ZeroDurationStopsThePreviousAtOnceAndKeepsTheNewVolume) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  b.volume = 0.3f;
  // No frame is run here: the switch is complete when the call returns, and unlike PlayMusic it
  // leaves the volume at 0.3.
  manager->CrossFadeMusic(&b, 0);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_FLOAT_EQ(b.volume, 0.3f);
}

TEST_F(AudioManagerTest, SecondCrossFadeTakesOverAndTheFirstOutgoingMusicKeepsPlaying) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  AudioSource& c = Music("C");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 1.0f);
  scene.Frame(0.25f);
  // Cuts in a quarter of the way through the first fade. B, then at 0.25, jumps to 1 as the
  // outgoing music, while A is dropped by both fades and stays at 0.75.
  manager->CrossFadeMusic(&c, 0.5f);
  EXPECT_EQ(b.volume, 1);  // fades out from 1 - 0
  EXPECT_EQ(c.volume, 0);
  EXPECT_FLOAT_EQ(a.volume, 0.75f);
  // Half of the 0.5 s fade, so B is at 0.5; the next frame ends the fade and stops it.
  scene.Frame(0.25f);
  EXPECT_FLOAT_EQ(b.volume, 0.5f);
  EXPECT_FLOAT_EQ(a.volume, 0.75f);  // the first fade no longer runs
  scene.Frame(0.25f);
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(c.IsPlaying());

  manager->CrossFadeMusic(&a, 1.0f);
  // Stops the fade right after its start: C has been set to 1 and A to 0, and the frame that
  // follows must change neither. Both keep playing at those levels.
  manager->StopCrossFade();
  scene.Frame(0.25f);
  EXPECT_TRUE(c.IsPlaying());
  EXPECT_EQ(c.volume, 1);
  EXPECT_EQ(a.volume, 0);
}

// Crushes play a new sound object each time: once the game is warm, making and removing them
// must recycle everything behind them (object memory, their component and child lists, the
// audio history, the object's name) and never reach the heap. The clip's name makes an object
// name longer than a string holds in place (15 characters natively, 10 in the browser's build),
// while the audio history's copy of the clip's name itself still fits.
TEST_F(SFXTest, AWarmGameMakesAndRemovesSoundsWithoutTouchingTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizer builds give object memory back to the heap, to catch use after free";
#endif
#if defined(__EMSCRIPTEN__)
  // With "SFX_" in front the name has 13 characters, over the browser's 10, while the clip's own 9
  // still fit.
  const std::unique_ptr<AudioClip> crush = MakeClip("crush_pop", 0.05f);
#else
  // Here the object's name has 18 characters, over the native 15, and the clip's own 14 fit.
  const std::unique_ptr<AudioClip> crush = MakeClip("crush_pop_loud", 0.05f);
#endif
  SFX sfx;
  sfx.clip = crush.get();
  // One new sound per 0.02 s frame. A clip of 0.05 s spans a few frames, so several sounds overlap
  // while older ones leave.
  const auto playFor = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      sfx.Play(&parent.Transform());
      scene.Frame(0.02f);
    }
  };
  playFor(600);  // past the audio history's limit, with a few sounds at once
  const int64_t before = Engine::AllocationCount();
  playFor(600);
  EXPECT_EQ(Engine::AllocationCount() - before, 0);
  // 1200 sounds were played by now; only the last few may remain, which shows that they really
  // were removed and not just piled up.
  EXPECT_LE(parent.Transform().ChildCount(), 4);
}

}  // namespace

namespace {

// Pops in quick succession climb the major scale, each a step above the last; a pause longer
// than the window starts again at the bottom. With jitter every note is detuned a little.
TEST_F(SFXTest, AQuickComboOfPopsClimbsTheScaleAndAPauseStartsItAgain) {
  auto& effect = scene.CreateGameObject("CrushPuff").AddComponent<Vorn::Toolkit::ComboPitch>();
  // Without detuning the pitches can be compared with the exact notes of the scale.
  effect.jitter = 0;
  SFX sfx;
  sfx.clip = pop.get();
  // Apply works on a sound that is already playing and returns the pitch it chose.
  auto play = [&] { return effect.Apply(*sfx.Play(&parent.Transform())); };
  std::vector<float> pitches;
  for (int i = 0; i < 5; ++i) {
    pitches.push_back(play());
    scene.Frame(0.1f);
  }
  // Pop number i must land on i steps of the major scale, the first on the unshifted pitch.
  for (std::size_t i = 0; i < pitches.size(); ++i)
    EXPECT_NEAR(pitches[i],
                std::pow(SFXInstance::kSemitoneRatio, static_cast<float>(SFXInstance::ScaleSemitones(
                                                          SFXInstance::majorScale, static_cast<int>(i)))),
                1e-4f);
  EXPECT_GT(pitches[4], pitches[3]);
  // Together with the 0.1 s frame after the last pop this makes a pause of 0.6 s.
  scene.Frame(0.5f);
  EXPECT_FLOAT_EQ(play(), 1.0f);

  effect.jitter = 0.5f;
  std::vector<float> detuned;
  // Again 0.6 s before each play, so every note starts at the bottom and only the jitter can move
  // it. The tolerance of 0.035 is under a single semitone's 0.06, so a note that had climbed would
  // fail.
  for (int i = 0; i < 4; ++i) {
    scene.Frame(0.3f);
    scene.Frame(0.3f);
    detuned.push_back(play());
  }
  for (float p : detuned) EXPECT_NEAR(p, 1.0f, 0.035f);
  EXPECT_NE(detuned[0], detuned[1]);
}

// A crowd's crushes come from many pooled copies of one puff, each numbered in its name: they
// climb one combo, and a sound played by another effect keeps its own.
TEST_F(SFXTest, PooledCopiesOfOneEffectClimbOneCombo) {
  const auto copy = [&](const char* name, int32_t pool) -> Vorn::Toolkit::ComboPitch& {
    Engine::GameObject& go = scene.CreateGameObject(name);
    // The pool's number ties copies together: the puffs share 3 and the blast has 4.
    go.AddComponent<Vorn::Toolkit::PooledObject>().AddToPool(pool);
    auto& combo = go.AddComponent<Vorn::Toolkit::ComboPitch>();
    combo.jitter = 0;
    return combo;
  };
  std::vector<Vorn::Toolkit::ComboPitch*> puffs = {&copy("CrushPuff_0", 3), &copy("CrushPuff_1", 3),
                                                   &copy("CrushPuff_2", 3)};
  Vorn::Toolkit::ComboPitch& other = copy("Blast_0", 4);
  SFX sfx;
  sfx.clip = pop.get();
  const auto semitones = [](float pitch) {
    // Undoes the power: the ratio squared gives back 2. Rounding absorbs the error of the float
    // logarithms.
    return static_cast<int>(std::lround(std::log(pitch) / std::log(SFXInstance::kSemitoneRatio)));
  };
  std::vector<int> notes;
  // Each copy plays only once, so notes that climb can come only from a count the copies share.
  for (Vorn::Toolkit::ComboPitch* puff : puffs) {
    notes.push_back(semitones(puff->Apply(*sfx.Play(&parent.Transform()))));
    scene.Frame(0.1f);
  }
  // Played 0.1 s after the last puff, well within the puffs' combo, and still it must start at its
  // own bottom note.
  const int otherNote = semitones(other.Apply(*sfx.Play(&parent.Transform())));
  EXPECT_EQ(notes, (std::vector<int>{SFXInstance::ScaleSemitones(SFXInstance::majorScale, 0),
                                     SFXInstance::ScaleSemitones(SFXInstance::majorScale, 1),
                                     SFXInstance::ScaleSemitones(SFXInstance::majorScale, 2)}));
  EXPECT_EQ(otherNote, 0);
}

}  // namespace
