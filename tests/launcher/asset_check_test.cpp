/*
 * Runs CheckAssets on a folder of assets and searches its report for whole lines. One test reads a
 * fixture folder and also pins the number of problems returned; the other breaks one field in a
 * copy of the shipped assets and checks which file is blamed. Both register the types before the
 * check loads anything.
 */
#include "launcher/asset_check.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "launcher/register_all.h"
#include "support/temp_dir.h"

namespace {

TEST(AssetCheckTest, ACrowdThatDoesNotFitIsAProblemAndOneOffTheFloorAWarning) {
  Launcher::RegisterAllTypes();
  std::ostringstream out;
  const int problems =
      Launcher::CheckAssets(std::string(TILTCRUSH_TEST_FIXTURES) + "/cramped_assets", nullptr, out);
  const std::string text = "\n" + out.str();  // every line then starts after a newline
  // Just the crowd of 10 with room for 4 counts as a problem. The warning about the floor is
  // printed too but leaves the result at 1.
  EXPECT_EQ(problems, 1) << text;
  EXPECT_NE(
      text.find("\nsections/cramped.json: /root/children/1/components/1/fields/count: the layout has room "
                "for 4 of the 10 characters\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\nwarning: sections/cramped.json: /root/children/2/components/1/fields/count: 3 of 3 "
                      "characters stand where no floor is under them\n"),
            std::string::npos)
      << text;
}

TEST(AssetCheckTest, AnErrorAboutADataAssetMetInPlayNamesThatAssetsFile) {
  Launcher::RegisterAllTypes();
  TestSupport::TempDir dir;
  std::filesystem::copy(TILTCRUSH_ASSETS_DIR, dir.Path(), std::filesystem::copy_options::recursive);
  nlohmann::json coreDef;
  std::ifstream(dir.File("CoreDef.json")) >> coreDef;
  coreDef["fields"]["progression"] = nullptr;
  // Each stream is a temporary that closes at the end of its statement: the reader is gone before
  // the file is opened for writing, and the new text is on disk before CheckAssets reads it.
  std::ofstream(dir.File("CoreDef.json")) << coreDef.dump();

  std::ostringstream out;
  Launcher::CheckAssets(dir.Path(), nullptr, out);
  const std::string text = "\n" + out.str();
  EXPECT_NE(text.find("\nCoreDef.json: /fields/progression: not set: no level can be generated\n"),
            std::string::npos)
      << text;
  // The game scene warms a level up and meets the missing progression: the tuning's fault.
  EXPECT_NE(text.find("\nCoreDef.json: when scenes/Game.json was instantiated: CoreDef \"CoreDef\" has no "
                      "progression: level 0 is empty\n"),
            std::string::npos)
      << text;
  // The failure must not be booked on the scene as well, which would send a designer to the wrong
  // file.
  EXPECT_EQ(text.find("\nscenes/Game.json: when instantiated:"), std::string::npos) << text;
}

}  // namespace
