// The preference store's reader on any file content: every getter answers, never crashes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform.h"
#include "engine/prefs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Fuzz::Quiet();
    Engine::Platform::SetPersistentDataPath(Fuzz::ScratchFolder());
    return true;
  }();
  (void)ready;
  Fuzz::WriteFile(Engine::PlayerPrefs::FilePath(), Fuzz::Text(data, size));
  Engine::PlayerPrefs::Reload();
  // The keys the game uses, and one that a hostile file may spell oddly.
  for (const char* key : {"Color", "volume", "VornTavoAdapter_Current_Cohort", "", "a"}) {
    (void)Engine::PlayerPrefs::GetInt(key, 1);
    (void)Engine::PlayerPrefs::GetFloat(key, 1);
    (void)Engine::PlayerPrefs::GetString(key, "x");
    (void)Engine::PlayerPrefs::HasKey(key);
  }
  return 0;
}
