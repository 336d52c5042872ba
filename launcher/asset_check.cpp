#include "launcher/asset_check.h"

#include <exception>

#include "engine/engine.h"

namespace Launcher {

int CheckAssets(const std::string& folder, const HostBuilder& host, std::ostream& out) {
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
