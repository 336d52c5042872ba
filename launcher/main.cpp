#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/main_loop.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  Engine::Scene scene;
  Engine::MainLoop loop(scene);
  for (int i = 0; i < 10; ++i) loop.Step();
  return 0;
}
