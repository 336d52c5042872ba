/*
 * Emits, moves and ages particles on the CPU and works out their current colour, size and world
 * position. Update drives Simulate, which first ages the living particles and then walks the
 * emission clock through the frame, turning rate and bursts into Emit calls. EmitOne picks the
 * start values of a particle, and they stay with it for life. playing_ and emitting_ are separate,
 * since a system whose emission has ended still plays until its last particle dies.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/render/render_registry.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Engine {
namespace {

constexpr float kGravity = 9.81f;
// With the shortest duration Simulate accepts, 0.001 s, this covers about one second of looping in
// a single step.
constexpr int kMaxWrapsPerStep = 1000;

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Mix(const Color& a, const Color& b, float t) {
  return {Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t), Math::Lerp(a.a, b.a, t)};
}

// Height and angle are both uniform, which spreads directions evenly over the sphere with no
// crowding at the poles. The max keeps rounding from handing sqrt a negative number.
Vector3 RandomDirection() {
  const float z = Random::Range(-1.0f, 1.0f);
  const float phi = Random::Range(0.0f, 2 * Math::kPi);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

struct ParticleSystemSlot {
  static int32_t& Of(ParticleSystem& p) { return p.registrySlot_; }
};

float MinMaxFloat::Pick() const {
  // Equal ends draw nothing from the global generator, so changing a constant into a range shifts
  // the random values that follow.
  return min == max ? min : Random::Range(min, max);
}

void FieldTraits<MinMaxFloat>::Read(const Json& j, MinMaxFloat& v, ReadContext& ctx) {
  float a = 0, b = 0;
  const int before = ctx.ProblemCount();
  if (j.is_number()) {
    FieldTraits<float>::Read(j, a, ctx);
    // A number that failed to read leaves v as it was.
    if (ctx.ProblemCount() == before) v = MinMaxFloat(a);
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    FieldTraits<float>::Read(j[0], a, ctx);
    FieldTraits<float>::Read(j[1], b, ctx);
    if (ctx.ProblemCount() == before) v = MinMaxFloat(a, b);
  } else {
    ctx.Problem("expected a number or [min, max]");
  }
}

void ParticleMainModule::SetStartColor(const Color& c) {
  startColor = c;
  // EmitOne prefers the choices whenever there are any, so leaving them would hide the new colour.
  startColorChoices.clear();
}

void ParticleMainModule::Reflect(Fields<ParticleMainModule>& f) {
  f.Field("duration", &ParticleMainModule::duration)
      .Field("loop", &ParticleMainModule::loop)
      .Field("playOnAwake", &ParticleMainModule::playOnAwake)
      .Field("startLifetime", &ParticleMainModule::startLifetime)
      .Field("startSpeed", &ParticleMainModule::startSpeed)
      .Field("startSize", &ParticleMainModule::startSize)
      .Field("startColor", &ParticleMainModule::startColor)
      .Field("startColorChoices", &ParticleMainModule::startColorChoices)
      .Field("gravityModifier", &ParticleMainModule::gravityModifier)
      .Field("maxParticles", &ParticleMainModule::maxParticles, DesignerLimits::kParticles)
      .Field("simulationSpace", &ParticleMainModule::simulationSpace);
}

void ParticleBurst::Reflect(Fields<ParticleBurst>& f) {
  f.Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count, DesignerLimits::kParticles)
      .Field("cycles", &ParticleBurst::cycles)
      .Field("interval", &ParticleBurst::interval);
}

void ParticleEmissionModule::Reflect(Fields<ParticleEmissionModule>& f) {
  f.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .Field("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Reflect(Fields<ParticleShapeModule>& f) {
  f.Field("shapeType", &ParticleShapeModule::shapeType)
      .Field("angle", &ParticleShapeModule::angle)
      .Field("radius", &ParticleShapeModule::radius);
}

void ParticleColorKey::Reflect(Fields<ParticleColorKey>& f) {
  f.Field("time", &ParticleColorKey::time).Field("color", &ParticleColorKey::color);
}

Color ParticleColorOverLifetime::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const ParticleColorKey& a = keys[i - 1];
    const ParticleColorKey& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      return span > 0 ? Mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

void ParticleColorOverLifetime::Reflect(Fields<ParticleColorOverLifetime>& f) {
  f.Field("enabled", &ParticleColorOverLifetime::enabled).Field("keys", &ParticleColorOverLifetime::keys);
}

void ParticleSizeOverLifetime::Reflect(Fields<ParticleSizeOverLifetime>& f) {
  f.Field("enabled", &ParticleSizeOverLifetime::enabled).Field("size", &ParticleSizeOverLifetime::size);
}

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
  f.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("material", &ParticleSystem::material)
      .Field("mesh", &ParticleSystem::mesh)
      .Field("sortingLayerName", &ParticleSystem::sortingLayerName)
      .Field("sortingOrder", &ParticleSystem::sortingOrder);
}

int32_t ParticleSystem::Capacity() const {
  return std::clamp(main.maxParticles, 0, kParticleLimit);
}

void ParticleSystem::ReserveStorage() {
  particles_.reserve(static_cast<std::size_t>(Capacity()));
}

void ParticleSystem::Play() {
  // Calling Play on a running effect does not restart it. After emission has ended it starts a new
  // cycle, and particles still alive carry on.
  if (playing_ && emitting_) return;
  ReserveStorage();
  time_ = 0;
  rateCarry_ = 0;
  playing_ = true;
  emitting_ = true;
}

// Particles left alive keep moving after this, because Update also simulates while any remain.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

// Works without Play, hence its own reserve. Particles beyond the capacity are dropped, and a zero
// or negative count emits nothing.
void ParticleSystem::Emit(int count) {
  particles_.reserve(static_cast<std::size_t>(Capacity()));
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int32_t>(particles_.size()) >= Capacity()) return;
  const float lifetime = main.startLifetime.Pick();
  // Written this way round to reject NaN too. Each stored particle thus has a positive lifetime,
  // which the age / lifetime divisions rely on.
  if (!(lifetime > 0)) return;
  Vector3 position{0};
  Vector3 direction{0, 1, 0};
  switch (shape.shapeType) {
    case ParticleShapeType::Cone: {
      const float phi = Random::Range(0.0f, 2 * Math::kPi);
      // The square root spreads particles evenly over the disc: a random value of 0.25 gives half
      // the radius, and that inner circle holds a quarter of the area.
      const float r = shape.radius * std::sqrt(Random::Value());
      position = {r * std::cos(phi), 0, r * std::sin(phi)};
      // The tangent grows without bound towards 90 degrees, so the angle stops at 89.
      const float spread = std::tan(Math::Clamp(shape.angle, 0.0f, 89.0f) * Math::kDeg2Rad);
      // Particles at the centre rise straight up and those at the rim lean by the full angle. With
      // no radius there is no rim to measure against, so the lean is random.
      const float edge = shape.radius > 0 ? r / shape.radius : Random::Value();
      direction = Math::Normalized(Vector3(std::cos(phi) * spread * edge, 1, std::sin(phi) * spread * edge));
      break;
    }
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
      direction = RandomDirection();
      if (shape.shapeType == ParticleShapeType::Hemisphere) direction.y = std::fabs(direction.y);
      // The cube root does for the volume what the square root does for the disc: 0.125 gives half
      // the radius, which encloses an eighth of the ball.
      position = direction * (shape.radius * std::cbrt(Random::Value()));
      break;
    }
  }
  Particle p;
  p.velocity = direction * main.startSpeed.Pick();
  p.position = position;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Engine::Transform& t = Transform();
    // Converted once at birth, so a world-space particle stays behind when the system moves, while
    // a local one follows it.
    p.position = t.TransformPoint(position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  p.startColor = main.startColorChoices.empty()
                     ? main.startColor
                     : main.startColorChoices[static_cast<std::size_t>(
                           Random::Range(0, static_cast<int32_t>(main.startColorChoices.size())))];
  p.startSize = main.startSize.Pick();
  p.lifetime = lifetime;
  particles_.push_back(p);
}

// Fires the bursts that fall in from <= time < to. The half-open range makes a burst on the border
// of two steps fire once, in the later one. A burst at 0.5 with 3 cycles and interval 0.1 fires at
// about 0.5, 0.6 and 0.7. Cycles at or past the duration do not fire, as Simulate never passes a
// later end.
void ParticleSystem::EmitBursts(float from, float to) {
  if (!emission.enabled) return;
  for (const ParticleBurst& b : emission.bursts) {
    const int cycles = std::max(1, b.cycles);
    for (int k = 0; k < cycles; ++k) {
      const float at = b.time + static_cast<float>(k) * std::max(0.0f, b.interval);
      if (at >= from && at < to) Emit(b.count);
    }
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  const float fall = -kGravity * main.gravityModifier * dt;
  std::size_t i = 0;
  while (i < particles_.size()) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the hole and i stays put, so the moved one is aged in this same
      // step. Particle order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Speed changes before position, so gravity already counts in this step. In local space the
    // fall follows the system's own y axis.
    p.velocity.y += fall;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission comes after the movement, so new particles are first aged and moved in the next step.
  if (emitting_) {
    // The floor keeps each cycle longer than zero, so the loop below makes progress.
    const float duration = std::max(main.duration, 1e-3f);
    // The duration may have been shortened since the last step, which would otherwise make the
    // first step negative.
    float from = std::min(time_, duration);
    float remaining = dt;
    // A long frame of a short looping effect may wrap several times; each wrap fires the
    // bursts again, as the effect would have in real time. Bounded for absurd steps.
    for (int wraps = 0; remaining > 0 && emitting_ && wraps < kMaxWrapsPerStep; ++wraps) {
      const float step = std::min(remaining, duration - from);
      if (emission.enabled) {
        rateCarry_ += std::max(0.0f, emission.rateOverTime) * step;
        // The fraction is carried over so that low rates survive short frames: rate 10 over 0.25 s
        // gives 2.5, which emits 2 and keeps 0.5 for the next step.
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
      }
      EmitBursts(from, from + step);
      from += step;
      remaining -= step;
      if (from >= duration) {
        if (main.loop) {
          // With duration 1, a step of 0.3 from 0.9 runs 0.9 to 1 and then 0 to 0.2, where time_
          // ends up.
          from = 0;
        } else {
          emitting_ = false;
        }
      }
    }
    time_ = from;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  // The ratio runs from 0 to just below 1, because Simulate removes a particle once its age
  // reaches its lifetime.
  return Multiply(p.startColor, colorOverLifetime.Evaluate(p.age / p.lifetime));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  return p.startSize * sizeOverLifetime.size.Evaluate(p.age / p.lifetime);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main.simulationSpace == ParticleSimulationSpace::World ? p.position
                                                                : Transform().TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
  detail::RenderRegistryOf(Scene()).particleSystems.Add(this, registrySlot_);
  if (main.playOnAwake) Play();
}

void ParticleSystem::ReserveRoom(Engine::Scene& scene, std::size_t count) {
  detail::RenderRegistryOf(scene).particleSystems.Reserve(count);
  // Adds to the total rather than setting it, so the needs of different systems sum up: four with
  // 1000 particles add 4000.
  detail::RenderRegistryOf(scene).particleRoom +=
      count * static_cast<std::size_t>(std::max(main.maxParticles, 0));
}

void ParticleSystem::OnDisable() {
  detail::RenderRegistryOf(Scene()).particleSystems.Remove(registrySlot_, &ParticleSystemSlot::Of);
  // Resetting both flags also lets Play start afresh on the next enable instead of returning
  // early.
  Stop(true);
}

void ParticleSystem::Update() {
  if (playing_ || !particles_.empty()) Simulate(Time::DeltaTime());
}

}  // namespace Engine
