#pragma once
// A TouchSource driven by code: scripted gestures for tests and bots, plus direct control.
//
//   touches.Script().Press({540, 400}).DragTo({540, 600}, 4).Hold(10).Release();
//   Input::Install(scene, touches);
//
// Each Poll (one per frame) plays one frame of the script; once it is played out the pointer
// and keys keep their last state, and direct calls (SetPointer, Cancel, PressKey, SetKey) take
// effect on the next poll. Steps may be appended at any time, also while a script plays.
//
// Steps and the frames they take:
//   Press(p)        1   pointer down at p
//   DragTo(q, n)    n   pointer down, moving in a straight line to reach q on the n-th frame
//   Hold(n)         n   pointer down where it is
//   Release()       1   pointer up
//   Cancel()        1   the platform cancels the touch; the pointer counts as up afterwards
//   Wait(n)         n   nothing changes
//   TapKey(k)       1   k down on this frame, up on the next
//   Type(text)      1   text (UTF-8) typed on this frame, as the window's character stream
// Frame counts below 1 make a step that takes no frame (DragTo then jumps to q at once).
//
// Allocation-free per frame once the steps are written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace Engine {

class TouchScript {
 public:
  TouchScript& Press(Vector2 at);
  TouchScript& DragTo(Vector2 to, int frames);
  TouchScript& Hold(int frames);
  TouchScript& Release();
  TouchScript& Cancel();
  TouchScript& Wait(int frames);
  TouchScript& TapKey(Key key);
  TouchScript& Type(std::string text);

  bool Finished() const { return next_ >= steps_.size(); }
  // Frames still to play.
  int RemainingFrames() const;
  void Clear();

  // What a frame of the script changes; used by ScriptedTouches.
  struct Pointer {
    bool down = false;
    Vector2 position{0, 0};
  };
  // Plays one frame into pointer; sets cancel and tap and appends to typed when the frame asks
  // for them. False when there was nothing left to play.
  bool PlayFrame(Pointer& pointer, bool& cancel, KeySet& tap, std::string& typed);

 private:
  enum class Kind : uint8_t { Press, Drag, Hold, Release, Cancel, Wait, TapKey, Type };
  struct Step {
    Kind kind;
    Vector2 target{0, 0};
    int frames = 1;
    Key key = Key::Escape;
    std::size_t text = 0;  // index into texts_
  };
  TouchScript& Add(const Step& step);

  std::vector<Step> steps_;
  std::vector<std::string> texts_;
  std::size_t next_ = 0;
  int frameInStep_ = 0;
  Vector2 dragFrom_{0, 0};
};

class ScriptedTouches : public TouchSource {
 public:
  TouchScript& Script() { return script_; }

  void SetPointer(bool down, Vector2 position);
  // The next poll reports a cancel and the pointer up.
  void Cancel();
  // Down on the next poll, up on the one after.
  void PressKey(Key key);
  void SetKey(Key key, bool held);
  // Typed on the next poll, after what the script types on that frame.
  void TypeText(std::string_view utf8);

  bool PointerDown() const { return pointer_.down; }
  Vector2 PointerPosition() const { return pointer_.position; }
  bool Finished() const { return script_.Finished(); }

  void Poll(InputFrame& out) override;

 private:
  TouchScript script_;
  TouchScript::Pointer pointer_;
  KeySet held_;
  KeySet tapsDown_;  // held for the next poll only
  bool cancelPending_ = false;
  std::string typed_;
};

}  // namespace Engine
