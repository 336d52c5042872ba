#include "launcher/asset_check.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "launcher/register_all.h"

namespace {

TEST(AssetCheckTest, ACrowdThatDoesNotFitIsAProblemAndOneOffTheFloorAWarning) {
  Launcher::RegisterAllTypes();
  std::ostringstream out;
  const int problems =
      Launcher::CheckAssets(std::string(TILTCRUSH_TEST_FIXTURES) + "/cramped_assets", nullptr, out);
  const std::string text = "\n" + out.str();  // every line then starts after a newline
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

}  // namespace
