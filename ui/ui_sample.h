#pragma once
// The UI sample: every widget the game's screens are built from, over the game's background,
// for `tiltcrush --sample ui` and the screenshot test that looks at it.
//
//   BuildUISample(scene, db) — adds a canvas named "UISample" (drawn over other canvases) with a
//                              label in each locale of "locales/LocalesList", two buttons, two
//                              toggles (one on, one off) and an input field; nullptr when the
//                              database lacks the sprite "ui/textures/Rounded"
//
// Widgets still being built have named, empty places to go: "UISample/Slots/Gauge" and
// "UISample/Slots/Counters", each framed, with a "Placeholder" caption to remove once filled.
// Everything uses one sprite and the font atlas, so the sample draws in very few calls.

#include "engine/assets.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"

Engine::Canvas* BuildUISample(Engine::Scene& scene, Engine::AssetDatabase& db);
