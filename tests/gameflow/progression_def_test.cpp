/*
 * Checks a progression in two ways. The table of cases builds one in memory with
 * ProgressionBuilder, runs Validate on it and compares the list of messages word for word and in
 * order. The asset tests write JSON files, load them through the asset database and look at the
 * objects that come out, or at the problems reported when the data is bad. Both halves expect the
 * same wording: loading puts the file name and "/fields" in front of the path that Validate gives.
 */
#include "gameflow/progression_def.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/register_types.h"
#include "engine/engine.h"
#include "gameflow/core_def.h"
#include "gameflow/register_types.h"
#include "progression_builder.h"
#include "support/scene_fixture.h"

namespace {

using TestSupport::ProgressionBuilder;

// ---- load-time checks -------------------------------------------------------------------------

struct ValidateCase {
  // Becomes the last part of the test's name through the generator at the end of the table, so it
  // has to be unique there and made of characters that GoogleTest accepts in a name.
  const char* name;
  // Fills a builder that starts out empty, with no band and no section, so a case states
  // everything its progression holds.
  std::function<void(ProgressionBuilder&)> build;
  // The full list of messages in the order Validate adds them; an empty list means the progression
  // must pass without a word.
  std::vector<std::string> expected;
};

class ProgressionValidate : public ::testing::TestWithParam<ValidateCase> {};

// The builder lives in the test body, so the templates the bands point to are still there when
// Validate runs.
TEST_P(ProgressionValidate, ReportsWhatGenerationCannotHonour) {
  ProgressionBuilder b;
  GetParam().build(b);
  std::vector<std::string> problems;
  b.progression.Validate(problems);
  // Comparing whole vectors makes an extra message fail as surely as a missing one, and ties the
  // order down: messages about levels come before those about sections.
  EXPECT_EQ(problems, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressionDef, ProgressionValidate,
    ::testing::Values(ValidateCase{"Valid",
                                   [](ProgressionBuilder& b) {
                                     b.AddSection("a", 0);
                                     b.AddBand(3, 2);
                                   },
                                   {}},
                      ValidateCase{"NoBand",
                                   [](ProgressionBuilder& b) { b.AddSection("a", 0); },
                                   {"/levels: there is no band: every level index needs one"}},
                      ValidateCase{"DrawingBandWithoutSections",
                                   [](ProgressionBuilder& b) {
                                     // Neither band has forced sections or fixed ends to fall back
                                     // on, so both are reported under their own index, with their
                                     // own section count in the text.
                                     b.AddBand(3, 1);
                                     b.AddBand(3, 2);
                                   },
                                   {"/levels/0: the band draws 1 section(s) but \"sections\" is empty",
                                    "/levels/1: the band draws 2 section(s) but \"sections\" is empty"}},
                      ValidateCase{"ForcedBandNeedsNoSections",
                                   [](ProgressionBuilder& b) {
                                     // MakeTemplate leaves the drawable list empty, so this passes
                                     // because the band draws nothing, even though it asks for 4
                                     // sections. The reference from AddBand is used at once,
                                     // before another band could move it.
                                     b.AddBand(3, 4).forcedSections = {b.MakeTemplate("f", 0)};
                                   },
                                   {}},
                      ValidateCase{"FixedEndsLeaveNothingToDraw",
                                   [](ProgressionBuilder& b) {
                                     b.progression.initialSection = b.MakeTemplate("initial", 0);
                                     b.progression.finalSection = b.MakeTemplate("final", 0);
                                     // The initial and final sections count towards the 2 asked
                                     // for: 2 - 2 = 0 are left to draw, so the empty drawable list
                                     // is no problem here.
                                     b.AddBand(3, 2);
                                   },
                                   {}},
                      ValidateCase{"SectionCountBeyondTheCap",
                                   [](ProgressionBuilder& b) {
                                     b.AddSection("a", 0);
                                     // A band exactly at the cap is accepted, which is why the
                                     // message below is about index 1 and not index 0.
                                     b.AddBand(3, LevelDef::kMaxSectionCount);
                                     b.AddBand(3, 400000000);
                                   },
                                   {"/levels/1/sectionCount: 400000000 is more than the 100 sections a level "
                                    "can hold: its levels get 100"}},
                      ValidateCase{"EmptyEntries",
                                   [](ProgressionBuilder& b) {
                                     b.AddSection("a", 0);
                                     // The null entry sits behind a usable one, so the list is not
                                     // empty and the complaint is about entry 1 alone.
                                     b.progression.sections.emplace_back(nullptr);
                                     b.AddBand(3, 2);
                                     // Puts the null at index 1 of the second band's forced list,
                                     // giving the path /levels/1/forcedSections/1. A hole is
                                     // reported but described as skipped, not as making the band
                                     // unusable.
                                     b.AddBand(3, 2).forcedSections = {b.MakeTemplate("f", 0), nullptr};
                                   },
                                   {"/levels/1/forcedSections/1: the section is empty and will be skipped",
                                    "/sections/1: the section is empty and will be skipped"}}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- reading from assets ------------------------------------------------------------------------

class ProgressionAssets : public TestSupport::SceneFixture {
 protected:
  // The JSON below names its types by string, so they are registered before a test loads anything.
  void SetUp() override {
    RegisterGameflowTypes();
    RegisterActorsTypes();
  }
};

TEST_F(ProgressionAssets, ReadsBandsAndWeightedPools) {
  Write("sections/a.json", R"({"type": "Template", "root": {
    "components": [{"type": "Section",
                    "fields": {"difficulty": 2, "canMirrorZ": true, "startPos": {"ref": "Start"}}}],
    "children": [{"name": "Start"}]}})");
  // The second pool entry leaves out its weight, and the two flags of the progression are left out
  // too, so that their defaults can be checked below.
  Write("Progression.json", R"({"type": "ProgressionDef", "fields": {
    "levels": [{"levelCount": 4, "sectionCount": 3,
                "randomDiffPool": [{"element": 2, "weight": 5}, {"element": 1}],
                "forcedSections": [{"asset": "sections/a"}]}],
    "sections": [{"asset": "sections/a"}]}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  const ProgressionDef* progression = db.Load<ProgressionDef>("Progression");
  ASSERT_NE(progression, nullptr);
  // Neither flag is in the file: replaying the same levels is on by default, removing the previous
  // sections is off.
  EXPECT_TRUE(progression->replaySameLevelsAfterGameOver);
  EXPECT_FALSE(progression->removePreviousSectionsForNextGame);
  ASSERT_EQ(progression->levels.size(), 1u);
  const LevelDef& band = progression->levels[0];
  EXPECT_EQ(band.levelCount, 4);
  EXPECT_EQ(band.sectionCount, 3);
  ASSERT_EQ(band.randomDiffPool.size(), 2u);
  EXPECT_EQ(band.randomDiffPool[0].element, 2);
  EXPECT_EQ(band.randomDiffPool[0].weight, 5);
  EXPECT_EQ(band.randomDiffPool[1].element, 1);
  // An entry without a weight counts as 1, so this pool weighs 5 to 1 in favour of difficulty 2.
  EXPECT_EQ(band.randomDiffPool[1].weight, 1);
  EXPECT_TRUE(band.randomDiffPoolAlt.empty());

  Section* section = db.Load<Section>("sections/a");
  ASSERT_NE(section, nullptr);
  // Same pointer, not an equal copy: the forced entry and a direct load of the asset lead to one
  // and the same template section.
  EXPECT_EQ(band.forcedSections.at(0).Get(), section);
  EXPECT_EQ(section->difficulty, 2);
  EXPECT_FALSE(section->canMirrorX);
  EXPECT_TRUE(section->canMirrorZ);
  // The "Start" reference resolves to the child inside this very template.
  EXPECT_EQ(section->startPos.Get(), section->Transform().Find("Start"));
}

TEST_F(ProgressionAssets, InvalidDataIsAProblemOfItsFile) {
  Write("Progression.json", R"({"type": "ProgressionDef", "fields": {"levels": [],
    "sections": [null]}})");
  Write("CoreDef.json", R"({"type": "CoreDef", "fields": {"progression": null}})");
  // One bad file does not hide the other: loading fails, yet the problems of both are collected.
  // They are expected with CoreDef first although Progression was written first.
  EXPECT_FALSE(LoadAssets());
  std::vector<std::string> found;
  for (const Engine::AssetProblem& p : db.Problems()) found.push_back(p.ToString());
  // Each at the field it is about, as a problem found while reading would be.
  EXPECT_EQ(found, (std::vector<std::string>{
                       "CoreDef.json: /fields/progression: not set: no level can be generated",
                       "Progression.json: /fields/levels: there is no band: every level index needs one",
                       "Progression.json: /fields/sections/0: the section is empty and will be skipped"}));
}

}  // namespace
