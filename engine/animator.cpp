/*
 * Runs a state machine on a game object: parameters hold the inputs, states hold curves, motion
 * and events, and transitions link the states. Setters store values, which Holds tests when Update
 * looks for a transition. Each Update advances the state's clock, applies curves, raises events,
 * tries transitions and then applies motion; a newly entered state is also shown at its own time 0
 * in the same frame. Enter is the single place here that changes state, and it bumps entries_ so
 * that callers can notice. Listeners and event methods can change the states in mid-update, so the
 * current state is checked again after them.
 */
#include "engine/animator.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

using ParamType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const char* TypeName(ParamType type) {
  switch (type) {
    case ParamType::Float:
      return "Float";
    case ParamType::Int:
      return "Int";
    case ParamType::Bool:
      return "Bool";
    case ParamType::Trigger:
      return "Trigger";
  }
  return "?";
}

// Gives CurrentStateName something that outlives the call to refer to when there is no state.
const std::string kNoName;

// Parameters and states are named by an int index, -1 for none; callers have ruled that out.
template <class Items>
auto& At(Items& items, int index) {
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<std::pair<std::string_view, AnimatorControllerParameterType>>
EnumNames<AnimatorControllerParameterType>::Names() {
  return {{"Float", ParamType::Float},
          {"Int", ParamType::Int},
          {"Bool", ParamType::Bool},
          {"Trigger", ParamType::Trigger}};
}

std::vector<std::pair<std::string_view, AnimatorConditionMode>> EnumNames<AnimatorConditionMode>::Names() {
  return {{"If", Mode::If},     {"IfNot", Mode::IfNot},   {"Greater", Mode::Greater},
          {"Less", Mode::Less}, {"Equals", Mode::Equals}, {"NotEqual", Mode::NotEqual}};
}

// A new property needs an entry here and a case in SetProperty, whose switch does nothing for a
// value it doesn't list.
std::vector<std::pair<std::string_view, AnimatedProperty>> EnumNames<AnimatedProperty>::Names() {
  using P = AnimatedProperty;
  return {{"Alpha", P::Alpha},         {"Scale", P::Scale},         {"ScaleX", P::ScaleX},
          {"ScaleY", P::ScaleY},       {"PositionX", P::PositionX}, {"PositionY", P::PositionY},
          {"PositionZ", P::PositionZ}, {"ColorR", P::ColorR},       {"ColorG", P::ColorG},
          {"ColorB", P::ColorB},       {"ColorA", P::ColorA}};
}

// Worked out afresh on each call, so a renamed parameter answers to its new id at once. The price
// is that a lookup by id hashes names until one matches.
int32_t AnimatorControllerParameter::NameHash() const {
  return Animator::StringToHash(name);
}

// A parameter carries all three defaults, but its type decides which one counts. A Trigger starts
// unset even if defaultBool is true.
void AnimatorControllerParameter::Reflect(Fields<AnimatorControllerParameter>& f) {
  f.Field("name", &AnimatorControllerParameter::name)
      .Field("type", &AnimatorControllerParameter::type)
      .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
      .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
      .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Reflect(Fields<AnimatorCondition>& f) {
  f.Field("mode", &AnimatorCondition::mode)
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorStateTransition::Reflect(Fields<AnimatorStateTransition>& f) {
  f.Field("destination", &AnimatorStateTransition::destination)
      .Field("conditions", &AnimatorStateTransition::conditions)
      .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
      .Field("exitTime", &AnimatorStateTransition::exitTime);
}

void AnimatorPositionKey::Reflect(Fields<AnimatorPositionKey>& f) {
  f.Field("time", &AnimatorPositionKey::time).Field("offset", &AnimatorPositionKey::offset);
}

void AnimatorCurve::Reflect(Fields<AnimatorCurve>& f) {
  f.Field("property", &AnimatorCurve::property).Field("curve", &AnimatorCurve::curve);
}

void AnimationEvent::Reflect(Fields<AnimationEvent>& f) {
  f.Field("time", &AnimationEvent::time)
      .Field("function", &AnimationEvent::function)
      .Field("arg", &AnimationEvent::arg);
}

void AnimatorState::Reflect(Fields<AnimatorState>& f) {
  f.Field("name", &AnimatorState::name)
      .Field("duration", &AnimatorState::duration)
      .Field("transitions", &AnimatorState::transitions)
      .Field("positionKeys", &AnimatorState::positionKeys)
      .Field("curves", &AnimatorState::curves)
      .Field("events", &AnimatorState::events);
}

void Animator::Reflect(Fields<Animator>& f) {
  f.Field("parameters", &Animator::parameters)
      .Field("states", &Animator::states)
      .Field("anyStateTransitions", &Animator::anyStateTransitions)
      .Field("defaultState", &Animator::defaultState)
      .Field("unscaledTime", &Animator::unscaledTime);
}

// 32-bit FNV-1a: xor in a byte, then multiply, with unsigned arithmetic wrapping on overflow. The
// final cast keeps the same bits as a signed id.
int32_t Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    // Going through uint8_t stops bytes above 127 from being sign-extended where char is signed,
    // so ids agree across platforms.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

// ---- parameters ----------------------------------------------------------------------------

int Animator::Find(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Compares hashes alone: if two names hash to the same id, the one declared first is taken.
int Animator::Find(int32_t id) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].NameHash() == id) return static_cast<int>(i);
  return -1;
}

bool Animator::HasParameter(std::string_view name) const {
  return Find(name) >= 0;
}

void Animator::AddParameter(std::string name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = std::move(name);
  p.type = type;
  parameters.push_back(std::move(p));
}

// Text for warnings: the parameter's name when it was found, otherwise the id itself, such as
// "#42".
std::string Animator::Label(int index, int32_t id) const {
  return index >= 0 ? At(parameters, index).name : "#" + std::to_string(id);
}

// Gatekeeper for the setters: gives the index back when the parameter exists with the wanted type,
// otherwise logs the reason and returns -1 so the caller skips the write.
int Animator::Writable(int index, std::string_view name, AnimatorControllerParameterType type) {
  if (index < 0) {
    Log::Warning(fmt::format("Animator on \"{}\" has no parameter \"{}\"", Name(), name), this);
    return -1;
  }
  if (At(parameters, index).type != type) {
    Log::Warning(
        fmt::format("Animator on \"{}\": parameter \"{}\" has type {}, not {}", Name(),
                    At(parameters, index).name, TypeName(At(parameters, index).type), TypeName(type)),
        this);
    return -1;
  }
  return index;
}

// Entries in values_ match parameters by position. With three parameters and one stored value, a
// write to any of them first appends the defaults of the second and third. Values already stored
// are kept, so changing a default after that has no effect on them. The reference lasts until
// values_ next grows.
Animator::Value& Animator::ValueAt(int index) {
  // Runtime values follow the declarations lazily: designers' data arrives after construction
  // and code may declare more parameters later.
  while (values_.size() < parameters.size()) {
    const AnimatorControllerParameter& p = parameters[values_.size()];
    values_.push_back({p.defaultFloat, p.defaultInt, p.type == ParamType::Bool && p.defaultBool});
  }
  return At(values_, index);
}

// The const counterpart of ValueAt: it can't extend values_, so a parameter without a stored value
// yet reads as its declared default.
Animator::Value Animator::Read(int index) const {
  if (static_cast<std::size_t>(index) < values_.size()) return At(values_, index);
  const AnimatorControllerParameter& p = At(parameters, index);
  return {p.defaultFloat, p.defaultInt, p.type == ParamType::Bool && p.defaultBool};
}

// Keeps the name last fired and a tally per name, apart from the parameter values, so consuming or
// resetting a trigger doesn't lower its count.
void Animator::RecordTrigger(std::string_view name) {
  lastTrigger_.assign(name);
  for (auto& [n, count] : triggerCounts_) {
    if (n == name) {
      ++count;
      return;
    }
  }
  triggerCounts_.emplace_back(std::string(name), 1);
}

void Animator::WriteTrigger(int index, std::string_view name, bool set) {
  if (Writable(index, name, ParamType::Trigger) >= 0) ValueAt(index).b = set;
}

// Recorded before the parameter is checked, so a name that isn't declared still counts as fired,
// along with the warning.
void Animator::SetTrigger(std::string_view name) {
  RecordTrigger(name);
  WriteTrigger(Find(name), name, true);
}

void Animator::SetTrigger(int32_t id) {
  // Unlike the overload by name, an unknown id has no name to record, so it leads to a warning
  // alone.
  const int index = Find(id);
  if (index >= 0) RecordTrigger(At(parameters, index).name);
  WriteTrigger(index, Label(index, id), true);
}

void Animator::ResetTrigger(std::string_view name) {
  WriteTrigger(Find(name), name, false);
}

void Animator::ResetTrigger(int32_t id) {
  const int index = Find(id);
  WriteTrigger(index, Label(index, id), false);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int index = Writable(Find(name), name, ParamType::Bool); index >= 0) ValueAt(index).b = value;
}

