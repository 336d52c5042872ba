// A game killed at any moment of a save keeps a whole record, never older than the last level
// it finished saving, and its next start leaves no temporary file behind.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/saved_data.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "support/temp_dir.h"
#include "toolkit/saveddata/persitant_data_utils.h"

namespace {

// The child saves level after level and tells the parent each level whose save returned.
[[noreturn]] void SaveForever(int reportFd) {
  Engine::Log::SetConsoleEnabled(false);
  Engine::Scene scene;
  auto& controller = scene.CreateGameObject("SavedData").AddComponent<SavedDataController>();
  for (int64_t level = controller.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX) + 1;; ++level) {
    controller.SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, level);
    controller.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, level * 3);
    controller.SaveData();
    if (::write(reportFd, &level, sizeof level) != static_cast<ssize_t>(sizeof level)) _exit(1);
  }
}

int TemporaryFiles(const std::string& folder) {
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (Engine::Files::IsTemporaryFileName(entry.path().filename().string())) ++found;
  return found;
}

TEST(SaveCrashTest, KilledAtAnyPointOfASaveTheRecordIsWholeAndUpToDate) {
  TestSupport::TempDir dir;
  Engine::Platform::SetPersistentDataPath(dir.Path());
  std::mt19937 random(12345);
  // A save takes a few milliseconds, most of it in the flushes.
  std::uniform_int_distribution<int> delayUs(0, 15000);
  int64_t lastSaved = 0;  // the last level whose save returned, in any child
  int killsWithATemporaryFile = 0;
  constexpr int kKills = 100;
  for (int kill = 0; kill < kKills; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    int64_t level = 0;
    int64_t lastOfThisChild = 0;
    while (::read(pipeFds[0], &level, sizeof level) == static_cast<ssize_t>(sizeof level))
      lastOfThisChild = level;
    ::close(pipeFds[0]);

    killsWithATemporaryFile += TemporaryFiles(dir.Path()) > 0;
    std::optional<SavedData> record;
    Vorn::Toolkit::LoadOutcome outcome{};
    Vorn::Toolkit::PersitantDataUtils::LoadData("savedData.json", record, &outcome);
    if (lastSaved == 0 && outcome == Vorn::Toolkit::LoadOutcome::NoFile) continue;  // killed before any save
    ASSERT_TRUE(record) << "kill " << kill << ": the record is not whole";
    const int64_t saved = record->inventory.GetCount(SavedDataTUType::LEVEL_IDX);
    EXPECT_GE(saved, std::max(lastSaved, lastOfThisChild)) << "kill " << kill;
    // At most the save that was cut short after its rename, before it could report.
    EXPECT_LE(saved, std::max(lastSaved, lastOfThisChild) + 1) << "kill " << kill;
    lastSaved = saved;
    EXPECT_EQ(record->inventory.GetCount(SavedDataTUType::CURRENCY), saved * 3) << "kill " << kill;

    // The next start tidies up what the kill left.
    ASSERT_TRUE(Engine::Platform::ClaimPersistentDataPath());
    EXPECT_EQ(TemporaryFiles(dir.Path()), 0) << "kill " << kill;
    Engine::Platform::SetPersistentDataPath(dir.Path());  // lets go of the folder for the next child
  }
  EXPECT_GT(lastSaved, 0);
  // Not a condition, since kills land where the scheduler puts them: how often one fell between
  // the temporary file's creation and its rename.
  RecordProperty("KillsWithATemporaryFile", killsWithATemporaryFile);
}

}  // namespace
