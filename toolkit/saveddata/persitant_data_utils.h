#pragma once
// One record per file in the app's persistent data directory, as compact JSON.
//
//   PersitantDataUtils::GetFullPersitantPath(subPath) — data directory + "/" + subPath
//   PersitantDataUtils::LoadData<T>(subPath, obj)     — true with the record read from the file;
//                                                       false, obj empty, when there is none
//   PersitantDataUtils::ParseRecord<T>(text, obj)     — the reading half of LoadData, on text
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
// Only a regular file of at most kMaxRecordBytes is read (a record is a few hundred bytes), and
// its JSON may nest at most Engine::kMaxJsonDepth levels: anything else is Unreadable or Invalid,
// never a hang, an endless read or a crash. While another game holds the data folder
// (Engine::Platform::ClaimPersistentDataPath), SaveData writes nothing.
//
// LoadData's optional outcome tells apart a file that does not exist or is empty (no log), one
// whose text is not a valid record (an error log of the reason), and one that exists but cannot
// be read at all (permissions, I/O error; an error log naming the file). Callers that rebuild a
// fresh record treat the last case apart: the file may still hold progress worth rescuing.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_read.h"
#include "engine/log.h"
#include "toolkit/saveddata/json_record.h"

namespace Vorn::Toolkit {

enum class LoadOutcome { Loaded, NoFile, Empty, Invalid, Unreadable };

inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

class PersitantDataUtils {
 public:
  PersitantDataUtils() = delete;

  static std::string GetFullPersitantPath(const std::string& subPath);

  template <class T>
  static bool LoadData(const std::string& subPath, std::optional<T>& obj, LoadOutcome* outcome = nullptr) {
    obj.reset();
    std::string text;
    LoadOutcome result = ReadRecordText(subPath, text);
    if (result == LoadOutcome::Loaded) result = ParseRecord(text, obj);
    if (outcome) *outcome = result;
    return obj.has_value();
  }

  // The text of a whole file as a record: Loaded with obj, or Invalid with the reason logged.
  template <class T>
  static LoadOutcome ParseRecord(std::string_view text, std::optional<T>& obj) {
    obj.reset();
    OrderedJson json;
    Engine::JsonError error;
    if (!Engine::ParseJson(text, json, error)) {
      Engine::Log::Error(error.pointer.empty() ? error.message : error.pointer + ": " + error.message);
      return LoadOutcome::Invalid;
    }
    try {
      T record{};
      FromJson(json, record);
      obj = std::move(record);
      return LoadOutcome::Loaded;
    } catch (const std::exception& e) {
      Engine::Log::Error(e.what());
      return LoadOutcome::Invalid;
    }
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
