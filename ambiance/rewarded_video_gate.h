#pragma once
// RewardedVideoGate: how the ambiance asks for a rewarded video before a new look is drawn.
//
//   Show(onDone)        — plays a rewarded video; onDone(seen) arrives on the main thread, seen
//                         true only when the player watched it to the end
//   Current()           — the gate of the current scene: the installed one, else NotWatched
//   Install(gate)       — sets the scene's gate (not owned; null goes back to NotWatched)
//
// The ad service facade has not landed yet, so the ambiance talks to this small interface of
// its own; the facade will install its adapter here per scene. Until then every request answers
// "not watched", exactly what a failed, skipped or unavailable video gives, so the player's
// ambiance never changes without a finished ad.

#include <functional>

namespace Ambiance {

class RewardedVideoGate {
 public:
  using Done = std::function<void(bool seen)>;

  virtual ~RewardedVideoGate() = default;
  virtual void Show(Done onDone) = 0;

  static RewardedVideoGate& Current();
  static void Install(RewardedVideoGate* gate);
};

// The gate used while nothing is installed: the video never finishes.
class NotWatchedRewardedVideoGate : public RewardedVideoGate {
 public:
  void Show(Done onDone) override {
    if (onDone) onDone(false);
  }
};

}  // namespace Ambiance
