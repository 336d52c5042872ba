/*
 * Plays each requested level once per seed in a fresh session and turns the outcomes into a text
 * table. Each try feeds two tallies: one by the level's progression band, for crowd sizes, wins
 * and times, and one by section template, for where tries end. Both are filled while the session
 * is alive, since the drawn sections are read from its core, and printed only after the last try.
 * A session that is not ready ends the whole run with 1 and prints no table.
 */
#include "launcher/content_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actors/ai_spawner.h"
#include "gameflow/core_controller.h"
#include "gameflow/core_def.h"
#include "gameflow/section.h"
#include "launcher/autopilot.h"
#include "launcher/game_session.h"
#include "toolkit/vibration/vibration_manager.h"

namespace Launcher {
namespace {

struct BandTally {
  int64_t firstLevel = -1;
  int64_t lastLevel = -1;
  int tries = 0;
  int wins = 0;
  int sections = 0;
  int crowdSections = 0;
  int64_t crowd = 0;
  // Starts above real crowd sizes so the first one replaces it; the table prints 0 instead when no
  // section of the band had a crowd.
  int minCrowd = 1 << 30;
  int maxCrowd = 0;
  double wonTime = 0;
  float maxWonTime = 0;
  std::set<std::string> drawn;
};

// Sums the counts set on the template's spawners, so this is the crowd the section asks for, not
// the number that found room or was crushed.
int TemplateCrowd(Section& section) {
  std::vector<AISpawner*> spawners;
  section.GameObject().GetComponentsInChildren(spawners, false);
  int count = 0;
  for (const AISpawner* spawner : spawners) count += spawner->count;
  return count;
}

}  // namespace

int RunContentReport(Engine::AssetDatabase& db, const ContentReportOptions& options, std::ostream& out) {
  Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
  std::map<int, BandTally> bands;
  // Where levels are lost: per template, the tries that reached it and those that ended there.
  std::map<std::string, std::pair<int, int>> reachedAndLost;
  float firstLevelWorst = 0;
  bool firstLevelAlwaysWon = true;
  char line[512];
  for (int64_t level = options.firstLevel; level < options.firstLevel + options.levels; ++level) {
    for (int32_t s = 0; s < options.seeds; ++s) {
      HumanPilot pilot;
      SessionOptions sessionOptions;
      // Level and try are scaled by different factors so that neighbouring tries get different
      // seeds, yet a rerun repeats them. With firstSeed 1, level 2 and s 3 the seed is 1 + 23757 +
      // 209458 = 233216. The pilot shares it, so its aiming error repeats too.
      sessionOptions.seed = options.firstSeed + s * 7919 + static_cast<int32_t>(level) * 104729;
      pilot.seed = sessionOptions.seed;
      GameSession session(db, pilot, sessionOptions);
      if (!session.Ready()) return 1;
      const LevelOutcome o = session.PlayLevel(level, options.maxGameSeconds);
      const CoreDef* def = session.Core().def.Get();
      const ProgressionDef* progression = def ? def->GetProgression() : nullptr;
      const LevelDef* band = def ? def->GetLevel(level) : nullptr;
      // The band's distance from the start of the levels array is its index, which also orders the
      // table. Without a progression or a band, the try goes into tally 0.
      const int bandIndex = progression && band ? static_cast<int>(band - progression->levels.data()) : 0;
      BandTally& t = bands[bandIndex];
      if (t.firstLevel < 0) t.firstLevel = level;
      t.lastLevel = level;
      ++t.tries;
      for (const auto& ref : session.Core().CurrentLevelPrefabs()) {
        Section* section = ref.Get();
        if (!section) continue;
        ++t.sections;
        t.drawn.insert(db.PathOf(&section->GameObject()));
        const int crowd = TemplateCrowd(*section);
        if (crowd <= 0) continue;
        ++t.crowdSections;
        t.crowd += crowd;
        t.minCrowd = std::min(t.minCrowd, crowd);
        t.maxCrowd = std::max(t.maxCrowd, crowd);
      }
      {
        const int32_t at = session.Core().CurrentSectionIndex();
        const auto& prefabs = session.Core().CurrentLevelPrefabs();
        // A win reaches every section; a loss reaches those up to the current one and is charged
        // to that one alone. Lost at index 1 of 3, sections 0 and 1 count as reached, 1 as lost,
        // and 2 is left out.
        for (int32_t i = 0; i < static_cast<int32_t>(prefabs.size()) && (o.won || i <= at); ++i)
          if (Section* section = prefabs[static_cast<std::size_t>(i)].Get()) {
            auto& entry = reachedAndLost[db.PathOf(&section->GameObject())];
            ++entry.first;
            if (!o.won && i == at) ++entry.second;
          }
      }
      if (o.won) {
        ++t.wins;
        t.wonTime += o.gameTime;
        t.maxWonTime = std::max(t.maxWonTime, o.gameTime);
      }
      if (level == 0) {
        firstLevelAlwaysWon = firstLevelAlwaysWon && o.won;
        firstLevelWorst = std::max(firstLevelWorst, o.gameTime);
      }
    }
  }
  out << "content report: " << options.levels << " levels, " << options.seeds
      << " first tries each (one seed per try), the autopilot with a player's reaction and aim\n";
  out << "band  levels   tries  sections/level  crowd/section (min-max)  templates drawn  won "
         "(first try)  game time won: mean, max\n";
  for (const auto& [index, t] : bands) {
    // Dividing by tries is fine because a tally is created just before its first try is counted.
    // Crowd sections and wins can be zero, so those divisions are guarded. Indices are printed
    // from 1.
    std::snprintf(
        line, sizeof line,
        "%4d  %3lld-%-3lld  %5d  %14.2f  %8.0f (%3d-%3d)        %15zu  %4.0f %%          %6.1f s, %5.1f s\n",
        index + 1, static_cast<long long>(t.firstLevel + 1), static_cast<long long>(t.lastLevel + 1), t.tries,
        static_cast<double>(t.sections) / t.tries,
        t.crowdSections ? static_cast<double>(t.crowd) / t.crowdSections : 0.0,
        t.crowdSections ? t.minCrowd : 0, t.maxCrowd, t.drawn.size(), 100.0 * t.wins / t.tries,
        t.wins ? t.wonTime / t.wins : 0.0, static_cast<double>(t.maxWonTime));
    out << line;
  }
  std::vector<std::pair<double, std::string>> deadliest;
  for (const auto& [path, counts] : reachedAndLost)
    if (counts.second > 0) deadliest.push_back({static_cast<double>(counts.second) / counts.first, path});
  // Sorting through reverse iterators puts the highest share first, and the loop below prints at
  // most eight. A section reached 20 times and lost 5 times has the share 0.25, shown as 25 %.
  std::sort(deadliest.rbegin(), deadliest.rend());
  out << "where levels are lost (share of the tries that reached the section):";
  for (std::size_t i = 0; i < deadliest.size() && i < 8; ++i) {
    std::snprintf(line, sizeof line, "%s %s %.0f %%", i ? "," : "", deadliest[i].second.c_str(),
                  100 * deadliest[i].first);
    out << line;
  }
  out << "\n";
  std::snprintf(line, sizeof line, "level 1: %s, at most %.1f s of game time\n",
                firstLevelAlwaysWon ? "won on every try" : "LOST on some try",
                static_cast<double>(firstLevelWorst));
  out << line;
  return 0;
}

}  // namespace Launcher
