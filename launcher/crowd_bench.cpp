#include "launcher/crowd_bench.h"

#include <malloc.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "actors/ai_spawner.h"
#include "engine/alloc_counter.h"
#include "engine/render/renderer.h"
#include "gameflow/core_controller.h"
#include "toolkit/vibration/vibration_manager.h"

namespace Launcher {
namespace {

int64_t g_clockReads = 0;

}  // namespace

// In the browser straight from performance.now(): the C library's clock goes through a
// JavaScript shim that leaves more numbers on the JavaScript heap at each read.
double BenchClockMs() {
  ++g_clockReads;
#ifdef __EMSCRIPTEN__
  return emscripten_get_now();
#else
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

int64_t BenchClockReads() {
  return g_clockReads;
}

int64_t ResidentBytes() {
#ifdef __linux__
  std::ifstream statm("/proc/self/statm");
  long long total = 0, resident = 0;
  if (statm >> total >> resident) return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
#elif defined(__EMSCRIPTEN__)
  // The module's memory: it grows and never gives back, as pages once touched stay resident.
  return static_cast<int64_t>(__builtin_wasm_memory_size(0)) * 65536;
#endif
  return 0;
}

int64_t HeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#elif defined(__EMSCRIPTEN__)
  const struct mallinfo info = mallinfo();
  return static_cast<int64_t>(info.uordblks);
#else
  return 0;
#endif
}

CrowdBench::CrowdBench(Engine::AssetDatabase& db, CrowdBenchSettings settings)
    : settings_(std::move(settings)) {
  if (settings_.ownData) data_ = std::make_unique<ScratchDataFolder>();
  auto* arena = db.Load<Section>("bench/crowd_arena");
  AISpawner* spawner = arena ? arena->GameObject().GetComponentInChildren<AISpawner>(true) : nullptr;
  if (!spawner) {
    error_ = "the crowd benchmark needs the asset bench/crowd_arena";
    return;
  }
  // The first level has no crowd: the memory baseline. The count is read at each warm-up.
  spawner->count = 0;
  Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
  SessionOptions options;
  options.seed = settings_.seed;
  options.onlySection = "bench/crowd_arena";
  options.render = settings_.drawn || settings_.backend;
  options.renderBackend = settings_.backend;
  session_ = std::make_unique<GameSession>(db, drag_, options);
  if (!session_->Ready()) {
    session_.reset();
    error_ = "the game scene did not build";
    return;
  }
  if (settings_.attach) settings_.attach(session_->Scene());
  Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
  session_->StartLevel(0);
  PlayFrame();
  const int64_t empty = ResidentBytes();
  const int64_t emptyHeap = HeapBytes();
  spawner->count = settings_.crowd;
  // The session's first crowd fills the pools, and its first crushes the recycled memory of the
  // sounds they make (pool growth takes blocks of their size). The second is the first to put a
  // played crowd back: that code's first run, where the browser compiles it (3 ms of a warm-up
  // of 100 characters). The level measured comes after.
  for (int round = 0; round < 2; ++round) {
    session_->StartLevel(0);
    for (int64_t i = 0; i < settings_.settleFrames; ++i) PlayFrame();
  }
  const double warmStart = BenchClockMs();
  session_->StartLevel(0);
  warmupMs_ = BenchClockMs() - warmStart;
  const int32_t crowd = session_->Core().AiToKill();
  if (crowd > 0 && empty > 0)
    bytesPerCharacter_ = static_cast<double>(ResidentBytes() - empty) / static_cast<double>(crowd);
  if (crowd > 0 && emptyHeap > 0)
    heapBytesPerCharacter_ = static_cast<double>(HeapBytes() - emptyHeap) / static_cast<double>(crowd);
  for (int64_t i = 0; i < settings_.settleFrames; ++i) PlayFrame();
  costs_.reserve(static_cast<std::size_t>(std::max<int64_t>(settings_.frames, 0)));
  Engine::Renderer::Find(session_->Scene());  // its first look-up makes the scene's slot for it
}

CrowdBench::~CrowdBench() = default;

void CrowdBench::PlayFrame() {
  SteerRoundCrowd(*session_, drag_, ball_);
  session_->Step();
  if (settings_.present) settings_.present();
}

void SteerRoundCrowd(GameSession& session, SwingDrag& drag, Engine::Ref<RollingBall>& ball) {
  // The level leans toward its finish, so a swing alone lets the ball run off to the far wall
  // and the crowd goes untouched: the player also pulls it toward a spot going round the crowd,
  // harder the farther the ball is from it.
  if (!ball) ball = session.Scene().FindObjectOfType<RollingBall>();
  const RollingBall* b = ball.Get();
  if (!b) return;
  const Engine::Vector3 p = b->Transform().Position();
  const float turn = Engine::Time::GameTime() / 12.0f * 6.2831853f;
  const float x = p.x - 9.0f * std::cos(turn), z = p.z - 9.0f * std::sin(turn);
  const float gain = 0.02f * static_cast<float>(Engine::Screen::Height());
  const float most = 0.35f * static_cast<float>(Engine::Screen::Height());
  drag.pullX = std::clamp(-gain * x, -most, most);
  drag.pullY = std::clamp(-gain * z, -most, most);
}

bool CrowdBench::Step() {
  if (!session_ || static_cast<int64_t>(costs_.size()) >= settings_.frames) return false;
  CoreController& core = session_->Core();
  const auto playing = [&core] { return core.GameStateMachine.CurrentState() == &core.GS_STARTED; };
  const bool wasPlaying = playing();
  SteerRoundCrowd(*session_, drag_, ball_);
  const int64_t allocsBefore = Engine::AllocationCount();
  const double t0 = BenchClockMs();
  session_->Step();
  if (settings_.present) settings_.present();
  const double cost = BenchClockMs() - t0;
  if (wasPlaying && !playing()) {
    // The last character crushed ends the level (a long run at a small crowd gets there): its
    // end, the win and its screens, is no frame of a crowd. The level starts again as the one
    // measured did, its start and settling frames outside the figures, and the frames measured
    // go on with the crowd back.
    // A level that ends at its first frame would do so again: the run stops there.
    if (framesOfLevel_ == 0) return false;
    crushedInEndedLevels_ += core.AiKilled();
    ++endedLevels_;
    framesOfLevel_ = 0;
    session_->StartLevel(0);
    for (int64_t i = 0; i < settings_.settleFrames; ++i) PlayFrame();
    return true;
  }
  costs_.push_back(cost);
  ++framesOfLevel_;
  if (const Engine::Renderer* renderer = Engine::Renderer::Find(session_->Scene())) {
    drawCalls_ += renderer->DrawCallsLastFrame();
    instances_ += renderer->InstancesLastFrame();
  }
  allocs_ += Engine::AllocationCount() - allocsBefore;
  return static_cast<int64_t>(costs_.size()) < settings_.frames;
}

CrowdBenchReport CrowdBench::Report() const {
  CrowdBenchReport r;
  if (!session_) return r;
  r.crowd = session_->Core().AiToKill();
  r.crushed = crushedInEndedLevels_ + session_->Core().AiKilled();
  r.endedLevels = endedLevels_;
  r.frames = static_cast<int64_t>(costs_.size());
  r.warmupMs = warmupMs_;
  r.bytesPerCharacter = bytesPerCharacter_;
  r.heapBytesPerCharacter = heapBytesPerCharacter_;
  if (costs_.empty()) return r;
  const double frames = static_cast<double>(costs_.size());
  std::vector<double> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  for (double c : costs_) r.meanMs += c;
  r.meanMs /= frames;
  r.medianMs = sorted[sorted.size() / 2];
  r.p99Ms = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * frames))];
  r.allocations = allocs_;
  r.allocationsPerFrame = static_cast<double>(allocs_) / frames;
  if (Engine::Renderer::Find(const_cast<GameSession&>(*session_).Scene())) {
    r.drawCallsPerFrame = static_cast<double>(drawCalls_) / frames;
    r.instancesPerFrame = static_cast<double>(instances_) / frames;
  }
  return r;
}

