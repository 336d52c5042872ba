#pragma once
// The player's saved record and the component that keeps it.
//
//   SavedDataTUCategory  — what an inventory count is: coins, level index, best score
//   SavedDataTUType      — inventory key; the shared keys CURRENCY, BEST_SCORE_DEFAULT, LEVEL_IDX
//   SavedDataTU, SavedDataTUList — amounts of those keys (toolkit services the game leaves unused)
//   SavedDataInventory   — the counts
//   SavedData            — inventory, vibrationEnabled, audioEnabled; written in that order as
//                          {"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,...}
//   SavedDataController  — the saved-data component; a fresh record is a plain new SavedData
//
// The file is "savedData.json" in the persistent data directory unless the scene's dataPath
// says otherwise. Code looks counts up with the three shared keys; keys read back from the file
// are new objects equal to them by value.

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "toolkit/inventory/inventory.h"
#include "toolkit/inventory/transaction_unit.h"
#include "toolkit/inventory/tu_type_str_id.h"
#include "toolkit/saveddata/saved_data_controller.h"

// The numbers are what the file stores.
enum class SavedDataTUCategory : int32_t {
  CURRENCY = 0,
  SKIN = 1,
  BEST_SCORE_DEFAULT = 10,
  PLAYER_LEVEL = 11,
};

class SavedDataTUType : public Vorn::Toolkit::Inventory::TUTypeStrId<SavedDataTUCategory> {
 public:
  SavedDataTUType() = default;
  SavedDataTUType(SavedDataTUCategory category, std::string name) : TUTypeStrId(category, std::move(name)) {}

  static const SavedDataTUType CURRENCY;
  static const SavedDataTUType BEST_SCORE_DEFAULT;
  static const SavedDataTUType LEVEL_IDX;
};

class SavedDataTU : public Vorn::Toolkit::Inventory::TransactionUnit<SavedDataTUType> {
 public:
  SavedDataTU() = default;
  SavedDataTU(SavedDataTUCategory category, std::string name, int32_t amount)
      : TransactionUnit(SavedDataTUType(category, std::move(name)), amount) {}
  SavedDataTU(SavedDataTUType unitType, int32_t amount) : TransactionUnit(std::move(unitType), amount) {}
};

class SavedDataTUList : public Vorn::Toolkit::Inventory::TransactionUnitList<SavedDataTU> {};

class SavedDataInventory : public Vorn::Toolkit::Inventory::Inventory<SavedDataTUType> {};

class SavedData {
 public:
  SavedDataInventory inventory;
  bool vibrationEnabled = true;
  bool audioEnabled = true;

  template <class Archive>
  void Persist(Archive& a) {
    a.Member("inventory", inventory);
    a.Member("vibrationEnabled", vibrationEnabled);
    a.Member("audioEnabled", audioEnabled);
  }
};

class SavedDataController : public Vorn::Toolkit::SavedDataController<::SavedData> {
 public:
  void FillInitialData(::SavedData& initialData) override;

  static void Reflect(Engine::Fields<SavedDataController>& f) {
    f.Inherit<Vorn::Toolkit::SavedDataController<::SavedData>>();
  }
};
