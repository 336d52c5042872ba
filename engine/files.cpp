/*
 * Reads and replaces whole files through raw POSIX descriptors, and locks a folder for as long as
 * a descriptor stays open. A read hands its text over only after reaching the end of the file, so
 * a refused read leaves the caller's string as it was. A write fills a hidden sibling of the
 * target, and the rename is the one step at which the target changes. The sibling's name follows
 * the pattern that the stale-file sweep matches, so the two must change together.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <sys/file.h>
#include <sys/stat.h>

namespace Engine::Files {
namespace {
// WriteAllTextAtomic reads this but does not reset it, so a fault stays in force until it is set
// back to None.
WriteFault g_fault = WriteFault::None;

// write may accept fewer bytes than asked: if 6 of 10 are taken, data moves on by 6 and the next
// call offers the remaining 4. Empty content succeeds without a call.
bool WriteFully(int fd, const std::string& content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads errno, so it has to run before clean-up calls such as close or unlink can change it.
void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}
}  // namespace

void SetWriteFaultForTests(WriteFault fault) {
  g_fault = fault;
}

ReadStatus ReadAllText(const std::string& path, std::string& out, std::size_t maxBytes, std::string* why) {
  const auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return ReadStatus::Unreadable;
  };
  // stat first, so a FIFO or a device is never even opened; fstat after, in case the name was
  // swapped in between. Opening without blocking keeps a FIFO slipped in there from hanging us.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist below it. Other
    // errors leave open whether the file exists.
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;  // also a link to nothing
    return refuse(std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return refuse("larger than " + std::to_string(maxBytes) + " bytes");
  // Plain POSIX reads: a stream reads a directory, or a file whose disk fails half-way, as an
  // empty or truncated text and says nothing, and callers would overwrite what they could not read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refuse(std::strerror(errno));
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse("not a regular file");
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Taken before close, which may overwrite errno.
      const std::string reason = std::strerror(errno);
      ::close(fd);
      return refuse(reason);
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > maxBytes) {  // it grew while we read
      ::close(fd);
      return refuse("larger than " + std::to_string(maxBytes) + " bytes");
    }
  }
  ::close(fd);
  out = std::move(text);
  return ReadStatus::Ok;
}

bool WriteAllTextAtomic(const std::string& path, const std::string& content, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A bare name such as "save.json" has no parent. The temporary file must share the target's
  // folder, because rename does not work across file systems.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // "data/save.json" gives "data/.save.json.XXXXXX"; mkstemp replaces the six X's in place, so
  // tmpl then holds the real name.
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    SetError(error, "cannot create a temporary file in " + dir.string());
    return false;
  }
  // Flushed before the rename, or a crash could leave the target's name on content that never
  // reached the disk.
  bool ok = WriteFully(fd, content) && ::fsync(fd) == 0;
  if (!ok) SetError(error, "cannot write " + tmpl);
  // close runs even after a failed write, but its error is reported only when there is no earlier
  // one to keep.
  if (::close(fd) != 0 && ok) {
    ok = false;
    SetError(error, "cannot close " + tmpl);
  }
  if (ok && g_fault == WriteFault::BeforeRename) {
    ok = false;
    if (error) *error = "simulated failure before the rename";
  }
  if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
    ok = false;
    SetError(error, "cannot replace " + path);
  }
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // The rename itself is durable only once the directory is flushed.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool IsTemporaryFileName(std::string_view name) {
  constexpr std::size_t kSuffix = 7;  // "." and mkstemp's six characters
  constexpr std::string_view kJson = ".json";
  // The shortest length let through is 1 + 5 + 7 = 13, which keeps the substr arithmetic below
  // from wrapping. ".a.json.Ab12Cd" has 14 characters and splits into "a.json" and ".Ab12Cd".
  if (name.size() < 1 + kJson.size() + kSuffix || name.front() != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kSuffix);
  if (suffix.front() != '.') return false;
  for (const char c : suffix.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  const std::string_view target = name.substr(1, name.size() - 1 - kSuffix);
  return target.size() > kJson.size() && target.substr(target.size() - kJson.size()) == kJson;
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code typeError;
    // is_regular_file follows links, so links need their own test to be skipped.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (!IsTemporaryFileName(it->path().filename().string())) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

FolderLock FolderLock::TryTake(const std::string& folder) {
  FolderLock lock;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lock;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means that another descriptor holds the lock; it is read before close can change
    // errno.
    lock.busy_ = errno == EWOULDBLOCK;
    ::close(fd);
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), busy_(other.busy_) {
  // Leaves the source without a descriptor, so its destructor cannot release the lock that moved
  // here.
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // A lock already held is released before the new one is taken over; the self-check above keeps
    // an object from closing its own.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    busy_ = other.busy_;
    other.fd_ = -1;
  }
  return *this;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the outcome is judged by
  // what stands at the path.
  return !ec && std::filesystem::is_directory(path, ec);
}

}  // namespace Engine::Files
