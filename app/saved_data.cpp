#include "app/saved_data.h"

const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY, ""};
const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT, ""};
const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL, ""};

// A fresh record is exactly a new SavedData: empty inventory, vibration and audio on.
void SavedDataController::FillInitialData(::SavedData& /*initialData*/) {}
