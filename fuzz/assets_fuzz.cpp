// The asset loader on any one file: a data asset, a template or a locale. Loading reports
// problems and never crashes; every template that loads is copied as the game would copy it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "fuzz/fuzz_support.h"
#include "launcher/register_all.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Fuzz::Quiet();
    Launcher::RegisterAllTypes();
    return true;
  }();
  (void)ready;
  // The seeds' own paths do not survive mutation; one name serves every input.
  Fuzz::WriteFile(Fuzz::ScratchFolder() + "/asset.json", Fuzz::Text(data, size));
  Engine::AssetDatabase db;
  db.LoadFolder(Fuzz::ScratchFolder());
  // A scene that never plays: the copy runs no component's hooks, which need a whole game.
  Engine::Scene scene(Engine::SceneOptions{.playing = false});
  for (Engine::GameObject* source : db.Templates()) scene.Instantiate(*source, nullptr);
  return 0;
}
