// What lands in the data folder is not always what the game wrote: hand edits, broken disks,
// special files, a second game, saves killed half-way.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// gtest builds a new fixture object per test, so each test works in its own dir. SetUp points the
// engine's data path there before the test body runs.
class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetPersistentDataPath(dir.Path()); }
  void TearDown() override { Platform::SetPersistentDataPath(dir.Path()); }  // lets go of a claim
  // The stream is a temporary, closed at the end of the statement, so the file is complete when
  // Write returns.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir.File(name), std::ios::binary) << text;
  }
  TestSupport::TempDir dir;
};

// Puts all openers before all closers: depth 3 with square brackets gives "[[[]]]".
std::string DeeplyNested(char open, char close, int depth) {
  return std::string(static_cast<std::size_t>(depth), open) +
         std::string(static_cast<std::size_t>(depth), close);
}

TEST_F(HostileFilesTest, DeeplyNestedPreferencesStartEmptyAndAreReplacedOnTheNextChange) {
  // The first text balances its 200000 brackets and is extreme only in depth; the second opens
  // 100000 braces that are never closed. A parser that recurses per level could exhaust the stack
  // on either.
  for (const std::string& text : {"{\"ints\": " + DeeplyNested('[', ']', 200000) + "}",
                                  "{\"strings\": {\"a\": " + std::string(100000, '{') + "}}"}) {
    Write("prefs.json", text);
    PlayerPrefs::Reload();
    // Created after Reload, so the warning is expected from the GetInt below: the file is read at
    // first use.
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Color", 9), 9);
    EXPECT_TRUE(capture.Has(
        LogLevel::Warning,
        "Preferences file is damaged, starting with empty preferences: " + PlayerPrefs::FilePath()));
    PlayerPrefs::SetInt("Color", 1);
    // Reloading between the set and the get makes the value come from the file, so SetInt must
    // already have replaced the damaged text.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Color"), 1);
  }
}

TEST_F(HostileFilesTest, PreferenceValuesNoFieldHoldsReadAsTheDefault) {
  // An int ends at 2147483647 and a float near 3.4e38. "big" would still fit a signed 64-bit
  // integer while "huge" needs an unsigned one, so both widths are tried. The values must not be
  // wrapped or clamped, which is why a default of 7 or 0.5 comes back.
  Write("prefs.json", R"({"ints": {"big": 3000000000, "huge": 18446744073709551615, "low": -3000000000},
                          "floats": {"f": 1e300, "g": -1e300}})");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("big", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("huge", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("low", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("g", 0.5f), 0.5f);
}

// ---- only regular files of a sane size are read ----------------------------------------------

TEST_F(HostileFilesTest, SpecialFilesAreRefusedWithoutBlockingOrEndlessReads) {
  const std::string fifo = dir.File("fifo.json");
  // Opening a fifo for reading normally blocks until a writer appears, and none ever does here, so
  // a plain open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string endless = dir.File("endless.json");
  // /dev/zero never reports an end of file. Reached through a link, it also shows that the check
  // looks at the target.
  std::filesystem::create_symlink("/dev/zero", endless);
  std::filesystem::create_directory(dir.File("folder.json"));
  for (const std::string& path : {fifo, endless, dir.File("folder.json")}) {
    // Filled beforehand to prove that a refused read leaves the caller's text alone.
    std::string text = "untouched", why;
    EXPECT_EQ(Files::ReadAllText(path, text, Files::kMaxReadBytes, &why), Files::ReadStatus::Unreadable)
        << path;
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(why, "not a regular file") << path;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));  // left alone
}

