#pragma once
// CrowdBench: the crowd benchmark — the arena section alone with N characters and a swinging
// drag that also pulls the ball toward a spot going round the crowd (so crushes go on for the
// whole run instead of the ball running off down the lean), played frame by frame, so a blocking loop (the
// desktop) and a page's frame callback (the browser) drive it alike.
//
//   CrowdBench(db, settings) — builds the session, warms up a level without a crowd (the
//                              memory baseline), then the crowd three times (the first fills
//                              the pools, the second is the first to put a played crowd back,
//                              each followed by settings.settleFrames; the third is the warm-up
//                              measured) and plays settings.settleFrames unmeasured
//   Ready() / Error()        — false, with the reason, when the arena or the game is missing
//   Step()                   — one measured frame (the game's, plus settings.present: the
//                              window's swap); false once settings.frames are done. The frame
//                              that ends the level (its last character crushed) is no crowd
//                              frame: it is left out and the level starts again
//   Report() / Line(where)   — the figures, and the line the launcher prints
//
// Figures: mean and 99th-percentile frame, allocations per frame, the measured warm-up, draw
// calls and drawn copies when frames are drawn, and the memory a character costs: the growth of
// the heap in use and of the resident set from the level without a crowd to the warmed-up
// level, over the crowd (0 where the platform does not say).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/rolling_ball.h"
#include "engine/assets.h"
#include "launcher/game_session.h"
#include "launcher/scratch_data_folder.h"
#include "launcher/touch_sources.h"

namespace Launcher {

struct CrowdBenchSettings {
  int32_t crowd = 1000;
  int64_t frames = 600;
  // Three seconds: the ad service starts and shows its banner (once a session, in the game
  // already on the menu), so the frames measured are the level's own.
  int64_t settleFrames = 180;
  // Frames are gathered into the renderer; into the null backend when backend is null.
  bool drawn = false;
  Engine::RenderBackend* backend = nullptr;
  std::function<void()> present;               // after each frame: show it (the window's swap)
  std::function<void(Engine::Scene&)> attach;  // once the scene exists (the window attaches to it)
  int32_t seed = 1;
  // Saved progress and preferences in a folder of the benchmark's own while it runs; off, in
  // the data folder already set (one the runner was told to use).
  bool ownData = true;
};

struct CrowdBenchReport {
  int32_t crowd = 0;
  int64_t frames = 0;
  double meanMs = 0;
  // The middle frame: steadier than the mean where the host interrupts a few frames (the
  // browser's collections and compositing).
  double medianMs = 0;
  double p99Ms = 0;
  double allocationsPerFrame = 0;
  int64_t allocations = 0;
  double warmupMs = 0;
  int32_t crushed = 0;               // over every level played while measuring
  int32_t endedLevels = 0;           // won (or lost) while measuring, each started again
  double drawCallsPerFrame = -1;     // -1: frames were not drawn
  double instancesPerFrame = 0;      // copies drawn: the crowd in view, and any puffs
  double bytesPerCharacter = 0;      // resident set
  double heapBytesPerCharacter = 0;  // heap in use: exact, where freed pages hide resident growth
};

class CrowdBench {
 public:
  CrowdBench(Engine::AssetDatabase& db, CrowdBenchSettings settings);
  ~CrowdBench();

  bool Ready() const { return session_ != nullptr; }
  const std::string& Error() const { return error_; }
  Engine::Scene& Scene() { return session_->Scene(); }

  bool Step();
  CrowdBenchReport Report() const;
  // where: where the frames ran ("in the window"), or null.
  std::string Line(const char* where) const;

 private:
  void PlayFrame();  // one frame outside the figures
  CrowdBenchSettings settings_;
  std::string error_;

  SwingDrag drag_;
  Engine::Ref<RollingBall> ball_;
  std::unique_ptr<ScratchDataFolder> data_;  // outlives the session, which saves as it goes
  std::unique_ptr<GameSession> session_;
  std::vector<double> costs_;
  int64_t allocs_ = 0;  // over the frames measured
  int32_t crushedInEndedLevels_ = 0;
  int32_t endedLevels_ = 0;
  int64_t framesOfLevel_ = 0;  // measured since the level last started
  int64_t drawCalls_ = 0;
  int64_t instances_ = 0;
  double warmupMs_ = 0;
  double bytesPerCharacter_ = 0;
  double heapBytesPerCharacter_ = 0;
};

// The benchmark's player, before each frame: besides drag's swing, a pull of the ball toward a
// spot going round the crowd, so it keeps ploughing through characters (ball caches the look-up).
void SteerRoundCrowd(GameSession& session, SwingDrag& drag, Engine::Ref<RollingBall>& ball);

// The resident set of the process, and the heap in use, in bytes; 0 where the platform does not
// say.
int64_t ResidentBytes();
int64_t HeapBytes();

// The clock that times the benchmark, in milliseconds, and how many times it has been read: in
// the browser each read leaves a number on the JavaScript heap, the benchmark's, not the game's.
double BenchClockMs();
int64_t BenchClockReads();

}  // namespace Launcher