void Animator::SetBool(int32_t id, bool value) {
  const int index = Find(id);
  if (Writable(index, Label(index, id), ParamType::Bool) >= 0) ValueAt(index).b = value;
}

// Reads are quiet where writes warn: a missing parameter or one of another type gives false. A
// Trigger reads as true while it is set and not yet consumed.
bool Animator::GetBool(std::string_view name) const {
  const int index = Find(name);
  if (index < 0) return false;
  const ParamType type = At(parameters, index).type;
  return (type == ParamType::Bool || type == ParamType::Trigger) && Read(index).b;
}

bool Animator::GetBool(int32_t id) const {
  const int index = Find(id);
  return index >= 0 && GetBool(std::string_view(At(parameters, index).name));
}

void Animator::SetFloat(std::string_view name, float value) {
  if (const int index = Writable(Find(name), name, ParamType::Float); index >= 0) ValueAt(index).f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int index = Find(name);
  return index >= 0 && At(parameters, index).type == ParamType::Float ? Read(index).f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
  if (const int index = Writable(Find(name), name, ParamType::Int); index >= 0) ValueAt(index).i = value;
}

int32_t Animator::GetInteger(std::string_view name) const {
  const int index = Find(name);
  return index >= 0 && At(parameters, index).type == ParamType::Int ? Read(index).i : 0;
}

