#pragma once
// A test suite over the real assets/ folder, loaded once per suite with every class registered.

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "launcher/register_all.h"

namespace TestSupport {

class ShippedAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Launcher::RegisterAllTypes();
    db = new Engine::AssetDatabase;
    db->LoadFolder(TILTCRUSH_ASSETS_DIR);
  }
  static void TearDownTestSuite() {
    delete db;
    db = nullptr;
  }
  static inline Engine::AssetDatabase* db = nullptr;
};

}  // namespace TestSupport
