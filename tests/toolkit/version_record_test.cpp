/*
 * Checks which version record an asset database offers after loading a folder: the built-in one,
 * or a Version.json from the folder itself. Each test starts with its own temporary folder and
 * database, while built-in records are registered through static calls and outlive both. That is
 * why the fixture registers the types once and puts the built-in record back after each test.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "support/temp_dir.h"
#include "toolkit/register_types.h"
#include "toolkit/ui/version_data.h"

namespace {

class VersionRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Vorn::Toolkit::RegisterTypes(); }
  // One test replaces the built-in "Version" with a broken text; without this, tests that run
  // later in the process would load that text.
  void TearDown() override { Vorn::Toolkit::VersionUtils::RegisterBuiltInRecord(); }

  TestSupport::TempDir dir;
  Engine::AssetDatabase db;
};

TEST_F(VersionRecordTest, TheBuildsRecordLoadsAsVersionFromAnyAssetsFolder) {
  ASSERT_TRUE(db.LoadFolder(dir.Path())) << db.Problems().front().ToString();
  // GetVersionData takes no database, so this one has to be made current first.
  db.MakeCurrent();
  const Vorn::Toolkit::VersionData* record = Vorn::Toolkit::VersionUtils::GetVersionData();
  ASSERT_NE(record, nullptr);
  // The project's version (CMakeLists.txt), and a commit, which a git checkout always has.
  EXPECT_EQ(record->GetVersionLongName(), "0.1.1");
  EXPECT_FALSE(record->CommitId.empty());
  EXPECT_FALSE(record->Branch.empty());
  EXPECT_EQ(record->CloudBuildNumber, 0);
}

TEST_F(VersionRecordTest, AFoldersOwnRecordTakesItsPlace) {
  std::ofstream(dir.File("Version.json"))
      << R"({"type": "VersionData", "fields": {"VersionMajor": 2, "VersionMinor": 5, "VersionBuild": 7,
             "Branch": "release", "CommitId": "feed"}})";
  ASSERT_TRUE(db.LoadFolder(dir.Path())) << db.Problems().front().ToString();
  const auto* record = db.Load<Vorn::Toolkit::VersionData>("Version");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetFullDebugVersion(), "2.5.7-0-release-feed");
  // One path, not two: the folder's file replaces the built-in record of the same name instead of
  // joining it.
  EXPECT_EQ(db.Paths().size(), 1u);
}

TEST_F(VersionRecordTest, ABrokenBuiltInRecordIsAProblemOfItsPath) {
  Engine::AssetDatabase::AddBuiltIn("Version",
                                    R"({"type": "VersionData", "fields": {"VersionMajor": "one"}})");
  EXPECT_FALSE(db.LoadFolder(dir.Path()));
  ASSERT_FALSE(db.Problems().empty());
  EXPECT_EQ(db.Problems().front().file, "Version.json");
}

}  // namespace
