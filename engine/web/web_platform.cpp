/*
 * Gives the engine the browser services it needs: new tabs, language, vibration, saved files,
 * audio start and the back button. Each public function forwards to a small JavaScript function.
 * Mounting and syncing the storage finish later, so their C++ callbacks wait in static slots until
 * JavaScript calls OnLoaded or OnSynced through the function table. Writes to persistent data ask
 * the one StorageSync for a sync, and it works through StartSync and CallLater.
 */
#include "engine/web/web_platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/storage_sync.h"

// clang-format off
EM_JS(void, tc_open_in_new_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, tc_browser_language, (char* out, int size), {
  // Under node (the unit tests) there is no navigator: no language, the caller's default.
  const nav = typeof navigator === "undefined" ? {} : navigator;
  const language = (nav.languages && nav.languages[0]) || nav.language || "";
  stringToUTF8(language, out, size);
});

EM_JS(int, tc_vibrate, (double milliseconds), {
  if (typeof navigator === "undefined" || !navigator.vibrate) return 0;
  // Until the player has touched the page the browser refuses to vibrate, and each refusal
  // leaves a warning on the JavaScript heap: a crowd's crushes would pile them up every frame.
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
  return navigator.vibrate(milliseconds) ? 1 : 0;
});

// The callbacks are function pointers, called through the table with 1 for success.
EM_JS(void, tc_mount_idbfs, (const char* path, int loaded), {
  const folder = UTF8ToString(path);
  try { FS.mkdirTree(folder); } catch (e) {}
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function(error) {
    if (error) console.warn("IndexedDB:", error);
    // Called on failure as well, so a game waiting for its saves still starts.
    wasmTable.get(loaded)(error ? 0 : 1);
  });
});

// The false passed to syncfs means memory to IndexedDB; the mount passes true to read the other
// way.
EM_JS(void, tc_sync_idbfs, (int done), {
  FS.syncfs(false, function(error) {
    if (error) console.warn("IndexedDB:", error);
    wasmTable.get(done)(error ? 0 : 1);
  });
});

EM_JS(void, tc_resume_audio_on_first_touch, (), {
  const resume = function() {
    if (typeof AL !== "undefined" && AL.contexts) {
      for (const id in AL.contexts) {
        const context = AL.contexts[id];
        // Browsers hold audio suspended until the player acts, so resume has to run inside an
        // input event.
        if (context && context.audioCtx && context.audioCtx.state !== "running") context.audioCtx.resume();
      }
    }
    ["touchend", "mouseup", "keydown"].forEach(function(kind) {
      // The capture flag must match the one used when adding, or the listener would stay.
      window.removeEventListener(kind, resume, true);
    });
  };
  ["touchend", "mouseup", "keydown"].forEach(function(kind) { window.addEventListener(kind, resume, true); });
});

EM_JS(void, tc_watch_browser_back, (), {
  Module.tcBackPresses = 0;
  history.pushState({tiltcrush: true}, "");
  window.addEventListener("popstate", function() {
    Module.tcBackPresses++;
    // Back uses up the pushed history entry, so another is pushed for the next press to consume
    // instead of leaving the page.
    history.pushState({tiltcrush: true}, "");
  });
});

// Reading also resets the count, so a press is reported once. The "| 0" turns a count that was
// never set up into 0.
EM_JS(int, tc_take_back_presses, (), {
  const n = Module.tcBackPresses | 0;
  Module.tcBackPresses = 0;
  return n;
});
// clang-format on

namespace Engine::Web {
namespace {

std::function<void()>& Loaded() {
  static std::function<void()> loaded;
  return loaded;
}

StorageSync::Done& SyncDone() {
  static StorageSync::Done done;
  return done;
}

// In WebAssembly a function pointer is an index into the function table, which is what
// wasmTable.get takes.
int TableIndex(void (*function)(int)) {
  return static_cast<int>(reinterpret_cast<intptr_t>(function));
}

void OnLoaded(int ok) {
  if (!ok) Log::Warning("The browser's saved data could not be read: the game starts afresh");
  // The slot is emptied before the call, so the callback runs once and may fill the slot again
  // itself.
  if (auto loaded = std::exchange(Loaded(), nullptr)) loaded();
}

// Made when the module starts: a string this long takes the heap, and every save during play
// syncs the storage.
const std::string kSyncRefused = "the browser's storage refused it";

void OnSynced(int ok) {
  // Clearing the slot after the call instead would erase the callback of a sync started from
  // within done.
  if (auto done = std::exchange(SyncDone(), nullptr)) done(ok != 0, kSyncRefused);
}

struct Later {
  std::function<void()> call;
};

void RunLater(void* arg) {
  // Takes back ownership of the object CallLater allocated, and frees it once the call returns.
  std::unique_ptr<Later> later(static_cast<Later*>(arg));
  later->call();
}

void StartSync(StorageSync::Done done) {
  // The slot must be filled before the sync starts, as OnSynced finds its callback only there.
  SyncDone() = std::move(done);
  tc_sync_idbfs(TableIndex(OnSynced));
}

void CallLater(double seconds, std::function<void()> call) {
  // Whole milliseconds, rounded down: 0.25 seconds becomes 250, and anything under a millisecond
  // becomes 0.
  emscripten_async_call(RunLater, new Later{std::move(call)}, static_cast<int>(seconds * 1000));
}

StorageSync& Sync() {
  static StorageSync sync(StorageSync::Backend{StartSync, CallLater});
  return sync;
}

}  // namespace

void OpenInNewTab(const std::string& url) {
  tc_open_in_new_tab(url.c_str());
}

std::string BrowserLanguage() {
  char language[64] = "";
  // The size passed limits the copy to 63 bytes and a terminator; a browser that names no language
  // gives an empty string.
  tc_browser_language(language, sizeof language);
  return language;
}

bool Vibrate(int64_t milliseconds) {
  return tc_vibrate(static_cast<double>(milliseconds)) != 0;
}

// Returns before the saved files are in memory; they can be read once loaded runs. There is one
// slot, so a second mount before then would replace the first callback.
void MountPersistentFolder(const std::string& path, std::function<void()> loaded) {
  Loaded() = std::move(loaded);
  Platform::SetPersistentDataWrittenHook([] { Sync().Request(); });
  tc_mount_idbfs(path.c_str(), TableIndex(OnLoaded));
}

void ResumeAudioOnFirstTouch() {
  tc_resume_audio_on_first_touch();
}

void WatchBrowserBack() {
  tc_watch_browser_back();
}

int TakeBackPresses() {
  return tc_take_back_presses();
}

}  // namespace Engine::Web
#endif
