#pragma once
// The component that owns the player's saved record.
//
//   SavedDataController<DataType> — abstract; a game derives it and fills FillInitialData
//     SavedData() / SetSavedData  — the held record, loaded from the file on first read
//     LoadData                    — the file's record, or a fresh one (written at once)
//     GetInitialData              — a new DataType passed through FillInitialData
//     SaveData                    — raises onStoredPlayerDataUpdated, then writes the record
//     ResetData                   — holds a fresh record and saves it
//     dataPath                    — setting: file name under the persistent data directory
//
// After the first read the held record is the truth and the file is only ever written. Writes
// are atomic (PersitantDataUtils), so a failed save keeps the previous file whole; the held
// record stays as it is and the next save writes all of it again.
//
// A file that exists but cannot be read at all is left alone at load: the game plays on a
// fresh record held in memory, the error names the file, and nothing overwrites the file until
// the game itself saves. A file that reads but is broken (bad JSON, lists of different lengths,
// a repeated key) is replaced by the fresh record straight away, since there is nothing left
// in it to rescue. An empty file counts as no file.
//
// dataPath is designer data: a path that is empty, absolute or climbs out with ".." is refused
// with an error and "savedData.json" is used instead, so a bad setting can never write outside
// the data directory.

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "toolkit/saveddata/persitant_data_utils.h"

namespace Vorn::Toolkit {

inline constexpr const char* kDefaultSavedDataPath = "savedData.json";

template <class DataType>
class SavedDataController : public Engine::Component {
 public:
  Engine::Event<> onStoredPlayerDataUpdated;
  std::string dataPath = kDefaultSavedDataPath;

  DataType& SavedData() {
    if (!savedData) savedData = LoadData();
    return *savedData;
  }
  // Does not write the file.
  void SetSavedData(DataType data) { savedData = std::move(data); }

  DataType LoadData() {
    std::optional<DataType> record;
    LoadOutcome outcome = LoadOutcome::NoFile;
    if (PersitantDataUtils::LoadData(DataPathInUse(), record, &outcome)) return std::move(*record);
    savedData = GetInitialData();
    if (outcome != LoadOutcome::Unreadable) SaveData();
    return *savedData;
  }

  DataType GetInitialData() {
    DataType initialData{};
    FillInitialData(initialData);
    return initialData;
  }

  virtual void FillInitialData(DataType& initialData) = 0;

  void SaveData() {
    // A broken listener must not cost the player the save.
    try {
      onStoredPlayerDataUpdated.Invoke();
    } catch (const std::exception& e) {
      Engine::Log::Error(e.what(), this);
    } catch (...) {
      Engine::Log::Error("A listener of onStoredPlayerDataUpdated failed", this);
    }
    PersitantDataUtils::SaveData(DataPathInUse(), SavedData());
  }

  void ResetData() {
    savedData = GetInitialData();
    SaveData();
  }

  static void Reflect(Engine::Fields<SavedDataController>& f) {
    f.Field("dataPath", &SavedDataController::dataPath);
  }

 private:
  const std::string& DataPathInUse() {
    if (!PersitantDataUtils::IsSafeSubPath(dataPath)) {
      Engine::Log::Error("The saved data path \"" + dataPath +
                             "\" is not a file inside the data directory; using \"" + kDefaultSavedDataPath +
                             "\"",
                         this);
      dataPath = kDefaultSavedDataPath;
    }
    return dataPath;
  }

  std::optional<DataType> savedData;
};

}  // namespace Vorn::Toolkit
