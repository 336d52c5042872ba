#pragma once
// What the browser does for the engine, in the web build only (every definition is behind
// __EMSCRIPTEN__; the native builds never call these).
//
//   OpenInNewTab(url)          — a new tab, with no way back to this page (noopener)
//   BrowserLanguage()          — navigator.language ("pt-BR"), empty when there is none
//   Vibrate(ms)                — navigator.vibrate where the browser has it
//   MountPersistentFolder      — an IndexedDB-backed folder at path, loaded from the browser's
//                                storage before `loaded` runs; from then on each
//                                Platform::PersistentDataWritten syncs it back (StorageSync)
//   ResumeAudioOnFirstTouch()  — browsers keep sound suspended until the player touches the
//                                page: the first touch, click or key resumes it. On the end of
//                                the touch: a touch's start is no user activation for a phone's
//                                browser, and Emscripten's own resume listens there
//   WatchBrowserBack()         — the browser's back button stays on the page and becomes the
//                                game's back key; TakeBackPresses() counts them since the last call

#include <cstdint>
#include <functional>
#include <string>

namespace Engine::Web {

void OpenInNewTab(const std::string& url);
std::string BrowserLanguage();
bool Vibrate(int64_t milliseconds);
void MountPersistentFolder(const std::string& path, std::function<void()> loaded);
void ResumeAudioOnFirstTouch();
void WatchBrowserBack();
int TakeBackPresses();

}  // namespace Engine::Web
