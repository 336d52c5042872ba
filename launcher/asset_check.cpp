#include "launcher/asset_check.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/engine.h"
#include "engine/platform.h"

namespace Launcher {

namespace {
// Templates that save (the application shell) must not touch the player's own data.
class ScratchDataFolder {
 public:
  ScratchDataFolder() : previous_(Engine::Platform::PersistentDataPath()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiltcrush-check-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
      path_ = pattern;
      Engine::Platform::SetPersistentDataPath(path_);
    }
  }
  ~ScratchDataFolder() {
    if (path_.empty()) return;
    Engine::Platform::SetPersistentDataPath(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

 private:
  std::string previous_;
  std::string path_;
};
}  // namespace

int CheckAssets(const std::string& folder, const HostBuilder& host, std::ostream& out) {
  ScratchDataFolder scratch;
  Engine::AssetDatabase db;
  db.LoadFolder(folder);
  db.MakeCurrent();
  int problems = 0;
  for (const auto& p : db.Problems()) {
    out << p.ToString() << "\n";
    ++problems;
  }

  int templates = 0;
  for (Engine::GameObject* source : db.Templates()) {
    ++templates;
    const std::string file = db.PathOf(source) + ".json";
    // One scene per template, so a broken one cannot disturb the next.
    Engine::LogCapture capture;
    try {
      Engine::Scene scene;
      Engine::Transform* parent = host ? host(scene, db) : nullptr;
      scene.Instantiate(*source, parent);
      scene.Frame(1.0f / 60.0f);
    } catch (const std::exception& e) {
      out << file << ": when instantiated: " << e.what() << "\n";
      ++problems;
    }
    for (const auto& entry : capture.Entries()) {
      if (entry.level != Engine::LogLevel::Error) continue;
      out << file << ": when instantiated: " << entry.text << "\n";
      ++problems;
    }
  }
  out << db.Paths().size() << " assets, " << templates << " templates checked in " << folder << ": "
      << (problems == 0 ? "no problems" : std::to_string(problems) + " problem(s)") << "\n";
  return problems;
}

}  // namespace Launcher
