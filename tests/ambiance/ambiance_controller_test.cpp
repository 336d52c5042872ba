/*
 * Drives an AmbianceController over the fixture's three-entry catalogue and checks what it leaves
 * in its material copies, the global render settings and the preference store. Most tests adjust
 * the catalogue or preferences, call MakeController, apply a look through TryAmbiance or
 * SetLevelIdx, then read the result back. Changes to the list of special materials or to the
 * number of ambiances are made before MakeController, while colours, textures and fog are changed
 * on the entries afterwards and read at the next application. The rewarded-video tests put a
 * scripted service behind the facade, whose answer arrives inside the call, so no waiting is
 * needed.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_settings.h"
#include "services/tavo.h"
#include "tests/ambiance/ambiance_fixture.h"

namespace AmbianceTest {
namespace {

using Engine::LogLevel;
using Engine::RenderSettings;

class AmbianceControllerTest : public AmbianceFixture {};

// ---- creation ------------------------------------------------------------------------------

TEST_F(AmbianceControllerTest, CreationBuildsOwnCopiesAndInstallsTheSkyCopy) {
  // A copy is named after its reference and its id, so "Toon" and "level" give "Toon_level". Since
  // the catalogue marks "level" as flippable, a second copy exists under "level_f", with its
  // texture scale mirrored in y. "walls" isn't flippable, so its "_f" id finds nothing.
  AmbianceController& controller = MakeController();
  Engine::Material* level = controller.GetSpecialMat("level", false);
  Engine::Material* flipped = controller.GetSpecialMat("level_f", false);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(flipped, nullptr);
  EXPECT_NE(level, &toonRef);
  EXPECT_EQ(level->Name(), "Toon_level");
  EXPECT_EQ(flipped->Name(), "Toon_level_f");
  EXPECT_EQ(flipped->mainTextureScale, Engine::Vector2(1, -1));
  EXPECT_EQ(level->mainTextureScale, Engine::Vector2(1, 1));
  EXPECT_EQ(controller.GetSpecialMat("walls_f", false), nullptr);  // not flippable
  ASSERT_NE(controller.SkyMat(), nullptr);
  EXPECT_NE(controller.SkyMat(), &skyRef);
  EXPECT_EQ(RenderSettings::Skybox(), controller.SkyMat());
}

TEST_F(AmbianceControllerTest, ALaterSpecialMaterialWithTheSameIdWins) {
  // The duplicate must be in the list before the controller is made, because that is when the
  // copies are built. Its name "Plain_level" proves that the copy came from standardRef. The
  // duplicate isn't flippable, so it adds no "_f" copy and doesn't remove the one already there.
  catalogue.specialsMatRef.push_back({"level", &standardRef, false});
  AmbianceController& controller = MakeController();
  EXPECT_EQ(controller.GetSpecialMat("level", false)->Name(), "Plain_level");
  EXPECT_NE(controller.GetSpecialMat("level_f", false), nullptr);  // the first entry's flip stays
}

TEST_F(AmbianceControllerTest, FlippedVariantOnlyWhenBothFlipAndAllowFlip) {
  AmbianceController& controller = MakeController();
  Engine::Material* plain = controller.GetSpecialMat("level", false);
  Engine::Material* flipped = controller.GetSpecialMat("level_f", false);
  // The first argument of the choice is the caller's permission and the second the controller's
  // own flip state; both must be true. Asking with permission before SetFlip still gives the plain
  // copy, and "walls" gives its plain copy even when both hold, as it has no flipped one.
  EXPECT_EQ(controller.GetSpecialMat("level", true), plain);
  controller.SetFlip(true);
  EXPECT_EQ(controller.GetSpecialMat("level", true), flipped);
  EXPECT_EQ(controller.GetSpecialMat("level", false), plain);
  EXPECT_EQ(controller.GetSpecialMat("walls", true), controller.GetSpecialMat("walls", false));
}

// ---- recolouring ---------------------------------------------------------------------------

TEST_F(AmbianceControllerTest, ApplyingRecoloursTheCopiesInPlaceAndNeverTheReferences) {
  AmbianceController& controller = MakeController();
  Engine::Material* level = controller.GetSpecialMat("level", false);
  Engine::Material* flipped = controller.GetSpecialMat("level_f", false);
  Engine::Material* walls = controller.GetSpecialMat("walls", false);
  // The revision is compared after the application, so a write to the shared reference is noticed
  // even in a property that isn't checked below.
  const uint32_t referenceRevision = toonRef.Revision();

  controller.TryAmbiance(&A(1), false);

  EXPECT_EQ(controller.GetSpecialMat("level", false), level);  // same identity, new colours
  // Blue tells the ambiances apart: the fixture gives entry i the value i / 4, so entry 1 has
  // 0.25.
  EXPECT_EQ(level->Color(), Rgb(1, 0, 0.25f));
  EXPECT_EQ(level->GetColor("_TintColor"), Rgb(1, 0, 0.25f));
  EXPECT_EQ(level->GetColor("_ColorAdd"), Rgb(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(level->GetColor("_EmissionColor"), Rgb(2, 2, 2));
  EXPECT_TRUE(level->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(flipped->Color(), Rgb(1, 0, 0.25f));
  EXPECT_EQ(flipped->mainTextureScale, Engine::Vector2(1, -1));
  // The plain shader lacks the tint and the additive colour: they are left unset.
  EXPECT_EQ(walls->Color(), Rgb(0, 1, 0.25f));
  EXPECT_EQ(walls->GetColor("_TintColor"), Engine::Color::Black());
  EXPECT_EQ(walls->GetColor("_ColorAdd"), Engine::Color::Black());

  EXPECT_EQ(toonRef.Revision(), referenceRevision);
  EXPECT_EQ(toonRef.Color(), Rgb(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(skyRef.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(controller.SkyMat()->GetTexture("_MainTex"), &skies[1]);
  EXPECT_EQ(RenderSettings::FogColor(), Rgb(0.1f, 0, 0));
}

TEST_F(AmbianceControllerTest, AnAmbianceWithoutTextureRestoresTheReferenceTexture) {
  AmbianceController& controller = MakeController();
  Engine::Texture stripes(2, 2);
  // Entry 0 of specialColors is "level". The texture is set on that one colour, yet both the plain
  // and the flipped copy must receive it.
  A(0).specialColors[0].texture = &stripes;
  controller.TryAmbiance(&A(0), false);
  EXPECT_EQ(controller.GetSpecialMat("level", false)->MainTexture(), &stripes);
  EXPECT_EQ(controller.GetSpecialMat("level_f", false)->MainTexture(), &stripes);
  controller.TryAmbiance(&A(1), false);
  // The colour of ambiance 1 has no texture. If the copies simply kept what they had, the stripes
  // of the previous ambiance would stay on them, so the reference's own texture has to come back.
  EXPECT_EQ(controller.GetSpecialMat("level", false)->MainTexture(), &refTexture);
  EXPECT_EQ(controller.GetSpecialMat("level_f", false)->MainTexture(), &refTexture);
}

TEST_F(AmbianceControllerTest, DebugColoursOverrideMaterialsAndSky) {
  AmbianceController& controller = MakeController();
  const Engine::Color magenta = Rgb(1, 0, 1);
  controller.debugColors["level"] = magenta;
  // The sky shares the debug map with the special materials, under a key that the controller
  // supplies.
  controller.debugColors[controller._debugSkyColorKey()] = magenta;
  controller.TryAmbiance(&A(2), false);
  Engine::Material* level = controller.GetSpecialMat("level", false);
  EXPECT_EQ(level->GetColor("_TintColor"), magenta);
  EXPECT_EQ(level->GetColor("_ColorAdd"), magenta);
  EXPECT_EQ(level->GetColor("_EmissionColor"), magenta);
  // An overridden material loses its texture too, although its reference has one, so the debug
  // colour shows flat.
  EXPECT_EQ(level->MainTexture(), nullptr);
  EXPECT_EQ(controller.SkyMat()->GetColor("_SkyColor2"), magenta);
  EXPECT_EQ(controller.SkyMat()->GetTexture("_MainTex"), nullptr);
  // The override works per id: "walls" has no debug entry and keeps the colour of ambiance 2,
  // whose blue is 2 / 4 = 0.5.
  EXPECT_EQ(controller.GetSpecialMat("walls", false)->Color(), Rgb(0, 1, 0.5f));
}

TEST_F(AmbianceControllerTest, AnUndefinedSpecialMaterialIsLoggedAndItsFlippedIdStillTried) {
  AmbianceController& controller = MakeController();
  Engine::LogCapture capture;
  // The new list replaces both of the fixture's colours. "crowd" isn't in the catalogue and comes
  // first, so the test also shows that the error doesn't stop the colours after it.
  A(0).specialColors = {Colour("crowd", Rgb(1, 1, 0)), Colour("level_f", Rgb(0, 0, 1))};
  controller.TryAmbiance(&A(0), false);
  EXPECT_TRUE(capture.Has(LogLevel::Error,
                          "Ambiance Ambiance0 is trying to set undefined special material crowd. "
                          "Please check ambiance or define it in AmbianceController "));
  // "level_f" names the flipped copy directly: it is coloured, while "level" is left alone.
  EXPECT_EQ(controller.GetSpecialMat("level_f", false)->Color(), Rgb(0, 0, 1));
  // With no "level" entry in the list, the plain copy still has the 0.9 grey it took from its
  // reference.
  EXPECT_EQ(controller.GetSpecialMat("level", false)->Color(), Rgb(0.9f, 0.9f, 0.9f));
}

// ---- fire variants and fog -----------------------------------------------------------------

TEST_F(AmbianceControllerTest, AFireVariantColoursButTheBaseKeepsSkyAndFogDistances) {
  AmbianceController& controller = MakeController();
  Ambiance::FogDistance ownFog;
  A(1).fogDistance = &ownFog;
  AmbianceDef fire;
  fire.fogColor = Rgb(1, 0.5f, 0);
  fire.skyPano = &skies[2];
  fire.specialColors = {Colour("level", Rgb(1, 0.3f, 0))};
  Ambiance::FogDistance fireFog;
  // The variant gets its own sky and fog distances as decoys. A fog start of 1 or the third sky in
  // the results would mean that they were taken from the variant instead of the base.
  fireFog.start = 1;
  fire.fogDistance = &fireFog;
  A(1).fireAmbiance = &fire;

  controller.TryAmbiance(&A(1), true);

  EXPECT_EQ(controller.CurrentAmbiance(), &A(1));
  EXPECT_EQ(controller.CurrentAmbianceToUse(), &fire);
  EXPECT_EQ(RenderSettings::FogColor(), Rgb(1, 0.5f, 0));
  EXPECT_EQ(controller.GetSpecialMat("level", false)->Color(), Rgb(1, 0.3f, 0));
  // The variant lists no "walls" colour. The base's green isn't used to fill the gap, so the copy
  // is left with the white of its reference.
  EXPECT_EQ(controller.GetSpecialMat("walls", false)->Color(), Engine::Color::White());
  EXPECT_EQ(controller.SkyMat()->GetTexture("_MainTex"), &skies[1]);
  EXPECT_EQ(RenderSettings::FogStartDistance(), 240);
  EXPECT_EQ(RenderSettings::FogEndDistance(), 500);
}

TEST_F(AmbianceControllerTest, FireFlagWithoutVariantLooksLikeTheNormalApplication) {
  AmbianceController& controller = MakeController();
  controller.TryAmbiance(&A(2), true);
  // Without a variant the ambiance in use is the base itself, even though the fire flag was passed
  // as true.
  EXPECT_EQ(controller.CurrentAmbianceToUse(), controller.CurrentAmbiance());
  EXPECT_EQ(RenderSettings::FogColor(), A(2).fogColor);
  EXPECT_EQ(controller.GetSpecialMat("level", false)->Color(), Rgb(1, 0, 0.5f));
}

TEST_F(AmbianceControllerTest, FogDistancesComeFromTheAmbianceElseFromTheDefault) {
  AmbianceController& controller = MakeController();
  controller.TryAmbiance(&A(0), false);
  EXPECT_EQ(RenderSettings::FogStartDistance(), 10);
  EXPECT_EQ(RenderSettings::FogEndDistance(), 20);
  Ambiance::FogDistance own;
  // Only the end is changed, so the start keeps the type's initial 240. Reading 240 and not 10
  // below shows that an ambiance's own distances replace the default as a whole, with no mixing of
  // the two.
  own.end = 700;
  A(1).fogDistance = &own;
  controller.TryAmbiance(&A(1), false);
  EXPECT_EQ(RenderSettings::FogStartDistance(), 240);
  EXPECT_EQ(RenderSettings::FogEndDistance(), 700);
}

// ---- the stored choice ---------------------------------------------------------------------

struct StoredCase {
  const char* name;
  bool stored;
  int32_t value;
  int expectedAmbiance;
  bool warns;
};

class StoredIndexTest : public AmbianceControllerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredIndexTest, WarmupShowsTheStoredAmbiance) {
  const StoredCase& c = GetParam();
  // With three ambiances the valid indices are 0 to 2. A stored 2 is used as it is, while 3 and -1
  // both fall back to 0 with one warning.
  if (c.stored) Engine::PlayerPrefs::SetInt("Color", c.value);
  AmbianceController& controller = MakeController();
  // The capture starts after the controller is made, so only warnings from SetLevelIdx are
  // counted.
  Engine::LogCapture capture;
  controller.SetLevelIdx(4, false, true);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(c.expectedAmbiance));
  EXPECT_EQ(controller.CurrentAmbianceRealIdx(), c.expectedAmbiance);
  EXPECT_EQ(controller.CurrentLevelIdx(), 4);
  EXPECT_EQ(capture.CountLevel(LogLevel::Warning), c.warns ? 1 : 0);
  if (c.warns) {
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Stored ambiance index " + std::to_string(c.value) +
                                                   " is outside the 3 ambiances; showing the first one"));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Color", -1), c.value);  // left for a longer list
  }
}

INSTANTIATE_TEST_SUITE_P(Ambiance, StoredIndexTest,
                         ::testing::Values(StoredCase{"Absent", false, 0, 0, false},
                                           StoredCase{"Last", true, 2, 2, false},
                                           StoredCase{"PastTheEnd", true, 3, 0, true},
                                           StoredCase{"Negative", true, -1, 0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AmbianceControllerTest, SetLevelIdxReappliesOnlyWhenForcedOrSomethingChanged) {
  Engine::PlayerPrefs::SetInt("Color", 1);
  AmbianceController& controller = MakeController();
  int changes = 0;
  controller.OnAmbianceChange.Add([&] { ++changes; });

  // Nothing differs from the initial state and the call isn't forced, so no ambiance is applied
  // and the current one stays null, even with a choice stored.
  controller.SetLevelIdx(0, false, false);  // the controller starts at level 0, not on fire
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(controller.CurrentAmbiance(), nullptr);

  controller.SetLevelIdx(0, false, true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(1));

  controller.SetLevelIdx(0, false, false);
  EXPECT_EQ(changes, 1);
  // Only the fire flag differs here, and only the level in the later call; either one is enough to
  // apply the ambiance again without forcing.
  controller.SetLevelIdx(0, true, false);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(controller.currentlyOnFire);
  controller.SetLevelIdx(3, true, false);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(1));  // the level plays no part in the choice
}

TEST_F(AmbianceControllerTest, AForcedAmbianceLastsUntilCleared) {
  AmbianceController& controller = MakeController();
  controller.SetLevelIdx(2, false, true);
  controller.ForceAmbiance(&A(2));
  EXPECT_EQ(controller.CurrentAmbiance(), &A(2));
  // The level index is still recorded while an ambiance is forced, which is why it reads 3 at the
  // end. The forced choice isn't written to the preferences either.
  controller.SetLevelIdx(3, false, true);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(2));
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Color"));
  // Passing null ends the forcing and applies the stored choice at once. Nothing is stored, so
  // that is the first ambiance.
  controller.ForceAmbiance(nullptr);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(0));
  EXPECT_EQ(controller.CurrentLevelIdx(), 3);
}

// ---- rewarded random change ----------------------------------------------------------------

// Services whose rewarded video ends as the test says; placed in front of the facade for the
// test's lifetime.
class ScriptedGate : public VORN::ImmediateTavo {
 public:
  // The facade holds a plain pointer to this object. The destructor resets it to null, so the
  // facade isn't left pointing at a gate that has gone out of scope.
  explicit ScriptedGate(bool seen) : seen_(seen) { VORN::MetaTavo::Use(this); }
  ~ScriptedGate() override { VORN::MetaTavo::Use(nullptr); }
  // The callback runs before this returns, so a test can check the outcome right after
  // SetRandomAmbiance. The request must name no video type.
  void ShowRewardedVideo(std::function<void(bool)> onDone, std::optional<std::string> type) override {
    ++requests;
    EXPECT_FALSE(type.has_value());
    onDone(seen_);
  }
  int requests = 0;

 private:
  bool seen_;
};

TEST_F(AmbianceControllerTest, WithoutAnAdServiceTheVideoIsNeverWatched) {
  Engine::PlayerPrefs::SetInt("Color", 1);
  AmbianceController& controller = MakeController();
  controller.SetLevelIdx(0, false, true);
  // No gate is installed, so the request goes to whatever the facade uses by default. The ambiance
  // and the stored index must both stay at 1.
  controller.SetRandomAmbiance();
  EXPECT_EQ(controller.CurrentAmbiance(), &A(1));
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("Color"), 1);
}

TEST_F(AmbianceControllerTest, AClosedVideoChangesNothing) {
  AmbianceController& controller = MakeController();
  controller.SetLevelIdx(0, false, true);
  ScriptedGate gate(false);
  controller.SetRandomAmbiance();
  // Counting the request shows that the video was really asked for, so the unchanged ambiance
  // comes from the refusal and not from a call that did nothing.
  EXPECT_EQ(gate.requests, 1);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(0));
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Color"));
}

TEST_F(AmbianceControllerTest, AWatchedVideoStoresAndShowsADifferentAmbianceOffFire) {
  Engine::PlayerPrefs::SetInt("Color", 1);
  AmbianceController& controller = MakeController();
  AmbianceDef fire;
  // All ambiances get the same variant, so whichever is drawn, a fire flag left on would make
  // CurrentAmbianceToUse return fire instead of the base.
  for (auto& a : ambiances) a->fireAmbiance = &fire;
  controller.SetLevelIdx(0, true, true);
  ScriptedGate gate(true);
  // The draw is random, so one round could pass by luck. Twenty rounds in a row each check that
  // the new index differs from the last, lies in 0 to 2 and is the one stored.
  for (int round = 0; round < 20; ++round) {
    const int32_t before = controller.CurrentAmbianceRealIdx();
    controller.SetRandomAmbiance();
    const int32_t after = controller.CurrentAmbianceRealIdx();
    ASSERT_NE(after, before);
    ASSERT_GE(after, 0);
    ASSERT_LT(after, 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Color"), after);
    EXPECT_EQ(controller.CurrentAmbiance(), &A(after));
    EXPECT_EQ(controller.CurrentAmbianceToUse(), &A(after));  // fire flag off
  }
  const int32_t chosen = controller.CurrentAmbianceRealIdx();
  // A later level change reads the choice back from the preferences, so the drawn ambiance must
  // survive it.
  controller.SetLevelIdx(1, false, true);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(chosen));
}

TEST_F(AmbianceControllerTest, WithASingleAmbianceAWatchedVideoKeepsIt) {
  // Only the catalogue shrinks, and before the controller is made. The fixture still owns all
  // three definitions, so A(0) stays valid.
  catalogue.ambiances.resize(1);
  AmbianceController& controller = MakeController();
  controller.SetLevelIdx(0, false, true);
  ScriptedGate gate(true);
  controller.SetRandomAmbiance();  // must return: there is no other index to draw
  EXPECT_EQ(controller.CurrentAmbianceRealIdx(), 0);
  EXPECT_EQ(controller.CurrentAmbiance(), &A(0));
}

}  // namespace
}  // namespace AmbianceTest