int Animator::TriggerCount(std::string_view name) const {
  for (const auto& [n, count] : triggerCounts_)
    if (n == name) return count;
  return 0;
}

// ---- states --------------------------------------------------------------------------------

bool Animator::HasState() const {
  return current_ >= 0 && static_cast<std::size_t>(current_) < states.size();
}

const std::string& Animator::CurrentStateName() const {
  if (!HasState()) return kNoName;
  return At(states, current_).name;
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Switches at once, without testing conditions or consuming triggers. Naming the current state
// restarts it from time 0.
void Animator::Play(std::string_view stateName) {
  const int state = FindState(stateName);
  if (state < 0) {
    Log::Warning(fmt::format("Animator on \"{}\" has no state \"{}\"", Name(), stateName), this);
    return;
  }
  Enter(state);
}

// Needs a valid index. All the bookkeeping is done before listeners are told, so they see the new
// state and may call Play themselves.
void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0;
  // Below zero so that an event at time 0 still counts as not yet raised.
  eventsRaisedUntil_ = -1;
  // Goes up even when a state is entered again from itself, which comparing current_ alone would
  // miss.
  ++entries_;
  // Listeners may change the states list; hand them a copy of the name.
  const std::string name = At(states, state).name;
  onStateEntered.Invoke(name);
}

