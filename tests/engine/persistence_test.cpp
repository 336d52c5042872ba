/*
 * Checks that preferences and files survive what can go wrong with a disk. Each test works in its
 * own temporary folder, to which the fixture redirects the platform's data path, and
 * PlayerPrefs::Reload drops the state in memory so that later reads come from the file. Failures
 * are provoked by an injected write fault or a missing folder.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetPersistentDataPath(dir.Path()); }
  // The fault is global, so it is cleared here even when an assertion ended the test early.
  void TearDown() override { Files::SetWriteFaultForTests(Files::WriteFault::None); }
  TestSupport::TempDir dir;
};

TEST_F(PersistenceTest, PreferencesSurviveARestartWithTheirTypes) {
  PlayerPrefs::SetInt("Color", 3);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("VornTavoAdapter_Current_Cohort", "B");
  PlayerPrefs::Reload();  // what a new process would see
  EXPECT_EQ(PlayerPrefs::GetInt("Color"), 3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("VornTavoAdapter_Current_Cohort"), "B");
  EXPECT_EQ(PlayerPrefs::GetString("Color", "none"), "none");  // another type reads as default
  PlayerPrefs::SetString("Color", "red");                      // a key holds one type
  EXPECT_EQ(PlayerPrefs::GetInt("Color", -1), -1);
}

TEST_F(PersistenceTest, DeleteAllEmptiesTheStoreOnDisk) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "x");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PersistenceTest, DamagedPreferencesFileStartsEmpty) {
  // The temporary stream is closed at the end of this statement, so Reload finds the full text on
  // disk.
  std::ofstream(PlayerPrefs::FilePath()) << "{not json";
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Color", 9), 9);
  PlayerPrefs::SetInt("Color", 1);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Color"), 1);
}

TEST_F(PersistenceTest, FailedAtomicWriteKeepsTheOldContent) {
  const std::string path = dir.File("record.json");
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old"));
  // Lets the new text reach the temporary file but stops before the rename; until that rename the
  // path still holds the old content.
  Files::SetWriteFaultForTests(Files::WriteFault::BeforeRename);
  std::string error;
  EXPECT_FALSE(Files::WriteAllTextAtomic(path, "new", &error));
  EXPECT_FALSE(error.empty());
  std::string text;
  ASSERT_EQ(Files::ReadAllText(path, text), Files::ReadStatus::Ok);
  EXPECT_EQ(text, "old");
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);
}

// The browser build copies the data folder to its storage from this hook: every save that
// reached the disk calls it once, and a failed one does not.
TEST_F(PersistenceTest, EverySavedPreferenceTellsThePlatformOnceAndAFailedSaveDoesNot) {
  int written = 0;
  Platform::SetPersistentDataWrittenHook([&written] { ++written; });
  PlayerPrefs::SetInt("Color", 2);  // saves at once
  EXPECT_EQ(written, 1);
  Files::SetWriteFaultForTests(Files::WriteFault::BeforeRename);
  LogCapture log;
  PlayerPrefs::Save();
  EXPECT_EQ(written, 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  // The hook holds a reference to the local counter, so it must go before the test returns.
  Platform::SetPersistentDataWrittenHook(nullptr);
}

TEST_F(PersistenceTest, WriteIntoAMissingFolderFailsCleanly) {
  std::string error;
  EXPECT_FALSE(Files::WriteAllTextAtomic(dir.File("no/such/folder/x.json"), "x", &error));
  // Missing folders are not created, so the temporary file cannot be opened and the message says
  // so.
  EXPECT_NE(error.find("temporary"), std::string::npos);
}

}  // namespace
