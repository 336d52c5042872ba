// Every include of the product's sources points down: engine <- toolkit <- game <-
// launcher, and inside the game along its libraries' order. Tests and benchmarks may include
// anything, so their folders are not read.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Bottom up, as CMakeLists.txt links them: a source may include from its own library and from
// those before it. A new folder of sources needs its row here.
struct Library {
  const char* layer;
  const char* name;
  std::vector<std::string> folders;
};
const std::vector<Library> kLibraries = {
    {"engine", "engine", {"engine"}},
    {"toolkit", "toolkit", {"toolkit"}},
    {"game", "services", {"services"}},
    {"game", "ambiance", {"ambiance"}},
    {"game", "play", {"gameflow", "actors"}},
    {"game", "app", {"app"}},
    {"game", "ui", {"ui"}},
    {"launcher", "launcher", {"launcher"}},
};
// Folders whose sources may include anything.
const std::set<std::string> kFree = {"tests", "bench", "fuzz"};

// Inside play the game flow creates and plays the actors; the actors read its tuning and report
// to its controller, and nothing else of it.
const std::set<std::string> kActorsMayInclude = {"gameflow/core_behaviour.h", "gameflow/core_def.h",
                                                 "gameflow/core_controller.h"};

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

bool HoldsSources(const fs::path& dir) {
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && IsSource(entry.path())) return true;
  return false;
}

const Library* LibraryOf(const std::string& folder, std::size_t& index) {
  for (index = 0; index < kLibraries.size(); ++index) {
    const auto& folders = kLibraries[index].folders;
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) return &kLibraries[index];
  }
  return nullptr;
}

std::size_t LayerIndex(const char* layer) {
  std::vector<std::string> layers;
  for (const Library& lib : kLibraries)
    if (layers.empty() || layers.back() != lib.layer) layers.emplace_back(lib.layer);
  return static_cast<std::size_t>(std::find(layers.begin(), layers.end(), layer) - layers.begin());
}

std::string GameOrder() {
  std::string order;
  for (const Library& lib : kLibraries)
    if (std::string(lib.layer) == "game") order += (order.empty() ? "" : " <- ") + std::string(lib.name);
  return order;
}

// What is wrong with one include line of a source in `folder`, or "" when it is fine.
std::string Judge(const std::string& folder, const std::string& included,
                  const std::set<std::string>& roots) {
  const std::string top = included.substr(0, included.find('/'));
  if (top == included || !roots.count(top)) return "";  // a third-party header, or next to its includer
  std::size_t from = 0, to = 0;
  const Library* includer = LibraryOf(folder, from);
  const Library* target = LibraryOf(top, to);
  if (!target) return top + "/ is no library";
  if (std::string(includer->layer) != target->layer) {
    if (LayerIndex(target->layer) < LayerIndex(includer->layer)) return "";
    return std::string("the ") + includer->layer + " layer may not include from the " + target->layer +
           " layer above it";
  }
  if (to > from)
    return std::string("library ") + includer->name + " may not include from " + target->name +
           ", which comes after it (" + GameOrder() + ")";
  if (folder == "actors" && top == "gameflow" && !kActorsMayInclude.count(included))
    return "actors/ may include from gameflow/ only core_behaviour.h, core_def.h and core_controller.h";
  return "";
}

// "file:line: problem" for every include that breaks the layering under root, sorted.
std::vector<std::string> CheckIncludes(const fs::path& root) {
  std::set<std::string> roots;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) roots.insert(entry.path().filename().string());
  std::vector<std::string> problems;
  // Angle brackets too: <engine/scene.h> would find the same file.
  const std::regex include(R"re(^\s*#\s*include\s*["<]([^">]+)[">])re");
  for (const std::string& folder : roots) {
    if (kFree.count(folder) || folder.rfind("build", 0) == 0 || folder[0] == '.') continue;
    std::size_t index = 0;
    if (!LibraryOf(folder, index)) {
      if (HoldsSources(root / folder))
        problems.push_back(folder + "/: holds sources but belongs to no library of the layering table");
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string file = entry.path().lexically_relative(root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      std::smatch m;
      for (int line = 1; std::getline(in, text); ++line) {
        if (!std::regex_search(text, m, include)) continue;
        const std::string problem = Judge(folder, m[1], roots);
        if (!problem.empty())
          problems.push_back(file + ":" + std::to_string(line) + ": includes \"" + m[1].str() +
                             "\": " + problem);
      }
    }
  }
  std::sort(problems.begin(), problems.end());
  return problems;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

}  // namespace

TEST(IncludeLayers, EveryIncludeOfTheProductPointsDown) {
  const std::vector<std::string> problems = CheckIncludes(TILTCRUSH_SOURCE_DIR);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(IncludeLayers, ATreeWithUpwardIncludesHasEachNamedByFileAndLine) {
  const std::vector<std::string> problems = CheckIncludes(fs::path(TILTCRUSH_TEST_FIXTURES) / "layering");
  EXPECT_THAT(
      problems,
      testing::ElementsAre(
          "actors/reads_flow.h:6: includes \"gameflow/level_generator.h\": actors/ may include from "
          "gameflow/ only core_behaviour.h, core_def.h and core_controller.h",
          "ambiance/reads_play.h:6: includes \"actors/ai.h\": library ambiance may not include from "
          "play, which comes after it (services <- ambiance <- play <- app <- ui)",
          "app/uses_play.h:6: includes \"launcher/options.h\": the game layer may not include from "
          "the launcher layer above it",
          "editor/: holds sources but belongs to no library of the layering table",
          "engine/upward.h:7: includes \"toolkit/fsm/state_base.h\": the engine layer may not include "
          "from the toolkit layer above it",
          "engine/upward.h:8: includes \"tests/support/scene_fixture.h\": tests/ is no library",
          "toolkit/sub/deep.h:5: includes \"app/saved_data.h\": the toolkit layer may not include "
          "from the game layer above it"))
      << Lines(problems);
}
