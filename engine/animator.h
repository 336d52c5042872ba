#pragma once
// A small animation state machine: named parameters that code sets, and designer states that
// follow them.
//
//   Parameters   — Float, Int, Bool and Trigger, declared by designers in order (HasParameter,
//                  Parameters()); SetTrigger / ResetTrigger / SetBool / SetFloat / SetInteger and
//                  their getters, by name or by StringToHash id
//   States       — each with a name, a duration in seconds and transitions; a transition fires
//                  when all its conditions hold (a set trigger, a bool, a number against a
//                  threshold) and, with hasExitTime, once exitTime x duration has played
//   Motion       — a state may move its object: position keys offset the local position from
//                  where it stood when the first moving state began
//   Curves       — a state may drive properties of its object by curves over the seconds since
//                  it began: alpha (of a CanvasGroup, else of the Graphic), scale, position (the
//                  RectTransform's anchored position on UI objects, else the local position)
//                  and the Graphic's colour; each value holds where the last curve left it
//   Events       — a state may raise named events at times: each calls the method of that name
//                  (declared with Fields::Method) on every component of the animator's object,
//                  once per entry into the state, when its time is reached (a "Hide" ends in
//                  DisableNow)
//   Record       — TriggerCount / LastTrigger: what code asked for, so tests can check it
//
// Rules we keep:
//   - A trigger stays set until a transition that tests it fires (which consumes it) or until
//     ResetTrigger. An animator without states simply keeps its triggers set.
//   - The default state (defaultState, else the first) is entered on the first Update, which
//     then plays like any other; each Update fires at most one transition, any-state
//     transitions first, then the current state's, in their order. An any-state transition
//     may re-enter the current state: give it a trigger, or it restarts the state every frame.
//   - Setting an undeclared parameter, or one of another type, changes nothing and logs a
//     warning; getters of such parameters return false or 0.
// Designer data of the form:
//   {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "IsVisible", "type": "Bool"}],
//    "defaultState": "Hidden",
//    "states": [{"name": "Hidden", "transitions": [{"destination": "Shown",
//                "conditions": [{"mode": "If", "parameter": "Show"}]}]},
//               {"name": "Shown", "duration": 0.3,
//                "curves": [{"property": "Alpha", "curve": {"keys": [{"time": 0, "value": 0},
//                                                                     {"time": 0.3, "value": 1}]}}],
//                "events": [{"time": 0.3, "function": "OnShown"}]}]}
// Runtime values start at the parameters' defaults in every copy; onStateEntered is raised with
// the new state's name, for code that waits for an animation (a hide that ends in DisableNow).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
// clang-format off
enum class AnimatedProperty : uint8_t {
  Alpha, Scale, ScaleX, ScaleY, PositionX, PositionY, PositionZ, ColorR, ColorG, ColorB, ColorA,
};
// clang-format on

template <>
struct EnumNames<AnimatorControllerParameterType> {
  static std::vector<std::pair<std::string_view, AnimatorControllerParameterType>> Names();
};
template <>
struct EnumNames<AnimatorConditionMode> {
  static std::vector<std::pair<std::string_view, AnimatorConditionMode>> Names();
};
template <>
struct EnumNames<AnimatedProperty> {
  static std::vector<std::pair<std::string_view, AnimatedProperty>> Names();
};

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;

  int32_t NameHash() const;
  static void Reflect(Fields<AnimatorControllerParameter>& f);
};

// If / IfNot test a bool (If also a trigger); the others compare a Float or Int with threshold.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;

  static void Reflect(Fields<AnimatorCondition>& f);
};

// A transition needs at least one condition or an exit time; one with neither never fires.
struct AnimatorStateTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // share of the state's duration

  static void Reflect(Fields<AnimatorStateTransition>& f);
};

// A key of a state's motion: at `time` (share of the state's duration) the object sits at
// `offset` from where it rests.
struct AnimatorPositionKey {
  float time = 0;
  Vector3 offset{0};

