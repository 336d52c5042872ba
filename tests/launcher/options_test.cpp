// The launcher's command line: what it accepts, and what it refuses with a reason.

#include "launcher/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Hands argument lists to ParseOptions as a shell would and checks the parsed fields or the reason
// for a refusal. Parse puts a program name in front, because the first entry of argv is not an
// option, and returns the result while the error text comes back through its parameter. One test
// reads a valid line, the other walks a table of lines that must be refused.
std::optional<Launcher::Options> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "tiltcrush");
  return Launcher::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(OptionsTest, ReadsTheWindowAndScreenshotOptions) {
  std::string error;
  const auto o = Parse(
      {"--size", "360x640", "--frames", "90", "--screenshot", "shot.png", "--levels", "3", "--sample", "ui"},
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->windowWidth, 360);
  EXPECT_EQ(o->windowHeight, 640);
  EXPECT_EQ(o->frames, 90);
  EXPECT_EQ(o->screenshot, "shot.png");
  EXPECT_EQ(o->levels, 3);
  EXPECT_EQ(o->sample, "ui");
  // Options left out keep their defaults; an empty startLevel differs from a request for level 0.
  EXPECT_FALSE(o->headless);
  EXPECT_FALSE(o->startLevel);
}

TEST(OptionsTest, RefusesWhatCannotWork) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  };
  // 8x8 has the right form yet gets the same refusal as a malformed size, and 360x640x2 shows that
  // a valid beginning is not enough.
  const std::vector<Case> cases = {
      {{"--size", "360"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "8x8"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "360x640x2"}, "--size needs WIDTHxHEIGHT"},
      {{"--screenshot", "a.png"}, "--screenshot needs the window and --frames N"},
      {{"--headless", "--frames", "10", "--screenshot", "a.png"}, "--screenshot needs the window"},
      {{"--frames", "-1"}, "--frames needs a non-negative number"},
      {{"--levels"}, "--levels needs a value"},
      // Its level number, index + 1, is printed.
      {{"--start-level", "9223372036854775807"},
       "--start-level needs a level index up to 9223372036854775805"},
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"--sample", "menus"}, "--sample knows only ui"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args.front();
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
