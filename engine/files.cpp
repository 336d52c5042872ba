#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Engine::Files {
namespace {
WriteFault g_fault = WriteFault::None;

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

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}
}  // namespace

void SetWriteFaultForTests(WriteFault fault) {
  g_fault = fault;
}

ReadStatus ReadAllText(const std::string& path, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ec ? ReadStatus::Unreadable : ReadStatus::Missing;
  // Plain POSIX reads: a stream reads a directory, or a file whose disk fails half-way, as an
  // empty or truncated text and says nothing, and callers would overwrite what they could not read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadStatus::Unreadable;
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return ReadStatus::Unreadable;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return ReadStatus::Ok;
}

bool WriteAllTextAtomic(const std::string& path, const std::string& content, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    SetError(error, "cannot create a temporary file in " + dir.string());
    return false;
  }
  bool ok = WriteFully(fd, content) && ::fsync(fd) == 0;
  if (!ok) SetError(error, "cannot write " + tmpl);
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

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
}

}  // namespace Engine::Files