TEST_F(HostileFilesTest, FilesPastTheSizeCapAreRefusedAndLinksToFilesAreRead) {
  // 4096 bytes are one too many for a cap of 4095 but pass with a cap of 4096, so the cap itself
  // is still allowed.
  Write("big.json", std::string(4096, ' '));
  std::string text, why;
  EXPECT_EQ(Files::ReadAllText(dir.File("big.json"), text, 4095, &why), Files::ReadStatus::Unreadable);
  EXPECT_EQ(why, "larger than 4095 bytes");
  std::filesystem::create_symlink(dir.File("big.json"), dir.File("link.json"));
  EXPECT_EQ(Files::ReadAllText(dir.File("link.json"), text, 4096), Files::ReadStatus::Ok);
  EXPECT_EQ(text.size(), 4096u);
  // A link whose target does not exist counts as Missing, not as Unreadable.
  std::filesystem::create_symlink(dir.File("gone.json"), dir.File("dangling.json"));
  EXPECT_EQ(Files::ReadAllText(dir.File("dangling.json"), text), Files::ReadStatus::Missing);
}

TEST_F(HostileFilesTest, APreferencesFifoStartsEmptyAndIsLeftAlone) {
  ASSERT_EQ(::mkfifo(PlayerPrefs::FilePath().c_str(), 0600), 0);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("VornTavoAdapter_Current_Cohort", "none"), "none");
  EXPECT_TRUE(std::filesystem::is_fifo(PlayerPrefs::FilePath()));
}

// ---- temporary files of killed saves -------------------------------------------------------

TEST_F(HostileFilesTest, TheClaimRemovesOnlyTemporaryFilesOfOurOwnNaming) {
  const char* ours[] = {".savedData.json.Ab12Cd", ".prefs.json.XXXXXX", ".a.json.000000"};
  // Each of these breaks the pattern in one place: no suffix, no leading dot, five characters
  // instead of six, not .json, a dash in the suffix, nothing before .json.
  const char* others[] = {".savedData.json",   "savedData.json.Ab12Cd",  ".savedData.json.Ab12C",
                          ".notes.txt.Ab12Cd", ".savedData.json.Ab-2Cd", ".json.Ab12Cd"};
  for (const char* name : ours) Write(name, "{");
  for (const char* name : others) Write(name, "{");
  // Its name fits the pattern, but it is a directory and has to stay.
  std::filesystem::create_directory(dir.File(".folder.json.Ab12Cd"));
  ASSERT_TRUE(Platform::ClaimPersistentDataPath());
  for (const char* name : ours) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
  for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(".folder.json.Ab12Cd")));
}

// ---- one game per data folder ---------------------------------------------------------------

TEST_F(HostileFilesTest, ASecondGameOnTheFolderPlaysWithoutWriting) {
  // Held by a separate object in this same process, so the claim must fail even without a second
  // process.
  Files::FolderLock first = Files::FolderLock::TryTake(dir.Path());
  ASSERT_TRUE(first.Held());
  Write(".savedData.json.Ab12Cd", "{");  // another game's save in progress
  LogCapture capture;
  EXPECT_FALSE(Platform::ClaimPersistentDataPath());
  EXPECT_TRUE(capture.Has(LogLevel::Warning,
                          "Another game is using " + dir.Path() + ": this one plays on without saving"));
  EXPECT_FALSE(Platform::PersistentDataWritable());
  // A successful claim would have removed this name, so it survives only because a refused claim
  // cleans nothing up.
  EXPECT_TRUE(std::filesystem::exists(dir.File(".savedData.json.Ab12Cd")));
  PlayerPrefs::SetInt("Color", 2);  // kept in memory only
  EXPECT_EQ(PlayerPrefs::GetInt("Color"), 2);
  EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));

  first = Files::FolderLock();  // the first game quits
  Platform::SetPersistentDataPath(dir.Path());
  EXPECT_TRUE(Platform::ClaimPersistentDataPath());
  EXPECT_TRUE(Platform::PersistentDataWritable());
}

TEST_F(HostileFilesTest, TheClaimKeepsAnotherProcessOut) {
  ASSERT_TRUE(Platform::ClaimPersistentDataPath());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, since a failed expectation in it would not reach the
  // parent. _exit skips exit handlers and destructors, so the child cannot run the parent's test
  // teardown or remove dir.
  if (child == 0) _exit(Files::FolderLock::TryTake(dir.Path()).Busy() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
  // fail here first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process got the folder";
}

}  // namespace