// An unknown parameter fails in every mode, IfNot and NotEqual included. Modes also fail on types
// they don't suit: IfNot rejects a Trigger, and Equals and NotEqual accept Int but not Float.
bool Animator::Holds(const AnimatorCondition& condition) const {
  const int index = Find(condition.parameter);
  if (index < 0) return false;
  const ParamType type = At(parameters, index).type;
  const Value v = Read(index);
  const float number = type == ParamType::Int ? static_cast<float>(v.i) : v.f;
  switch (condition.mode) {
    case Mode::If:
      return (type == ParamType::Bool || type == ParamType::Trigger) && v.b;
    case Mode::IfNot:
      return type == ParamType::Bool && !v.b;
    case Mode::Greater:
      return (type == ParamType::Float || type == ParamType::Int) && number > condition.threshold;
    case Mode::Less:
      return (type == ParamType::Float || type == ParamType::Int) && number < condition.threshold;
    case Mode::Equals:
      return type == ParamType::Int && number == condition.threshold;
    case Mode::NotEqual:
      return type == ParamType::Int && number != condition.threshold;
  }
  return false;
}

// Takes the first transition in list order that passes, so order is priority. Needs a current
// state, because exit times are measured against its duration.
bool Animator::TryTransitions(const std::vector<AnimatorStateTransition>& transitions) {
  const float duration = At(states, current_).duration;
  for (const AnimatorStateTransition& t : transitions) {
    if (t.conditions.empty() && !t.hasExitTime) continue;
    // exitTime is a share of the duration: 0.5 in a state of 2 seconds opens the transition once 1
    // second has played. Conditions, if there are any, must hold as well.
    if (t.hasExitTime && stateTime_ < t.exitTime * duration) continue;
    bool all = true;
    for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
    if (!all) continue;
    const int destination = FindState(t.destination);
    // Skipped before any trigger is consumed, so a later transition can still use it.
    if (destination < 0) continue;
    // Just the triggers tested by the chosen transition are used up; others stay set. Clearing
    // comes before Enter so that a listener which fires the same trigger again isn't undone. Find
    // can't fail here, as Holds has already found each parameter.
    for (const AnimatorCondition& c : t.conditions) {
      const int index = Find(c.parameter);
      if (At(parameters, index).type == ParamType::Trigger) ValueAt(index).b = false;
    }
    Enter(destination);
    // Returns straight after Enter, whose listeners may have changed the list being walked.
    return true;
  }
  return false;
}

// Reports mistakes in the data without altering it; transitions with an unknown destination or
// parameter are passed over at run time. Update calls this after seeing that states isn't empty,
// which the last warning relies on for states.front().
void Animator::ValidateOnce() {
  validated_ = true;
  auto check = [this](const std::vector<AnimatorStateTransition>& transitions, const std::string& from) {
    for (const AnimatorStateTransition& t : transitions) {
      if (FindState(t.destination) < 0)
        Log::Warning(fmt::format("Animator on \"{}\": transition from \"{}\" to unknown state \"{}\"", Name(),
                                 from, t.destination),
                     this);
      if (t.conditions.empty() && !t.hasExitTime)
        Log::Warning(fmt::format("Animator on \"{}\": transition from \"{}\" to \"{}\" has no condition "
                                 "and no exit time, it never fires",
                                 Name(), from, t.destination),
                     this);
      for (const AnimatorCondition& c : t.conditions)
        if (Find(c.parameter) < 0)
          Log::Warning(
              fmt::format("Animator on \"{}\": transition from \"{}\" tests unknown parameter \"{}\"", Name(),
                          from, c.parameter),
              this);
    }
  };
  check(anyStateTransitions, "Any State");
  for (const AnimatorState& s : states) check(s.transitions, s.name);
  for (const AnimatorState& s : states) {
    for (const AnimationEvent& e : s.events) {
      bool found = false;
      // One component with the method is enough. Argument types aren't compared until Send
      // delivers the event.
      for (const auto& c : GameObject().Components())
        found = found || (c->Type() && c->Type()->fields && c->Type()->fields->FindMethod(e.function));
      if (!found)
        Log::Warning(fmt::format("Animator on \"{}\": no component has a method \"{}\" for the event of "
                                 "state \"{}\"",
                                 Name(), e.function, s.name),
                     this);
    }
  }
  if (!defaultState.empty() && FindState(defaultState) < 0)
    Log::Warning(fmt::format("Animator on \"{}\" has no default state \"{}\", starts in \"{}\"", Name(),
                             defaultState, states.front().name),
                 this);
}

