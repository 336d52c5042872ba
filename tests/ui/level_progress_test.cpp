/*
 * Lets the autopilot play a three-section level and records how the row of section markers looks
 * at each event of the game. A marker template is built in a scene that does not play; one copy
 * becomes the start marker and the progression component makes the rest when the level warms up.
 * Each event adds a line of text to a list, which is compared as a whole at the end, so both the
 * order of the events and the state of the markers are checked.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "app/saved_data.h"
#include "engine/animator.h"
#include "engine/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "integration/game_fixture.h"
#include "toolkit/localization/text_wrapper.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_section.h"

namespace {

// A marker as designers build one: an animator with the two bools, and a level number holder
// that stays hidden until a number is set.
UISection& MarkerTemplate(Engine::Scene& store) {
  Engine::GameObject& root = store.CreateGameObject("Marker");
  root.AddComponent<Engine::RectTransform>();
  auto& anim = root.AddComponent<Engine::Animator>();
  anim.AddParameter("Current", Engine::AnimatorControllerParameterType::Bool);
  anim.AddParameter("Complete", Engine::AnimatorControllerParameterType::Bool);
  Engine::GameObject& level = store.CreateGameObject("Level", &root.Transform());
  level.SetActive(false);
  level.AddComponent<Engine::Text>();
  auto& section = root.AddComponent<UISection>();
  // The component reaches its animator, text and holder only through these references. They point
  // inside the template, so a copy must have them redirected to its own parts for its marks to be
  // independent.
  section.anim = &anim;
  section.levelTxt = &level.AddComponent<Vorn::Toolkit::UI::TextWrapper>();
  section.levelCont = &level;
  return section;
}

// "c" current, "x" complete, "-" neither, one pair per marker.
std::string Marks(const std::vector<Engine::Ref<UISection>>& sections) {
  std::string marks;
  for (const auto& section : sections) {
    if (!marks.empty()) marks += ' ';
    marks += section->anim->GetBool("Current") ? 'c' : '-';
    marks += section->anim->GetBool("Complete") ? 'x' : '-';
  }
  return marks;
}

// A number counts only while its holder is active, so text left in a hidden marker is reported as
// hidden.
std::string LevelShown(const UISection& section) {
  return section.levelCont->ActiveSelf() ? section.levelTxt->text() : "hidden";
}

class SectionMarkers : public TestSupport::GameFixture {};

TEST_F(SectionMarkers, FollowEverySectionOfAThreeSectionLevel) {
  Launcher::Autopilot pilot;
  auto& s = Start(pilot);
  AppController* app = s.App();
  ASSERT_NE(app, nullptr);
  // The shipped second level has three sections.
  app->savedDataController->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 1);

  Engine::Scene store({.playing = false});
  UISection& marker = MarkerTemplate(store);
  Engine::GameObject& canvas = s.Scene().CreateGameObject("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  canvas.AddComponent<Engine::RectTransform>();
  // The start marker is a child of the canvas and not of the row, so it is counted neither among
  // the sections nor among the row's children.
  UISection& start = s.Scene().Instantiate(marker, &canvas.Transform());
  Engine::GameObject& row = s.Scene().CreateGameObject("Row", &canvas.Transform());
  row.AddComponent<Engine::RectTransform>();
  auto& progress = canvas.AddComponent<UILevelSectionsProgression>();
  progress.startSection = &start;
  progress.sectionPrefab = &marker;
  progress.sectionsCont = &row.Transform();
  progress.Setup(*app);

  CoreController& core = s.Core();
  // A completed section keeps its current mark, giving "cx", and loses it only when the next one
  // takes over, giving "-x c-". This is why both events are recorded.
  std::vector<std::string> seen;
  auto record = [&](const char* what) {
    // The text is captured by value because the handler runs long after record has returned and
    // its parameter is gone; the list and the progression live until the end of the test.
    return [&, what] { seen.push_back(std::string(what) + " " + Marks(progress.sections)); };
  };
  core.onWarmup.Add([&] {
    progress.InitSections();
    seen.push_back("warmup " + Marks(progress.sections));
  });
  // These handlers are added after Setup, and the expected list needs the markers to be up to date
  // by the time they are recorded.
  core.onSectionCompleted.Add(record("completed"));
  core.onSectionChanged.Add(record("changed"));
  core.onGameWon.Add(record("won"));

  const Launcher::LevelOutcome o = s.PlayNextLevel(240);
  ASSERT_EQ(o.levelIdx, 1);
  // Must stop the test on a mismatch, because the checks below index three markers directly.
  ASSERT_EQ(progress.sections.size(), 3u);
  ASSERT_TRUE(o.won) << "after " << o.gameTime << " s, " << o.crushed << " of " << o.crowd << " crushed";
  // The last crowd wins the level at once: its section is never reported completed.
  EXPECT_EQ(seen, (std::vector<std::string>{"warmup c- -- --", "completed cx -- --", "changed -x c- --",
                                            "completed -x cx --", "changed -x -x c-", "won -x -x c-"}));
  // Level indices start at 0 and the numbers shown at 1: index 1 reads "2" on the start marker,
  // and the last section carries "3", the level that follows.
  EXPECT_EQ(LevelShown(start), "2");
  EXPECT_EQ(Marks({&start}), "-x");
  EXPECT_EQ(LevelShown(*progress.sections[0]), "hidden");
  EXPECT_EQ(LevelShown(*progress.sections[1]), "hidden");
  EXPECT_EQ(LevelShown(*progress.sections[2]), "3");
  EXPECT_EQ(row.Transform().ChildCount(), 3);
  // The three share the row evenly, left to right.
  for (int i = 0; i < 3; ++i) {
    const auto* rect = progress.sections[static_cast<std::size_t>(i)]->GetComponent<Engine::RectTransform>();
    // Marker i spans from i / 3 to (i + 1) / 3 of the row, so the middle one runs from one third
    // to two thirds and neighbours meet without a gap.
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, static_cast<float>(i) / 3) << i;
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, static_cast<float>(i + 1) / 3) << i;
  }
}

}  // namespace
