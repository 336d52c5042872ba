/*
 * Does the file work beneath the record templates, handling only paths and text and leaving JSON
 * to the header. Loading passes through ReadRecordText, which folds the engine's read status into
 * a LoadOutcome, and saving ends in WriteRecordText, which reports problems to the log and returns
 * nothing. Both build the full path the same way, by plain joining, so a path taken from data
 * should pass IsSafeSubPath first.
 */
#include "toolkit/saveddata/persitant_data_utils.h"

#include <filesystem>
#include <system_error>

#include "engine/files.h"
#include "engine/platform.h"

namespace Vorn::Toolkit {

std::string PersitantDataUtils::GetFullPersitantPath(const std::string& subPath) {
  return Engine::Platform::PersistentDataPath() + "/" + subPath;
}

void PersitantDataUtils::RemoveData(const std::string& subPath) {
  const std::string full = GetFullPersitantPath(subPath);
  std::error_code ec;
  if (!std::filesystem::exists(full, ec)) return;
  if (!std::filesystem::remove(full, ec) || ec)
    Engine::Log::Error("Cannot delete " + full + ": " + ec.message());
}

bool PersitantDataUtils::IsSafeSubPath(std::string_view subPath) {
  if (subPath.empty() || subPath.front() == '/' || subPath.front() == '\\') return false;
  if (subPath.back() == '/' || subPath.back() == '\\') return false;  // a folder, not a file
  if (subPath.find('\0') != std::string_view::npos) return false;
  // Compares whole segments, split at either slash on every platform: "a/../b" yields "a" and then
  // "..", and is refused, while "a..b/c" passes because neither "a..b" nor "c" equals "..".
  std::size_t start = 0;
  while (start <= subPath.size()) {
    const std::size_t end = subPath.find_first_of("/\\", start);
    const std::size_t stop = end == std::string_view::npos ? subPath.size() : end;
    if (subPath.substr(start, stop - start) == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

LoadOutcome PersitantDataUtils::ReadRecordText(const std::string& subPath, std::string& text) {
  const std::string full = GetFullPersitantPath(subPath);
  Engine::Log::Info("Loading " + full);
  std::string why;
  switch (Engine::Files::ReadAllText(full, text, kMaxRecordBytes, &why)) {
    case Engine::Files::ReadStatus::Missing:
      return LoadOutcome::NoFile;
    case Engine::Files::ReadStatus::Unreadable:
      Engine::Log::Error("Cannot read " + full);
      if (!why.empty()) Engine::Log::Warning(full + ": " + why);
      return LoadOutcome::Unreadable;
    case Engine::Files::ReadStatus::Ok:
      break;
  }
  // Empty text is told apart here so that LoadData skips ParseRecord, which would log it as broken
  // JSON.
  return text.empty() ? LoadOutcome::Empty : LoadOutcome::Loaded;
}

void PersitantDataUtils::WriteRecordText(const std::string& subPath, const std::string& text) {
  const std::string full = GetFullPersitantPath(subPath);
  // Checked before the folders are created, so a refused save leaves the disk untouched.
  if (!Engine::Platform::PersistentDataWritable()) {
    Engine::Log::Info("Not saved, another game holds the data folder: " + full);
    return;
  }
  const std::filesystem::path parent = std::filesystem::path(full).parent_path();
  Engine::Files::CreateDirectories(parent.string());  // for a dataPath with folders in it
  std::string error;
  if (!Engine::Files::WriteAllTextAtomic(full, text, &error))
    Engine::Log::Error("Cannot save " + full + ": " + error);
  else
    Engine::Platform::PersistentDataWritten();
}

}  // namespace Vorn::Toolkit
