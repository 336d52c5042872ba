#pragma once
// What the operating system tells the game.
//
//   PersistentDataPath — $XDG_DATA_HOME/tiltcrush, else ~/.local/share/tiltcrush; the launcher's
//                        --data-dir replaces it (tests use a fresh temporary folder each)
//   DeviceLanguage     — from LC_ALL / LC_MESSAGES / LANG ("fr_FR.UTF-8" -> "fr")
//   IsDevelopmentBuild — development builds enable testers' keys and shortcuts
//   CurrentPlatform    — what the game runs on, for per-store settings (rating pages)
//   OpenURL            — the one way the game opens an address in the browser or a store.
//                        Only http and https addresses are accepted; anything else is refused
//                        with a warning. No shell ever sees the address: on Linux xdg-open is
//                        spawned with it as its single argument, in the browser a new tab opens.
//                        SetUrlOpener replaces that last step (tests, tools); the check stays.
//   Vibrate            — a pulse of the device's vibrator where the platform has one to offer
//                        directly (the browser's vibration call); SetVibrator replaces it
//   PersistentDataWritten — every writer of the persistent data folder calls it after a save;
//                        the browser build copies the folder to IndexedDB from there

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Platform {

const std::string& PersistentDataPath();
// Also reloads the preference store, and lets go of a claim on the previous folder.
void SetPersistentDataPath(std::string path);

// Claims the data folder for this process, once at start: an advisory lock on the folder, held
// until the process ends or the folder changes, then the removal of the temporary files that
// killed saves left there. False when another game holds the folder: this one then plays on
// without writing anything there (saved record and preferences stay in memory) and says so
// with a warning; waiting instead would leave a second window, or a second browser tab, frozen
// with no word of why. Without a claim (tests, tools) writing is allowed.
bool ClaimPersistentDataPath();
bool PersistentDataWritable();

std::string DeviceLanguage();
bool IsDevelopmentBuild();
void SetDevelopmentBuild(bool development);

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };
std::vector<std::pair<std::string_view, RuntimePlatform>> RuntimePlatformNames();

RuntimePlatform CurrentPlatform();
// Tests play other platforms with it; the build's own platform comes back with ResetPlatform.
void SetCurrentPlatform(RuntimePlatform platform);
void ResetPlatform();

// Whether the address is one OpenURL accepts: http or https with a host, and no whitespace or
// control character anywhere.
bool IsOpenableUrl(std::string_view url);
// False when the address is refused or could not be handed over.
bool OpenURL(const std::string& url);
// Null goes back to the platform's own opener.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

// False when there is no vibrator to call (every native build: phones go through their own
// bridges, see toolkit/vibration).
bool Vibrate(int64_t milliseconds);
using Vibrator = std::function<bool(int64_t milliseconds)>;
void SetVibrator(Vibrator vibrator);  // null: the platform's own

void PersistentDataWritten();
void SetPersistentDataWrittenHook(std::function<void()> hook);

}  // namespace Engine::Platform