std::string CrowdBench::Line(const char* where) const {
  const CrowdBenchReport r = Report();
  char drawn[96] = "";
  if (r.drawCallsPerFrame >= 0)
    std::snprintf(drawn, sizeof drawn, ", %.1f draw calls and %.0f copies per frame", r.drawCallsPerFrame,
                  r.instancesPerFrame);
  char ended[96] = "";
  if (r.endedLevels == 1)
    std::snprintf(ended, sizeof ended, " (the level ended once, started again outside the figures)");
  else if (r.endedLevels > 1)
    std::snprintf(ended, sizeof ended, " (the level ended %d times, started again outside the figures)",
                  r.endedLevels);
  char place[80];
  std::snprintf(place, sizeof place, "%s%s%s", settings_.drawn ? " gathered" : "", where ? " " : "",
                where ? where : "");
  char line[512];
  std::snprintf(line, sizeof line,
                "bench-crowd %d characters, %lld frames%s: mean %.3f ms, median %.3f ms, p99 %.3f ms, "
                "%.3f us per character, %.2f allocations per frame (%lld in all), warm-up %.1f ms, "
                "%.0f bytes per character (%.0f resident), %d crushed%s%s",
                r.crowd, static_cast<long long>(r.frames), place, r.meanMs, r.medianMs, r.p99Ms,
                r.crowd > 0 ? r.meanMs * 1000.0 / r.crowd : 0.0, r.allocationsPerFrame,
                static_cast<long long>(r.allocations), r.warmupMs, r.heapBytesPerCharacter,
                r.bytesPerCharacter, r.crushed, ended, drawn);
  return line;
}

}  // namespace Launcher