void Animator::Update() {
  if (states.empty()) return;
  if (!validated_) ValidateOnce();
  if (!HasState()) {
    // With no default named, or an unknown one, the first state is used.
    const int state = defaultState.empty() ? 0 : FindState(defaultState);
    Enter(state < 0 ? 0 : state);
    if (!HasState()) return;  // a listener emptied the states
  }
  stateTime_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // The time just played is shown and its events raised before a transition may leave the
  // state: a "Hide" that ends on its exit time still ends at alpha 0 and still calls DisableNow.
  const uint32_t entered = entries_;
  ApplyCurves();
  RaiseEvents();
  if (!HasState()) return;
  // If an event method has already switched state, no transition is tried in this frame. Otherwise
  // transitions from any state come first, and the state's own are tried when none of those fires.
  if (entries_ == entered && !TryTransitions(anyStateTransitions))
    TryTransitions(At(states, current_).transitions);
  if (!HasState()) return;
  ApplyMotion();
  // Past this point the state is new and its clock is at 0. Its first curve values and any events
  // at time 0 come out now instead of a frame late.
  if (entries_ == entered) return;
  ApplyCurves();
  RaiseEvents();
}

// Offsets are added to rest_, the position held when a keyed state first took over. Moving from
// one keyed state to another keeps the same rest_, so offsets don't pile up; the first state
// without keys puts the object back. Meanwhile the position is rewritten on each update, over
// anything set by other code.
void Animator::ApplyMotion() {
  const std::vector<AnimatorPositionKey>& keys = At(states, current_).positionKeys;
  Engine::Transform& t = Transform();
  if (keys.empty()) {
    if (moved_) t.SetLocalPosition(rest_);
    moved_ = false;
    return;
  }
  if (!moved_) rest_ = t.LocalPosition();
  moved_ = true;
  const float duration = At(states, current_).duration;
  // Position keys are timed as shares of the duration, whereas ApplyCurves passes seconds. A state
  // without a duration counts as fully played.
  const float at = duration > 0 ? stateTime_ / duration : 1.0f;
  // Stands when the time is past the last key, so the object holds its final offset.
  Vector3 offset = keys.back().offset;
  if (at <= keys.front().time) {
    offset = keys.front().offset;
  } else {
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (at > keys[i].time) continue;
      const float span = keys[i].time - keys[i - 1].time;
      // With a duration of 2 seconds and 0.5 played, at is 0.25; between keys at 0 and 0.5 that
      // gives u = 0.5, halfway between their offsets.
      const float u = span > 0 ? (at - keys[i - 1].time) / span : 1.0f;
      offset = keys[i - 1].offset + (keys[i].offset - keys[i - 1].offset) * u;
      break;
    }
  }
  t.SetLocalPosition(rest_ + offset);
}

void Animator::ApplyCurves() {
  const std::vector<AnimatorCurve>& curves = At(states, current_).curves;
  for (const AnimatorCurve& c : curves) SetProperty(c.property, c.curve.Evaluate(stateTime_));
}

