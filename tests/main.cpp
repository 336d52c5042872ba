#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests assert on log texts through LogCapture; the console only needs real errors.
  Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
