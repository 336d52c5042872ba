#pragma once
// Asset names of the actors' components. The launcher, tests and benchmarks call this (after
// RegisterGameflowTypes) before loading assets; calling it again is harmless.

void RegisterActorsTypes();
