/*
 * Turns a queue of timed steps into per-frame input and merges it with input set directly from
 * code. The builder methods append steps, and PlayFrame consumes them one frame at a time,
 * changing the pointer it is handed. ScriptedTouches::Poll passes its own pointer_, so scripted
 * and direct moves act on the same state and each continues from where the other left it.
 */
#include "engine/scripted_touches.h"

namespace Engine {

TouchScript& TouchScript::Add(const Step& step) {
  steps_.push_back(step);
  return *this;
}

TouchScript& TouchScript::Press(Vector2 at) {
  return Add({Kind::Press, at, 1});
}
TouchScript& TouchScript::DragTo(Vector2 to, int frames) {
  return Add({Kind::Drag, to, frames});
}
TouchScript& TouchScript::Hold(int frames) {
  return Add({Kind::Hold, {0, 0}, frames});
}
TouchScript& TouchScript::Release() {
  return Add({Kind::Release, {0, 0}, 1});
}
TouchScript& TouchScript::Cancel() {
  return Add({Kind::Cancel, {0, 0}, 1});
}
TouchScript& TouchScript::Wait(int frames) {
  return Add({Kind::Wait, {0, 0}, frames});
}
TouchScript& TouchScript::TapKey(Key key) {
  return Add({Kind::TapKey, {0, 0}, 1, key});
}

// The current step stays in the sum until its last frame, so its played frames are subtracted. One
// frame into a 4-frame drag followed by Hold(10), this gives 4 + 10 - 1 = 13.
int TouchScript::RemainingFrames() const {
  int total = 0;
  for (std::size_t i = next_; i < steps_.size(); ++i)
    if (steps_[i].frames > 0) total += steps_[i].frames;
  return total - frameInStep_;
}

TouchScript& TouchScript::Type(std::string text) {
  texts_.push_back(std::move(text));
  // The key is only a filler here, since PlayFrame reads it for TapKey steps alone.
  Step step{Kind::Type, {0, 0}, 1, Key::Escape};
  step.text = texts_.size() - 1;
  return Add(step);
}
void TouchScript::Clear() {
  steps_.clear();
  texts_.clear();
  next_ = 0;
  frameInStep_ = 0;
}

bool TouchScript::PlayFrame(Pointer& pointer, bool& cancel, KeySet& tap, std::string& typed) {
  while (next_ < steps_.size()) {
    const Step& step = steps_[next_];
    // A drag starts wherever the pointer is when its first frame plays, so a SetPointer call made
    // before then moves the start.
    if (frameInStep_ == 0) dragFrom_ = pointer.position;
    if (step.frames < 1) {
      // A step without frames only leaves its end state behind.
      if (step.kind == Kind::Drag) pointer.position = step.target;
      ++next_;
      continue;
    }
    ++frameInStep_;
    switch (step.kind) {
      case Kind::Press:
        pointer = {true, step.target};
        break;
      case Kind::Drag: {
        const float share = static_cast<float>(frameInStep_) / static_cast<float>(step.frames);
        pointer.down = true;
        // The last frame takes the target itself, so rounding can't leave the drag slightly off.
        // Going from y 400 to 600 in 4 frames gives 450, 500, 550 and 600.
        pointer.position =
            frameInStep_ == step.frames ? step.target : dragFrom_ + (step.target - dragFrom_) * share;
        break;
      }
      case Kind::Hold:
        pointer.down = true;
        break;
      case Kind::Release:
        pointer.down = false;
        break;
      case Kind::Cancel:
        pointer.down = false;
        cancel = true;
        break;
      case Kind::Wait:
        break;
      case Kind::TapKey:
        tap.set(static_cast<std::size_t>(step.key));
        break;
      case Kind::Type:
        typed.append(texts_[step.text]);
        break;
    }
    if (frameInStep_ >= step.frames) {
      ++next_;
      frameInStep_ = 0;
    }
    if (next_ >= steps_.size()) {
      // Keeps the capacity, so bots that keep appending stop allocating.
      steps_.clear();
      // Emptied together with steps_, because each Type step holds an index into this list.
      texts_.clear();
      next_ = 0;
    }
    return true;
  }
  return false;
}

void ScriptedTouches::SetPointer(bool down, Vector2 position) {
  pointer_ = {down, position};
}

void ScriptedTouches::Cancel() {
  cancelPending_ = true;
}

void ScriptedTouches::PressKey(Key key) {
  tapsDown_.set(static_cast<std::size_t>(key));
}

void ScriptedTouches::SetKey(Key key, bool held) {
  held_.set(static_cast<std::size_t>(key), held);
}

void ScriptedTouches::TypeText(std::string_view utf8) {
  typed_.append(utf8);
}

void ScriptedTouches::Poll(InputFrame& out) {
  bool cancel = cancelPending_;
  cancelPending_ = false;
  // This comes before the script plays, so a Press on the same frame puts the pointer down again
  // while the cancel is still reported.
  if (cancel) pointer_.down = false;
  // A tap is held for exactly this poll; leaving it out of the next one reads as its release.
  KeySet taps = tapsDown_;
  tapsDown_.reset();
  // Scripted taps go into the local set, not held_, so they last one poll without changing keys
  // held through SetKey.
  script_.PlayFrame(pointer_, cancel, taps, out.typed);
  out.typed.append(typed_);
  typed_.clear();

  out.pointerDown = pointer_.down;
  out.pointerPosition = pointer_.position;
  out.cancel = cancel;
  out.keysHeld = held_ | taps;
}

}  // namespace Engine
