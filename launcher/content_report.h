#pragma once
// The difficulty curve, measured: the autopilot plays levels 1 to N on the first try (a new
// session for each try, so nothing carries over from a previous attempt) and the report prints,
// band by band, the crowd of a section, the sections drawn, the share of levels won and the game
// time. Each level is played with several seeds, so a band of one level still says something.
//
// The autopilot is given a human's faults for the report (HumanPilot): it reacts a few frames
// late and its finger lands off the point it meant, so a board with holes and open edges costs
// it what it would cost a player.

#include <cstdint>
#include <ostream>

#include "engine/assets.h"

namespace Launcher {

struct ContentReportOptions {
  int64_t firstLevel = 0;  // index of the first level played, so a band can be measured alone
  int64_t levels = 100;
  int32_t firstSeed = 1;
  int32_t seeds = 4;           // tries of each level, each with its own seed
  float maxGameSeconds = 240;  // a level still running then counts as lost
};

// Returns 0, or 1 when the game could not be built.
int RunContentReport(Engine::AssetDatabase& db, const ContentReportOptions& options, std::ostream& out);

}  // namespace Launcher
