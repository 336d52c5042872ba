#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <string>

namespace Engine::Files {

enum class ReadStatus { Ok, Missing, Unreadable };

ReadStatus ReadAllText(const std::string& path, std::string& out);

// Writes to a temporary file beside the target, flushes it, renames it over the target and
// flushes the directory: a crash or a full disk leaves either the old or the new content,
// never a truncated file. Returns false (and leaves the old file untouched) on failure, with
// the reason in error.
bool WriteAllTextAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);

bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);

// Lets tests make the next atomic write fail at a given point, as a full disk or a crash would.
enum class WriteFault { None, BeforeRename };
void SetWriteFaultForTests(WriteFault fault);

}  // namespace Engine::Files
