/*
 * Answers what the game asks of its host: where saved data lives, the language, the platform,
 * opening an address, vibrating. Each setting sits in a function-local static behind an accessor
 * returning a reference, so it is built on first use and its setter assigns through that same
 * reference. The replaceable steps are std::function objects, and an empty one means the built-in
 * behaviour. The data path has to be settled before it is claimed, because setting it drops the
 * claim; PlayerPrefs then asks PersistentDataWritable before each save.
 */
#include "engine/platform.h"

#include <spawn.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include <sys/wait.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/web/web_platform.h"

#if defined(__linux__)
// POSIX leaves it to the program to declare environ; PlatformOpen passes it on so that xdg-open
// inherits the game's environment.
extern char** environ;
#endif

namespace Engine::Platform {
namespace {
// An empty variable counts as unset: XDG_DATA_HOME="" falls through to HOME, and with neither the
// folder is relative to the working directory.
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tiltcrush";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tiltcrush";
  return ".tiltcrush";
}

std::string& DataPath() {
  static std::string path = DefaultDataPath();
  return path;
}

std::optional<RuntimePlatform>& PlatformOverride() {
  static std::optional<RuntimePlatform> platform;
  return platform;
}

UrlOpener& InstalledOpener() {
  static UrlOpener opener;
  return opener;
}

constexpr RuntimePlatform BuildPlatform() {
#if defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#elif defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

bool PlatformOpen(const std::string& url) {
#if defined(__EMSCRIPTEN__)
  Web::OpenInNewTab(url);
  return true;
#elif defined(__linux__)
  // argv, never a command line: the address cannot be read as anything but one argument.
  std::string program = "xdg-open";
  // posix_spawnp takes pointers to mutable characters, hence the copy of the const url; the array
  // must end in a null pointer.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Cannot open " + url + ": xdg-open could not be started");
    return false;
  }
  // xdg-open hands the address to the browser and exits; reap it so it leaves no zombie.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True says only that xdg-open was started; its exit status is discarded by the waiting thread.
  return true;
#else
  Log::Warning("Cannot open " + url + ": this platform has no way to open an address");
  return false;
#endif
}

Vibrator& InstalledVibrator() {
  static Vibrator vibrator;
  return vibrator;
}

std::function<void()>& WrittenHook() {
  static std::function<void()> hook;
  return hook;
}

bool& Development() {
  // The macro gives only the starting value, and the build must define it as something comparable
  // to 0; SetDevelopmentBuild can change the flag at run time.
  static bool development = TILTCRUSH_DEVELOPMENT_BUILD != 0;
  return development;
}
}  // namespace

// Asks for the folder on each call, so one deleted while the game runs is created again before the
// next write. The reference is to the shared string and shows a later SetPersistentDataPath.
const std::string& PersistentDataPath() {
  Files::CreateDirectories(DataPath());
  return DataPath();
}

namespace {
struct DataFolderClaim {
  Files::FolderLock lock;
  bool writable = true;
};
DataFolderClaim& Claim() {
  static DataFolderClaim claim;
  return claim;
}
}  // namespace

void SetPersistentDataPath(std::string path) {
  // The path changes first because the steps below depend on it. The fresh claim also sets
  // writable back to true, so a process refused on the old folder may write to the new one.
  DataPath() = std::move(path);
  Claim() = DataFolderClaim{};
  Files::CreateDirectories(DataPath());
  PlayerPrefs::Reload();
}

bool ClaimPersistentDataPath() {
  const std::string& folder = PersistentDataPath();
#ifndef __EMSCRIPTEN__
  DataFolderClaim& claim = Claim();
  // In the browser the storage belongs to the page's own file system, with nobody else to
  // keep out: there the last tab to write wins.
  if (claim.lock.Held()) return true;
  // Three outcomes: busy means another holder and turns writing off, held goes on to the cleanup,
  // and neither means the folder takes no lock, which still counts as success.
  claim.lock = Files::FolderLock::TryTake(folder);
  if (claim.lock.Busy()) {
    claim.writable = false;
    Log::Warning("Another game is using " + folder + ": this one plays on without saving");
    return false;
  }
  // A folder that takes no lock is written as before; only the holder of a lock may tidy it.
  if (!claim.lock.Held()) return true;
#endif
  if (const int removed = Files::RemoveStaleTemporaryFiles(folder))
    Log::Info("Removed " + std::to_string(removed) + " temporary file(s) of unfinished saves in " + folder);
  return true;
}

bool PersistentDataWritable() {
  return Claim().writable;
}

std::string DeviceLanguage() {
#if defined(__EMSCRIPTEN__)
  // The browser's first preferred language ("pt-BR" -> "pt"); the page has no locale variables.
  std::string language = Web::BrowserLanguage();
  // Without a separator find_first_of gives npos, and substr then keeps the whole string: "fr"
  // stays "fr".
  if (!language.empty()) return language.substr(0, language.find_first_of("-_"));
#endif
  // This is the POSIX precedence. The first variable that is set and not empty decides, even when
  // it names the C locale: LC_ALL=C gives "en" whatever LANG says.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    // rfind from position 0 is a prefix test, which catches "C.UTF-8".
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
    // Cuts at territory, encoding or modifier, whichever comes first: "de_DE.UTF-8" gives "de",
    // "sr@latin" gives "sr".
    const auto end = s.find_first_of("_.@");
    return s.substr(0, end);
  }
  return "en";
}

bool IsDevelopmentBuild() {
  return Development();
}
void SetDevelopmentBuild(bool development) {
  Development() = development;
}

std::vector<std::pair<std::string_view, RuntimePlatform>> RuntimePlatformNames() {
  return {{"LinuxPlayer", RuntimePlatform::LinuxPlayer},   {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
          {"OSXPlayer", RuntimePlatform::OSXPlayer},       {"Android", RuntimePlatform::Android},
          {"IPhonePlayer", RuntimePlatform::IPhonePlayer}, {"WebGLPlayer", RuntimePlatform::WebGLPlayer}};
}

// An override changes only what is reported here. PlatformOpen and Vibrate choose their code at
// compile time and keep to the real platform.
RuntimePlatform CurrentPlatform() {
  return PlatformOverride().value_or(BuildPlatform());
}
void SetCurrentPlatform(RuntimePlatform platform) {
  PlatformOverride() = platform;
}
void ResetPlatform() {
  PlatformOverride().reset();
}

bool IsOpenableUrl(std::string_view url) {
  std::size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (const char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character; the cast keeps it at 195.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (const UrlOpener& opener = InstalledOpener()) return opener(url);
  return PlatformOpen(url);
}

void SetUrlOpener(UrlOpener opener) {
  InstalledOpener() = std::move(opener);
}

bool Vibrate(int64_t milliseconds) {
  if (const Vibrator& vibrator = InstalledVibrator()) return vibrator(milliseconds);
#if defined(__EMSCRIPTEN__)
  return Web::Vibrate(milliseconds);
#else
  return false;
#endif
}

void SetVibrator(Vibrator vibrator) {
  InstalledVibrator() = std::move(vibrator);
}

// Does nothing while no hook is set, so writers can call it unconditionally.
void PersistentDataWritten() {
  if (const auto& hook = WrittenHook()) hook();
}

void SetPersistentDataWrittenHook(std::function<void()> hook) {
  WrittenHook() = std::move(hook);
}

}  // namespace Engine::Platform
