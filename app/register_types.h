#pragma once
// Asset names of the application shell's components. The launcher, tests and benchmarks call
// this before loading assets; calling it again is harmless.

void RegisterAppTypes();
