/*
 * Plays real levels through the core controller and checks the order of its events, its state and
 * its counters. A test starts the game with Start or StartAlone, calls Record if it cares about
 * events, then starts a level and steps frames. Progress is forced by killing the crowd directly
 * or by putting the player on a gate, so a level's outcome does not hang on steering.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "actors/zones.h"
#include "integration/game_fixture.h"

namespace {

using TestSupport::GameFixture;

class CoreControllerTest : public GameFixture {
 protected:
  // To be called before the level starts, or "warmup" and "started" are missed. The handlers write
  // to the fixture's list and stay attached, so a test that plays a second level clears the list
  // in between.
  void Record(CoreController& core) {
    core.onWarmup.Add([this] { events.push_back("warmup"); });
    core.onGameStarted.Add([this] { events.push_back("started"); });
    core.onGameWon.Add([this] { events.push_back("won"); });
    core.onGameOver.Add([this] { events.push_back("over"); });
    core.onSectionCompleted.Add([this] { events.push_back("section completed"); });
    // The index is read when the event fires, so the text shows the value listeners see: already
    // the new one.
    core.onSectionChanged.Add(
        [this, &core] { events.push_back("section changed " + std::to_string(core.CurrentSectionIndex())); });
  }
  // Moves the player onto the current section's single gate. Nothing has ended when this returns:
  // the caller has to run frames for the touch to be noticed and the change to play out.
  void TouchGate() {
    std::vector<TargetGate*> gates;
    Core().CurrentSection()->GameObject().GetComponentsInChildren(gates);
    ASSERT_EQ(gates.size(), 1u);
    ThePlayer().Transform().SetPosition(gates.front()->Transform().Position());
  }
  std::vector<std::string> events;
  Engine::ScriptedTouches touches;
};

TEST_F(CoreControllerTest, ForcedLevelIsUsedForOneWarmupOnly) {
  auto& s = Start(touches);
  Section* lines = Db().Load<Section>("sections/easy_lines");
  // One forced section between the initial and the final one gives the 3 prefabs expected below.
  // The warmup empties the list, so level 6 is back to its band.
  s.Core().debugForcedLevel = {lines};
  s.StartLevel(5);
  const auto& forced = s.Core().CurrentLevelPrefabs();
  ASSERT_EQ(forced.size(), 3u);  // initial, the forced one, final
  EXPECT_EQ(forced[1], lines);
  EXPECT_TRUE(s.Core().debugForcedLevel.empty());
  s.StartLevel(6);
  EXPECT_EQ(s.Core().CurrentLevelPrefabs().size(), 4u);  // the band's own draw
}

// Test on the section being played: the instance is parked and destroyed by the restart, so
// what is played again is its template, a fresh and playable copy.
TEST_F(CoreControllerTest, TestingThePlayedSectionPlaysItsTemplateAlone) {
  auto& s = StartAlone(touches, "sections/easy_circle");
  Section* circle = Db().Load<Section>("sections/easy_circle");
  ASSERT_NE(circle, nullptr);
  s.StartLevel(0);
  // Kept to compare addresses after the restart; it must not be read through once the frames below
  // have run.
  Section* played = s.Core().CurrentSection();
  played->Test();
  Frames(2);
  ASSERT_EQ(s.Core().CurrentLevelPrefabs().size(), 1u);
  EXPECT_EQ(s.Core().CurrentLevelPrefabs()[0], circle);
  Section* again = s.Core().CurrentSection();
  ASSERT_NE(again, played);
  EXPECT_TRUE(again->GameObject().ActiveInHierarchy());
  EXPECT_NE(again->rotatingLevel, nullptr);
  EXPECT_EQ(s.Core().GameStateMachine.CurrentState(), &s.Core().GS_STARTED);
}

// With an initial section the tested one is played second, after the first section change.
TEST_F(CoreControllerTest, ATestedSectionOutlivesTheInstanceItWasCalledOn) {
  auto& s = Start(touches);
  s.StartLevel(0);
  // The section under test at index 0 is an instance of the initial template, so the level after
  // Test is initial, initial again as the tested one, then final: 3 entries with the tested one at
  // index 1.
  Section* initial = Db().Load<ProgressionDef>("Progression")->initialSection.Get();
  ASSERT_NE(initial, nullptr);
  s.Core().CurrentSection()->Test();
  Frames(2);  // the restart destroys the instance Test was called on
  const auto& level = s.Core().CurrentLevelPrefabs();
  ASSERT_EQ(level.size(), 3u);
  EXPECT_EQ(level[1], initial);
  TouchGate();
  Frames(150);  // ending, then transition into the tested section
  ASSERT_EQ(s.Core().CurrentSectionIndex(), 1);
  Section* tested = s.Core().CurrentSection();
  ASSERT_NE(tested, nullptr);
  // The instance is a fresh one, so it is matched through its template.
  EXPECT_EQ(tested->Template(), initial);
  EXPECT_TRUE(tested->GameObject().ActiveInHierarchy());
  EXPECT_NE(tested->rotatingLevel, nullptr);
}

TEST_F(CoreControllerTest, TheLastCrushWinsOnceAndALostGameStaysLost) {
  auto& s = StartAlone(touches, "sections/easy_circle");
  Record(s.Core());
  s.StartLevel(0);
  ASSERT_GT(s.Core().AiToKill(), 0);
  for (AI* ai : AIManager::Instance()->allAis) ai->Kill();
  // The second sweep hits characters that are already dead; it must not count them again or raise
  // a second win.
  for (AI* ai : AIManager::Instance()->allAis) ai->Kill();
  EXPECT_EQ(std::count(events.begin(), events.end(), "won"), 1);

  events.clear();
  s.StartLevel(1);
  // The player dies before the crowd does. The kills that follow still bring the counter up to its
  // target, but the game is already over, so no "won" joins the list.
  ThePlayer().deathHandler->DieNow();
  for (AI* ai : AIManager::Instance()->allAis) ai->Kill();  // a bomb's late pushes
  EXPECT_EQ(s.Core().AiKilled(), s.Core().AiToKill());
  EXPECT_EQ(events, (std::vector<std::string>{"warmup", "started", "over"}));
  EXPECT_EQ(s.Core().GameStateMachine.CurrentState(), &s.Core().GS_GAME_OVER);
}

TEST_F(CoreControllerTest, ASectionWithoutCrowdEndsAtItsGateAndTheLastSectionWins) {
  auto& s = StartAlone(touches, "sections/intro_runway");
  Record(s.Core());
  s.StartLevel(0);
  // With nobody to crush the section cannot end by kills, which leaves the gate as its way out.
  EXPECT_EQ(s.Core().AiToKill(), 0);
  TouchGate();
  Frames(120);
  EXPECT_EQ(events,
            (std::vector<std::string>{"warmup", "started", "section completed", "section changed 1", "won"}));
  // The index moves one past the end: with a single section it goes from 0 to 1, and "section
  // changed 1" is heard before "won".
  EXPECT_EQ(s.Core().CurrentSectionIndex(), 1);
  EXPECT_EQ(s.Core().scoreController->Score(), 1);
  EXPECT_EQ(s.Core().currenciesController.CurrenciesWon(), 1);
}

TEST_F(CoreControllerTest, TheNextSectionIsPlayable) {
  auto& s = Start(touches);
  Record(s.Core());
  s.StartLevel(0);
  ASSERT_GE(s.Core().CurrentLevelPrefabs().size(), 2u);
  Section* first = s.Core().CurrentSection();
  TouchGate();
  Frames(150);  // ending, then transition, then back to play
  Section* next = s.Core().CurrentSection();
  ASSERT_NE(next, first);
  EXPECT_EQ(s.Core().GameStateMachine.CurrentState(), &s.Core().GS_STARTED);
  EXPECT_GT(s.Core().AiToKill(), 0);
  // The characters alive in the manager match the new section's target exactly, so none of the
  // first section's crowd is left among them.
  EXPECT_EQ(static_cast<int32_t>(AIManager::Instance()->allAis.size()), s.Core().AiToKill());
  // The player has been carried to the new section's start; the margin of 1.5 leaves room for it
  // to settle.
  EXPECT_LT(glm::length(ThePlayer().Transform().Position() - next->startPos->Position()), 1.5f);
  touches.Script().Press({540, 800}).DragTo({540, 1100}, 10).Hold(30).Release();
  Frames(40);
  // The drag turns the new section, which shows that touches now reach it and not the one left
  // behind.
  EXPECT_GT(next->rotatingLevel->CurrentRotation().x, 5.0f);
}

TEST_F(CoreControllerTest, GoWhilePlayingStartsAgainAndTouchesOutsidePlayReachNobody) {
  auto& s = Start(touches);
  Engine::LogCapture capture;
  Record(s.Core());
  // Warmup alone, without Go, leaves the level ready but not in play, so the drag that follows
  // must leave the rotation at exactly zero.
  s.Core().Warmup(0);
  touches.Script().Press({540, 800}).DragTo({540, 1100}, 10).Hold(30);
  Frames(40);
  EXPECT_EQ(s.Core().CurrentSection()->rotatingLevel->CurrentRotation(), Engine::Vector3(0));
  s.Core().Go();
  // Go is not ignored while playing: the second call enters the state again, hence two "started"
  // events and two log lines.
  s.Core().Go();
  EXPECT_EQ(std::count(events.begin(), events.end(), "started"), 2);
  EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "Enter Game"), 2);
}

}  // namespace
