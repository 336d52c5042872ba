#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Files {

enum class ReadStatus { Ok, Missing, Unreadable };

// Reads only a regular file (a link to one is followed) of at most maxBytes: a FIFO, a device
// or a folder in its place is Unreadable without being opened for reading, so it can neither
// block the game nor feed it without end. why, when given, says what was wrong.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;
ReadStatus ReadAllText(const std::string& path, std::string& out, std::size_t maxBytes = kMaxReadBytes,
                       std::string* why = nullptr);

// Writes to a temporary file beside the target, flushes it, renames it over the target and
// flushes the directory: a crash or a full disk leaves either the old or the new content,
// never a truncated file. Returns false (and leaves the old file untouched) on failure, with
// the reason in error.
bool WriteAllTextAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);

// The temporary files WriteAllTextAtomic makes beside its target: "." + the target's name +
// "." + six letters or digits. A save killed before its rename leaves one; nothing else is
// named so, since only our JSON files are written this way.
bool IsTemporaryFileName(std::string_view name);
// Removes the temporary files of killed saves directly in folder; returns how many. Only the
// process that holds the folder (Platform::ClaimPersistentDataPath) may do it: another one's
// temporary file may belong to a save in progress.
int RemoveStaleTemporaryFiles(const std::string& folder);

// An advisory lock (flock) on a folder, held until the object is destroyed. Two games on one
// data folder would each overwrite the other's progress with their own.
class FolderLock {
 public:
  FolderLock() = default;
  static FolderLock TryTake(const std::string& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  // Not held because another holder has it (rather than a folder that cannot be opened, or a
  // file system without locks, where nobody can hold it).
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);

// Lets tests make the next atomic write fail at a given point, as a full disk or a crash would.
enum class WriteFault { None, BeforeRename };
void SetWriteFaultForTests(WriteFault fault);

}  // namespace Engine::Files