  static void Reflect(Fields<AnimatorPositionKey>& f);
};

// One property of the object over the seconds since the state began.
struct AnimatorCurve {
  AnimatedProperty property = AnimatedProperty::Alpha;
  AnimationCurve curve;

  static void Reflect(Fields<AnimatorCurve>& f);
};

// A method called by name at `time` seconds into the state, with arg when one is given.
struct AnimationEvent {
  float time = 0;
  std::string function;
  MethodArg arg;

  static void Reflect(Fields<AnimationEvent>& f);
};

struct AnimatorState {
  std::string name;
  float duration = 0;  // seconds
  std::vector<AnimatorStateTransition> transitions;
  // The state's motion, keys in time order, played between them in straight lines (a camera
  // shake, a bounce). Leaving the state returns the object to its rest position.
  std::vector<AnimatorPositionKey> positionKeys;
  std::vector<AnimatorCurve> curves;
  std::vector<AnimationEvent> events;  // in time order

  static void Reflect(Fields<AnimatorState>& f);
};

class Animator : public Component {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  std::string defaultState;   // empty: the first state
  bool unscaledTime = false;  // menus keep animating while the game is paused

  Event<const std::string&> onStateEntered;

  // The id of a parameter name (32-bit FNV-1a).
  static int32_t StringToHash(std::string_view name);

  bool HasParameter(std::string_view name) const;
  const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters; }
  // Declares a parameter from code, starting at its default.
  void AddParameter(std::string name, AnimatorControllerParameterType type);

  void SetTrigger(std::string_view name);
  void SetTrigger(int32_t id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int32_t id);
  void SetBool(std::string_view name, bool value);
  void SetBool(int32_t id, bool value);
  // Also reads whether a trigger is set.
  bool GetBool(std::string_view name) const;
  bool GetBool(int32_t id) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int32_t value);
  int32_t GetInteger(std::string_view name) const;

  // Empty until the first Update enters the default state, and for an animator without states.
  const std::string& CurrentStateName() const;
  float CurrentStateTime() const { return stateTime_; }
  // Jumps to a state at once, without conditions; unknown names are logged and ignored.
  void Play(std::string_view stateName);

  // SetTrigger calls per name, declared or not.
  int TriggerCount(std::string_view name) const;
  const std::string& LastTrigger() const { return lastTrigger_; }

  void Update() override;

  static void Reflect(Fields<Animator>& f);

 private:
  struct Value {
    float f = 0;
    int32_t i = 0;
    bool b = false;  // a Bool, or whether a Trigger is set
  };

  int Find(std::string_view name) const;
  int Find(int32_t id) const;
  // The index when the parameter exists with that type; otherwise a warning and -1.
  int Writable(int index, std::string_view name, AnimatorControllerParameterType type);
  Value& ValueAt(int index);
  Value Read(int index) const;
  std::string Label(int index, int32_t id) const;  // for warnings about ids
  void RecordTrigger(std::string_view name);
  void WriteTrigger(int index, std::string_view name, bool set);

  int FindState(std::string_view name) const;
  bool HasState() const;
  void Enter(int state);
  bool TryTransitions(const std::vector<AnimatorStateTransition>& transitions);
  bool Holds(const AnimatorCondition& condition) const;
  void ValidateOnce();
  void ApplyMotion();
  void ApplyCurves();
  void SetProperty(AnimatedProperty property, float value);
  void RaiseEvents();
  // Calls the event's method on the object's components; false when none has it.
  bool Send(const AnimationEvent& event);

  std::vector<Value> values_;
  std::vector<std::pair<std::string, int>> triggerCounts_;
  std::string lastTrigger_;
  int current_ = -1;
  float stateTime_ = 0;
  float eventsRaisedUntil_ = -1;  // state time up to which events have fired; below 0 on entry
  uint32_t entries_ = 0;          // states entered so far: tells an event that changed the state
  bool validated_ = false;
  bool moved_ = false;  // the object is off its rest position
  Vector3 rest_{0};
};

}  // namespace Engine
