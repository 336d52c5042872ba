#include "launcher/asset_check.h"

#include <algorithm>
#include <exception>

#include "actors/ai_spawner.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform.h"
#include "gameflow/section.h"
#include "launcher/scratch_data_folder.h"

namespace Launcher {

namespace {
// Where an object of a template instance and one of its components' fields sit in the template's
// file: the instance mirrors the file's children and components in order.
std::string PointerOf(const Engine::Component& component, const Engine::Transform& root,
                      const std::string& field) {
  std::vector<std::string> steps;
  for (const Engine::Transform* t = &component.Transform(); t && t != &root; t = t->Parent()) {
    const auto& siblings = t->Parent() ? t->Parent()->Children() : Engine::TransformList{};
    const auto at = std::find(siblings.begin(), siblings.end(), t);
    steps.push_back("/children/" + std::to_string(at - siblings.begin()));
  }
  std::string pointer = "/root";
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) pointer += *step;
  // The transform comes first on every object and has no entry in the file.
  std::size_t index = 0;
  for (const auto& c : component.GameObject().Components()) {
    if (c.get() == &component.Transform()) continue;
    if (c.get() == &component) pointer += "/components/" + std::to_string(index);
    ++index;
  }
  return pointer + "/fields/" + field;
}

// The file of the loaded data asset with this instance id; "" when it is none.
std::string AssetFileOf(const Engine::AssetDatabase& db, int32_t instanceId) {
  if (instanceId == 0) return {};
  for (const auto& path : db.Paths()) {
    const Engine::Object* asset = db.Find(path);
    if (asset && asset->GetInstanceID() == instanceId && dynamic_cast<const Engine::Asset*>(asset))
      return path + ".json";
  }
  return {};
}

// A section's spawners, laid out on its instance as the game would: a spawner whose layout has no
// room for its count is a problem; a character placed with no floor under it is worth a warning.
int CheckPlacements(Section& section, const std::string& file, std::ostream& out) {
  section.Setup(nullptr);
  Engine::Physics::SyncTransforms();
  const uint32_t floor = Engine::PhysicsLayers::GetMask({"Ground"});
  int problems = 0;
  for (AISpawner* spawner : section.aiSpawners) {
    int32_t offGround = 0;
    const int32_t found = spawner->ForeachSpawnPos([&](const Engine::Vector3& at, int32_t) {
      if (!Engine::Physics::Raycast(at + Engine::Vector3(0, 1, 0), {0, -1, 0}, 2, floor)) ++offGround;
    });
    const std::string where = file + ": " + PointerOf(*spawner, section.Transform(), "count");
    if (found < spawner->count) {
      out << where << ": the layout has room for " << found << " of the " << spawner->count
          << " characters\n";
      ++problems;
    }
    if (offGround > 0)
      out << "warning: " << where << ": " << offGround << " of " << found
          << " characters stand where no floor is under them\n";
  }
  return problems;
}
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
      Engine::GameObject& instance = scene.Instantiate(*source, parent);
      scene.Frame(1.0f / 60.0f);
      if (Section* section = instance.GetComponent<Section>())
        problems += CheckPlacements(*section, file, out);
    } catch (const std::exception& e) {
      out << file << ": when instantiated: " << e.what() << "\n";
      ++problems;
    }
    for (const auto& entry : capture.Entries()) {
      if (entry.level != Engine::LogLevel::Error) continue;
      // An error about a data asset (a tuning without progression, a progression without a band)
      // is that asset's problem, found by playing the template.
      const std::string about = AssetFileOf(db, entry.contextId);
      if (about.empty() || about == file)
        out << file << ": when instantiated: " << entry.text << "\n";
      else
        out << about << ": when " << file << " was instantiated: " << entry.text << "\n";
      ++problems;
    }
  }
  out << db.Paths().size() << " assets, " << templates << " templates checked in " << folder << ": "
      << (problems == 0 ? "no problems" : std::to_string(problems) + " problem(s)") << "\n";
  return problems;
}

}  // namespace Launcher
