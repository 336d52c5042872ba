#pragma once
// Asset names of the game flow's components and data assets. The launcher, tests and benchmarks
// call this before loading assets; calling it again is harmless.

void RegisterGameflowTypes();
