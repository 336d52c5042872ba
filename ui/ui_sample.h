#pragma once
// The UI sample: every widget the game's screens are built from, over the game's background,
// for `tiltcrush --sample ui` and the screenshot test that looks at it.
//
//   BuildUISample(scene, db) — adds a canvas named "UISample" (drawn over other canvases) with a
//                              label in each locale of "locales/LocalesList", two buttons, two
//                              toggles (one on, one off), an input field, a gauge and
//                              counters; nullptr when the database lacks the sprite
//                              "ui/textures/Rounded"
//
// Two framed slots hold the HUD's widgets: "UISample/Slots/Gauge" a gauge that rolls over a
// level onto 0.7 of the next, and "UISample/Slots/Counters" the coin balance (the player's own
// when the scene has an AppController), a level counter rolling up and a best score panel.
// Everything uses one sprite and the font atlas, so the sample draws in very few calls.

#include "engine/assets.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"

Engine::Canvas* BuildUISample(Engine::Scene& scene, Engine::AssetDatabase& db);
