#pragma once
// Asset names of the game's screens and widgets. The launcher, tests and benchmarks call this
// before loading assets; calling it again is harmless.

void RegisterUiTypes();
