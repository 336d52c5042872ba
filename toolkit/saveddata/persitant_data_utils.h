#pragma once
// One record per file in the app's persistent data directory, as compact JSON.
//
//   PersitantDataUtils::GetFullPersitantPath(subPath) — data directory + "/" + subPath
//   PersitantDataUtils::LoadData<T>(subPath, obj)     — true with the record read from the file;
//                                                       false, obj empty, when there is none
//   PersitantDataUtils::SaveData<T>(subPath, obj)     — writes obj's compact JSON
//   PersitantDataUtils::RemoveData(subPath)           — deletes the file when it exists
//   PersitantDataUtils::IsSafeSubPath(subPath)        — relative, and never climbs out
//
// T is a record with a Persist member (toolkit/saveddata/json_record.h) and a default
// constructor. Every problem is logged and the call returns; nothing throws out of here.
//
// Saving never writes the file in place: the text goes to a temporary file beside it that is
// flushed and renamed over the old one, so a crash or a full disk mid-save leaves the previous
// record whole. A failed write logs the reason and leaves the old file as it was.
//
// LoadData's optional outcome tells apart a file that does not exist or is empty (no log), one
// whose text is not a valid record (an error log of the reason), and one that exists but cannot
// be read at all (permissions, I/O error; an error log naming the file). Callers that rebuild a
// fresh record treat the last case apart: the file may still hold progress worth rescuing.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "toolkit/saveddata/json_record.h"

namespace Vorn::Toolkit {

enum class LoadOutcome { Loaded, NoFile, Empty, Invalid, Unreadable };

class PersitantDataUtils {
 public:
  PersitantDataUtils() = delete;

  static std::string GetFullPersitantPath(const std::string& subPath);

  template <class T>
  static bool LoadData(const std::string& subPath, std::optional<T>& obj, LoadOutcome* outcome = nullptr) {
    obj.reset();
    std::string text;
    const LoadOutcome read = ReadRecordText(subPath, text);
    LoadOutcome result = read;
    if (read == LoadOutcome::Loaded) {
      try {
        T record{};
        FromJson(OrderedJson::parse(text), record);
        obj = std::move(record);
      } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        result = LoadOutcome::Invalid;
      }
    }
    if (outcome) *outcome = result;
    return obj.has_value();
  }

  template <class T>
  static void SaveData(const std::string& subPath, T& obj) {
    std::string text;
    try {
      text = ToJson(obj).dump();
    } catch (const std::exception& e) {
      // Only text that is not UTF-8 gets here; the old file stays.
      Engine::Log::Error(e.what());
      return;
    }
    WriteRecordText(subPath, text);
  }

  static void RemoveData(const std::string& subPath);

  static bool IsSafeSubPath(std::string_view subPath);

 private:
  // Logs "Loading <full path>"; Loaded means text holds the whole file and is not empty.
  static LoadOutcome ReadRecordText(const std::string& subPath, std::string& text);
  static void WriteRecordText(const std::string& subPath, const std::string& text);
};

}  // namespace Vorn::Toolkit