// Writes the value as it is, replacing what was there rather than adding to it. When the object
// lacks the component a property needs, the value is dropped without a warning.
void Animator::SetProperty(AnimatedProperty property, float value) {
  using P = AnimatedProperty;
  Engine::Transform& t = Transform();
  switch (property) {
    case P::Alpha:
      // A CanvasGroup takes precedence; without one, Alpha acts like ColorA and fades the
      // Graphic's own colour.
      if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = value;
        return;
      }
      [[fallthrough]];
    case P::ColorA:
      if (auto* graphic = GetComponent<Graphic>()) graphic->color.a = value;
      return;
    case P::ColorR:
      if (auto* graphic = GetComponent<Graphic>()) graphic->color.r = value;
      return;
    case P::ColorG:
      if (auto* graphic = GetComponent<Graphic>()) graphic->color.g = value;
      return;
    case P::ColorB:
      if (auto* graphic = GetComponent<Graphic>()) graphic->color.b = value;
      return;
    case P::Scale:
      t.SetLocalScale(Vector3(value));
      return;
    case P::ScaleX:
    case P::ScaleY: {
      Vector3 scale = t.LocalScale();
      (property == P::ScaleX ? scale.x : scale.y) = value;
      t.SetLocalScale(scale);
      return;
    }
    case P::PositionX:
    case P::PositionY:
    case P::PositionZ:
      // UI elements move by their anchored position, other objects by their local position. The
      // current value is read first so that the other axes keep theirs.
      if (auto* rect = GetComponent<RectTransform>()) {
        // A UI element has no depth to move along.
        if (property == P::PositionZ) return;
        Vector2 at = rect->AnchoredPosition();
        (property == P::PositionX ? at.x : at.y) = value;
        rect->SetAnchoredPosition(at);
      } else {
        Vector3 at = t.LocalPosition();
        (property == P::PositionX ? at.x : property == P::PositionY ? at.y : at.z) = value;
        t.SetLocalPosition(at);
      }
      return;
  }
}

// Raises events later than the previous mark and up to the current time. Going from 0.4 to 0.5, an
// event at 0.5 fires now and not again next frame, whose range starts just after it. Events due
// together go out in list order, not by time.
void Animator::RaiseEvents() {
  const float from = eventsRaisedUntil_;
  // Moved on before anything is sent: a method may enter another state, which resets the mark, and
  // writing it afterwards would lose that reset.
  eventsRaisedUntil_ = stateTime_;
  // Together with current_, this stops the loop once a method enters a state, even the same one
  // again; Update then handles the new entry.
  const uint32_t entry = entries_;
  const int state = current_;
  // Indexed: an event's method may change the states, the state or the object under us.
  for (std::size_t i = 0;
       HasState() && current_ == state && entries_ == entry && i < At(states, state).events.size(); ++i) {
    const AnimationEvent& e = At(states, state).events[i];
    if (e.time <= from || e.time > stateTime_) continue;
    if (!Send(e))
      Log::Warning(fmt::format("Animator on \"{}\": no component takes the event \"{}\"", Name(), e.function),
                   this);
  }
}

// Calls the method on each component of this object that has it, not just the first. The result
// says whether one was found.
bool Animator::Send(const AnimationEvent& event) {
  // Copied: the method may be the one that edits the list the event sits in.
  const AnimationEvent e = event;
  bool sent = false;
  const auto& components = GameObject().Components();
  // The size is read again on each turn, since a called method may add or remove components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    const ComponentType* type = c->Type();
    const MethodInfo* method = type && type->fields ? type->fields->FindMethod(e.function) : nullptr;
    if (!method) continue;
    // Set before the argument is checked, so a mismatch gives its own warning and not a second one
    // about a missing method.
    sent = true;
    // Types must match, except that an Int may go to a method taking a Float, so whole numbers in
    // the data needn't be written as decimals.
    const bool fits = e.arg.type == method->arg ||
                      (e.arg.type == MethodArgType::Int && method->arg == MethodArgType::Float);
    if (!fits) {
      Log::Warning(fmt::format("Animator on \"{}\": \"{}\" takes {}, the event gives {}", Name(), e.function,
                               MethodArgTypeName(method->arg), MethodArgTypeName(e.arg.type)),
                   this);
      continue;
    }
    method->invoke(type->exact(c), e.arg);
  }
  return sent;
}

}  // namespace Engine
